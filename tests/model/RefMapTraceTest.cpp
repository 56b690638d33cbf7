// Reference-map traces: key and art order, filters and the stricter match trace, expansion of groups and
// compound paths, early stop, the order trace's states and saved position, and tables changed by a callback.
#include "model/RefMapTestSupport.h"

#include <string>
#include <vector>

using refmap_test::MakeErr;
using refmap_test::Record;
using refmap_test::Recorder;
using refmap_test::RecordWithInfo;

namespace {

using Arts = std::vector<void*>;

// A document with one layer, art made through the exported functions.
class RefMapTraceTest : public refmap_test::RefMapFixture {
protected:
    void SetUp() override {
        RefMapFixture::SetUp();
        short document = -1;
        ASSERT_EQ(0u, VkGiCreateDocument(0, &document));
        ASSERT_EQ(0u, VkGiCreateLayer(1, nullptr, &layer));
    }

    // A new art of `type` as the last child of `container`.
    void* Make(short type, void* container) {
        void* art = nullptr;
        EXPECT_EQ(0u, VkGiCreateArt(type, 5, container, &art));
        return art;
    }
    void* Path() { return Make(4, layer); }
    void Add(const char* key, unsigned char info, void* art) { ASSERT_EQ(0u, VkGiAddRefMapData(table, key, info, art)); }

    void* layer = nullptr;
};

// Which trace a case runs; every one reports through Record.
enum class Kind { Path, Trace, TraceWithInfo, Uniq, Match, Order };

unsigned long RunTrace(Kind kind, short table, unsigned char filter, Recorder& r, int expand = 1, const char* key = "k") {
    switch (kind) {
        case Kind::Path: return VkGiRefMapTablePathTrace(table, filter, &r, Record);
        case Kind::Trace: return VkGiRefMapTableTrace(table, filter, &r, Record, expand);
        case Kind::TraceWithInfo: return VkGiRefMapTableTraceWithInfo(table, filter, &r, RecordWithInfo, expand);
        case Kind::Uniq: return VkGiRefMapTableUniqTrace(table, &r, Record);
        case Kind::Match: return VkGiRefMapTableMatchTrace(table, key, filter, &r, Record, expand);
        case Kind::Order: {
            short state = 0;
            unsigned long result = 0;
            do {
                result = VkGiRefMapTableOrderTrace(table, filter, state, &r, Record, expand);
            } while ((result == 0 || result == MakeErr(6, 16)) && state != 2);
            return result == MakeErr(6, 16) ? 0 : result;
        }
    }
    return 0;
}

TEST_F(RefMapTraceTest, KeysMostRecentFirstAndArtsMostRecentFirst) {
    void *a = Path(), *b = Path(), *c = Path(), *x = Path(), *y = Path();
    Add("a", 1, a);
    Add("b", 1, b);
    Add("c", 1, c);
    Add("b", 1, x);
    Add("b", 1, y);
    const struct {
        Kind kind;
        Arts expected;
    } cases[] = {
        {Kind::Path, {c, y, x, b, a}},
        {Kind::Trace, {c, y, x, b, a}},
        {Kind::TraceWithInfo, {c, y, x, b, a}},
        {Kind::Order, {c, y, x, b, a}},
        {Kind::Uniq, {c, y, a}},  // only the most recently added art of each key
    };
    for (const auto& c : cases) {
        Recorder r;
        EXPECT_EQ(0u, RunTrace(c.kind, table, 0, r));
        EXPECT_EQ(c.expected, r.arts) << static_cast<int>(c.kind);
    }
}

TEST_F(RefMapTraceTest, FilterSelectsEntriesByInfoBits) {
    void *one = Path(), *four = Path(), *six = Path();
    Add("one", 0x01, one);
    Add("four", 0x04, four);
    Add("six", 0x06, six);
    const struct {
        unsigned char filter;
        Arts expected;
    } cases[] = {
        {0x00, {six, four, one}},  // 0 passes everything
        {0x03, {six, one}},        // info 4 shares no bit with 3
        {0x06, {six, four}},
        {0x08, {}},
    };
    for (const auto& c : cases) {
        for (Kind kind : {Kind::Path, Kind::Trace, Kind::TraceWithInfo, Kind::Order}) {
            Recorder r;
            EXPECT_EQ(0u, RunTrace(kind, table, c.filter, r));
            EXPECT_EQ(c.expected, r.arts) << "filter " << int(c.filter) << " kind " << static_cast<int>(kind);
        }
    }
    Recorder uniq;
    EXPECT_EQ(0u, RunTrace(Kind::Uniq, table, 0, uniq));  // no filter at all
    EXPECT_EQ((Arts{six, four, one}), uniq.arts);
}

TEST_F(RefMapTraceTest, MatchTraceNeedsASharedBit) {
    void* four = Path();
    Add("four", 0x04, four);
    const struct {
        const char* key;
        unsigned char filter;
        unsigned long result;
        Arts expected;
    } cases[] = {
        {"four", 0x04, 0, {four}},
        {"four", 0x0C, 0, {four}},
        {"four", 0x00, MakeErr(5, 16), {}},  // a filter of 0 never matches
        {"four", 0x01, MakeErr(5, 16), {}},
        {"absent", 0x04, 0, {}},
        {"absent", 0x00, 0, {}},
    };
    for (const auto& c : cases) {
        Recorder r;
        EXPECT_EQ(c.result, RunTrace(Kind::Match, table, c.filter, r, 1, c.key)) << c.key << " " << int(c.filter);
        EXPECT_EQ(c.expected, r.arts) << c.key << " " << int(c.filter);
    }
}

TEST_F(RefMapTraceTest, ExpansionReportsThePathsOfGroupsAndCompoundsInPreOrder) {
    // group { compound { p1, p2 }, empty group, component, group { group { p3 } }, p4 }
    void* group = Make(1, layer);
    void* compound = Make(3, group);
    void* p1 = Make(4, compound);
    void* p2 = Make(4, compound);
    Make(1, group);
    Make(2, group);  // a component directly in a group: no children, passed over
    void* outer = Make(1, group);
    void* inner = Make(1, outer);
    void* p3 = Make(4, inner);
    void* p4 = Make(4, group);
    Make(2, p1);  // components of a path are never visited
    void* lone = Path();

    Add("lone", 1, lone);
    Add("compound", 1, compound);
    Add("group", 1, group);
    const struct {
        Kind kind;
        int expand;
        const char* key;
        Arts expected;
    } cases[] = {
        {Kind::Trace, 1, "", {p1, p2, p3, p4, p1, p2, lone}},
        {Kind::TraceWithInfo, 1, "", {p1, p2, p3, p4, p1, p2, lone}},
        {Kind::Order, 1, "", {p1, p2, p3, p4, p1, p2, lone}},
        {Kind::Match, 1, "group", {p1, p2, p3, p4}},
        {Kind::Match, 1, "compound", {p1, p2}},
        {Kind::Trace, 0, "", {group, compound, lone}},
        {Kind::Order, 0, "", {group, compound, lone}},
        {Kind::Match, 0, "group", {group}},
        {Kind::Path, 1, "", {group, compound, lone}},  // the path trace never expands
    };
    for (const auto& c : cases) {
        Recorder r;
        EXPECT_EQ(0u, RunTrace(c.kind, table, 1, r, c.expand, c.key));
        EXPECT_EQ(c.expected, r.arts) << static_cast<int>(c.kind) << " expand " << c.expand << " " << c.key;
    }
}

TEST_F(RefMapTraceTest, ACallbackResultEndsTheTrace) {
    void *a1 = Path(), *a2 = Path(), *a3 = Path(), *j = Path();
    Add("j", 1, j);
    Add("k", 1, a1);
    Add("k", 1, a2);
    Add("k", 1, a3);  // current order k (a3, a2, a1), j
    const struct {
        Kind kind;
        Arts expected;
    } cases[] = {
        {Kind::Path, {a3, a2}},  {Kind::Trace, {a3, a2}}, {Kind::TraceWithInfo, {a3, a2}},
        {Kind::Uniq, {a3, j}},   {Kind::Match, {a3, a2}}, {Kind::Order, {a3, a2}},
    };
    for (const auto& c : cases) {
        Recorder r;
        r.stopAt = 2;
        r.stopCode = 7;
        EXPECT_EQ(7u, RunTrace(c.kind, table, 1, r)) << static_cast<int>(c.kind);
        EXPECT_EQ(c.expected, r.arts) << static_cast<int>(c.kind);
    }
}

TEST_F(RefMapTraceTest, AFailingQueryDuringExpansionEndsTheTrace) {
    void* path = Path();
    Add("k", 1, path);
    Add("null", 1, nullptr);  // traced first
    Recorder r;
    EXPECT_EQ(MakeErr(6, 16), RunTrace(Kind::Trace, table, 0, r, 1));
    EXPECT_EQ(MakeErr(6, 16), RunTrace(Kind::Trace, table, 0, r, 0));  // the type is asked even without expansion
    EXPECT_TRUE(r.arts.empty());
    EXPECT_EQ(0u, RunTrace(Kind::Path, table, 0, r));  // the path trace hands arts over as registered
    EXPECT_EQ((Arts{nullptr, path}), r.arts);
}

TEST_F(RefMapTraceTest, TraceWithInfoHandsOverTheEntryText) {
    Add("plain", 1, Path());
    Add("noted", 1, Path());
    Add("noted", 1, Path());
    VkGiSetRefMapUserInfo(table, "noted", 1, const_cast<char*>("tool 2"));
    Recorder r;
    ASSERT_EQ(0u, VkGiRefMapTableTraceWithInfo(table, 0, &r, RecordWithInfo, 1));
    EXPECT_EQ((std::vector<std::string>{"tool 2", "tool 2", "(none)"}), r.infos);
}

TEST_F(RefMapTraceTest, OrderTraceAdvancesOneEntryPerCall) {
    void *a = Path(), *b = Path(), *c = Path();
    Add("a", 0x01, a);
    Add("b", 0x02, b);
    Add("c", 0x01, c);
    const struct {
        unsigned char filter;
        std::vector<unsigned long> results;
        std::vector<short> states;
        Arts arts;
    } cases[] = {
        {0x00, {0, 0, 0}, {1, 1, 2}, {c, b, a}},
        {0x01, {0, MakeErr(6, 16), 0}, {1, 1, 2}, {c, a}},  // b skipped, the position moves on
        {0x02, {MakeErr(6, 16), 0, MakeErr(6, 16)}, {1, 1, 2}, {b}},
    };
    for (const auto& cs : cases) {
        Recorder r;
        short state = 0;
        std::vector<unsigned long> results;
        std::vector<short> states;
        for (int call = 0; call < 3; ++call) {
            results.push_back(VkGiRefMapTableOrderTrace(table, cs.filter, state, &r, Record, 1));
            states.push_back(state);
        }
        EXPECT_EQ(cs.results, results) << int(cs.filter);
        EXPECT_EQ(cs.states, states) << int(cs.filter);
        EXPECT_EQ(cs.arts, r.arts) << int(cs.filter);
        // Past the end (outside the contract): refused, and state stays 2 so the caller's loop ends.
        EXPECT_EQ(MakeErr(6, 6), VkGiRefMapTableOrderTrace(table, cs.filter, state, &r, Record, 1));
        EXPECT_EQ(2, state);
        EXPECT_EQ(cs.arts, r.arts);
    }
}

TEST_F(RefMapTraceTest, OrderTraceCallbackResultKeepsPositionAndState) {
    void *a = Path(), *b = Path(), *b2 = Path();
    Add("a", 1, a);
    Add("b", 1, b);
    Add("b", 1, b2);  // order b (b2, b), a
    Recorder r;
    short state = 0;
    ASSERT_EQ(0u, VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));  // b2, b
    ASSERT_EQ(1, state);
    r.stopAt = 3;
    r.stopCode = 9;
    EXPECT_EQ(9u, VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));  // a, then stopped
    EXPECT_EQ(1, state);
    r.stopAt = 0;
    EXPECT_EQ(0u, VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));  // a again
    EXPECT_EQ(2, state);
    EXPECT_EQ((Arts{b2, b, a, a}), r.arts);
}

TEST_F(RefMapTraceTest, OrderTraceSavedPositionFollowsItsEntry) {
    void *a = Path(), *b = Path(), *c = Path(), *d = Path();
    Add("a", 1, a);
    Add("b", 1, b);
    Add("c", 1, c);
    Recorder r;
    short state = 0;
    ASSERT_EQ(0u, VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));  // c; b is next
    Add("d", 1, d);                                                              // order d, c, b, a
    ASSERT_EQ(0u, VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));  // b; a is next
    VkGiReverseRefMapCurOrder(table);                                            // order a, b, c, d
    ASSERT_EQ(0u, VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));  // a; b is next
    EXPECT_EQ(1, state);
    EXPECT_EQ((Arts{c, b, a}), r.arts);
    // A state of 0 starts again at the front.
    state = 0;
    ASSERT_EQ(0u, VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));
    EXPECT_EQ(a, r.arts.back());
}

// The contract excludes these; each is refused with (6, 6) and state 2, touching nothing.
TEST_F(RefMapTraceTest, OrderTraceRefusesPositionsNamingNoEntry) {
    Recorder r;
    short state = 0;
    EXPECT_EQ(MakeErr(6, 6), VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));  // empty table
    EXPECT_EQ(2, state);

    void *a = Path(), *b = Path();
    Add("a", 1, a);
    Add("b", 1, b);
    short other = -1;
    ASSERT_EQ(0u, VkGiCreateRefMapTable(&other));
    VkGiAddRefMapData(other, "x", 1, Path());
    state = 0;
    ASSERT_EQ(0u, VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));
    EXPECT_EQ(MakeErr(6, 6), VkGiRefMapTableOrderTrace(other, 0, state, &r, Record, 1));  // saved on `table`
    EXPECT_EQ(2, state);

    state = 0;
    ASSERT_EQ(0u, VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));  // b; a is next
    VkGiSetRefMapTileIndex(table);
    ASSERT_EQ(0u, VkGiRegistTileCutOrder("T", 0));  // a leaves the order
    VkGiSetRefMapTileIndex(-1);
    EXPECT_EQ(MakeErr(6, 6), VkGiRefMapTableOrderTrace(table, 0, state, &r, Record, 1));
    EXPECT_EQ(2, state);
    EXPECT_EQ((Arts{b, b}), r.arts);
}

// A callback may call any exported function, deleting the traced table included: the trace finishes what it
// started on the table it holds.
struct Deleter {
    Recorder recorder;
    bool deleted = false;
};

unsigned long DeleteTablesOnFirstCall(void* userData, void* art) {
    auto* deleter = static_cast<Deleter*>(userData);
    if (!deleter->deleted) {
        deleter->deleted = true;
        VkGiDeleteRefMapTable();
    }
    return Record(&deleter->recorder, art);
}

TEST_F(RefMapTraceTest, TableDeletedByACallbackIsTracedToTheEnd) {
    void *a = Path(), *b = Path(), *b2 = Path();
    Add("a", 1, a);
    Add("b", 1, b);
    Add("b", 1, b2);
    Deleter all;
    EXPECT_EQ(0u, VkGiRefMapTableTrace(table, 0, &all, DeleteTablesOnFirstCall, 1));
    EXPECT_EQ((Arts{b2, b, a}), all.recorder.arts);
    EXPECT_EQ(MakeErr(6, 6), VkGiRefMapTableTrace(table, 0, &all, DeleteTablesOnFirstCall, 1));

    ASSERT_EQ(0u, VkGiCreateRefMapTable(&table));
    Add("a", 1, a);
    Add("b", 1, b);
    Deleter one;
    short state = 0;
    EXPECT_EQ(0u, VkGiRefMapTableOrderTrace(table, 0, state, &one, DeleteTablesOnFirstCall, 1));
    EXPECT_EQ(1, state);
    ASSERT_EQ(0u, VkGiCreateRefMapTable(&table));  // a new table at the same index is another table
    Add("x", 1, a);
    EXPECT_EQ(MakeErr(6, 6), VkGiRefMapTableOrderTrace(table, 0, state, &one.recorder, Record, 1));
    EXPECT_EQ((Arts{b}), one.recorder.arts);
}

// Adding to the traced table from a callback neither disturbs the running trace nor shows up in it: the new art
// and the new key are met by the next trace.
struct Adder {
    Recorder recorder;
    short table = -1;
    void* extra = nullptr;
};

unsigned long AddOnEveryCall(void* userData, void* art) {
    auto* adder = static_cast<Adder*>(userData);
    VkGiAddRefMapData(adder->table, "k", 1, adder->extra);
    VkGiAddRefMapData(adder->table, "new", 1, adder->extra);
    return Record(&adder->recorder, art);
}

TEST_F(RefMapTraceTest, ArtsAddedByACallbackWaitForTheNextTrace) {
    void *a = Path(), *b = Path(), *extra = Path();
    Add("k", 1, a);
    Add("k", 1, b);
    Adder adder;
    adder.table = table;
    adder.extra = extra;
    EXPECT_EQ(0u, VkGiRefMapTableTrace(table, 0, &adder, AddOnEveryCall, 1));
    EXPECT_EQ((Arts{b, a}), adder.recorder.arts);
    Recorder r;
    EXPECT_EQ(0u, VkGiRefMapTablePathTrace(table, 0, &r, Record));
    // Two calls added "new" (extra twice, the first time as a new key) and extra twice more to "k".
    EXPECT_EQ((Arts{extra, extra, extra, extra, b, a}), r.arts);
}

}  // namespace
