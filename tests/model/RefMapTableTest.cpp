// Reference-map registry, tables, entries and user info.
#include "model/RefMapTestSupport.h"

#include "model/CVkRefMap.h"

#include <cstdint>
#include <cstring>

using refmap_test::MakeErr;
using refmap_test::Record;
using refmap_test::Recorder;

namespace {

// The class adds nothing of its own: it gives these tests a suite name, while table, AddKeys and
// Art are inherited from the shared fixture.
class RefMapTableTest : public refmap_test::RefMapFixture {};

// The user info query hands a text out as an address held in a long; intptr_t gives it pointer
// width before it is turned back into a pointer.
const char* TextAt(long address) { return reinterpret_cast<const char*>(static_cast<std::intptr_t>(address)); }

// Builds a registry of its own instead of using GetInstance(), so indexes left behind by other
// tests cannot influence the result. The plot condition index is the odd one out: it starts at 0,
// the others at -1.
TEST(RefMapRegistryTest, FreshRegistryHoldsTheInitialIndexes) {
    CVkRefMapRegistry fresh;
    EXPECT_EQ(-1, fresh.currentIndex);
    EXPECT_EQ(-1, fresh.layerIndex);
    EXPECT_EQ(-1, fresh.colorIndex);
    EXPECT_EQ(-1, fresh.tileIndex);
    EXPECT_EQ(-1, fresh.routerOffsetSIndex);
    EXPECT_EQ(-1, fresh.routerOffsetEIndex);
    EXPECT_EQ(-1, fresh.routerPlotIndex);
    EXPECT_EQ(0, fresh.plotConditionIndex);
    EXPECT_EQ(0u, fresh.TableCount());
}

// Pairs each setter with the field it must write, through a pointer to member. Each setter gets a
// different value, so one that wrote to a neighbour's field would leave its own field with the
// wrong number.
TEST_F(RefMapTableTest, IndexSettersStoreWithoutValidating) {
    struct Case {
        unsigned long (*set)(short);
        short CVkRefMapRegistry::*field;
    };
    // The order of the rows matters: values count up from 40, so the router plot row, seventh,
    // gets 46 and the plot condition row, eighth, gets 47, which the two getters are checked
    // against below.
    const Case cases[] = {
        {VkGiSetRefMapIndex, &CVkRefMapRegistry::currentIndex},
        {VkGiSetRefMapLayerIndex, &CVkRefMapRegistry::layerIndex},
        {VkGiSetRefMapColorIndex, &CVkRefMapRegistry::colorIndex},
        {VkGiSetRefMapTileIndex, &CVkRefMapRegistry::tileIndex},
        {VkGiSetRefMapRouterOffsetSIndex, &CVkRefMapRegistry::routerOffsetSIndex},
        {VkGiSetRefMapRouterOffsetEIndex, &CVkRefMapRegistry::routerOffsetEIndex},
        {VkGiSetRefMapRouterPlotIndex, &CVkRefMapRegistry::routerPlotIndex},
        {VkGiSetRefMapPlotConditionIndex, &CVkRefMapRegistry::plotConditionIndex},
    };
    CVkRefMapRegistry& registry = CVkRefMapRegistry::GetInstance();
    short value = 40;  // no table has these indexes: they are stored all the same
    for (const Case& c : cases) {
        EXPECT_EQ(0u, c.set(value));
        EXPECT_EQ(value, registry.*(c.field));
        ++value;
    }
    EXPECT_EQ(46, VkGiGetRefMapRouterPlotIndex());
    EXPECT_EQ(47, VkGiGetRefMapPlotConditionIndex());
    // The registry is shared by the whole process, so the indexes are put back to their initial
    // values; plot condition needs a second call because it starts at 0, not -1.
    for (const Case& c : cases) c.set(-1);
    VkGiSetRefMapPlotConditionIndex(0);
}

// Table numbers are positions, not lasting handles. The fixture's table is 0 here, so deleting it
// turns 1 into 0 and 2 into 1, while a stored index such as tileIndex keeps its number and may
// then name another table or none.
TEST_F(RefMapTableTest, DeletingATableShiftsTheLaterOnesAndKeepsTheIndexes) {
    short second = -1, third = -1;
    ASSERT_EQ(0u, VkGiCreateRefMapTable(&second));
    ASSERT_EQ(0u, VkGiCreateRefMapTable(&third));
    EXPECT_EQ(1, second);
    EXPECT_EQ(2, third);
    // The address of a local int is enough as an art, because this test counts keys and never
    // traces the arts.
    int art = 0;
    ASSERT_EQ(0u, VkGiAddRefMapData(third, "k1", 1, &art));
    ASSERT_EQ(0u, VkGiAddRefMapData(third, "k2", 1, &art));
    ASSERT_EQ(0u, VkGiSetRefMapTileIndex(2));

    ASSERT_EQ(0u, VkGiDeleteSpecificRefMapTable(0));
    EXPECT_EQ(2, VkGiGetRefMapArtCount(1));  // the former table 2
    EXPECT_EQ(0, VkGiGetRefMapArtCount(0));
    EXPECT_EQ(2u, CVkRefMapRegistry::GetInstance().TableCount());
    EXPECT_EQ(2, CVkRefMapRegistry::GetInstance().tileIndex);
    // Two tables are left, 0 and 1, so the index that was valid before the deletion is now
    // refused.
    EXPECT_EQ(MakeErr(6, 6), VkGiDeleteSpecificRefMapTable(2));

    ASSERT_EQ(0u, VkGiDeleteRefMapTable());
    EXPECT_EQ(0u, CVkRefMapRegistry::GetInstance().TableCount());
    EXPECT_EQ(2, CVkRefMapRegistry::GetInstance().tileIndex);
    // With every table gone, numbering starts again at 0.
    short next = -1;
    ASSERT_EQ(0u, VkGiCreateRefMapTable(&next));
    EXPECT_EQ(0, next);
    VkGiSetRefMapTileIndex(-1);
}

// The info given with a key counts only when that add creates the key; later adds contribute just
// their art. Here "a" ends with three arts and keeps 0x04, and "b" ends with two and keeps 0x08.
TEST_F(RefMapTableTest, FirstInfoOfAKeyStaysAndCountIsOfKeys) {
    AddKeys({"a"}, 0x04);
    int x = 0, y = 0, z = 0, w = 0;
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "a", 0x02, &x));
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "b", 0x08, &y));
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "b", 0x01, &z));
    ASSERT_EQ(0u, VkGiAddRefMapData(table, "a", 0x01, &w));
    EXPECT_EQ(2, VkGiGetRefMapArtCount(table));  // two keys holding five arts

    struct Case {
        const char* key;
        unsigned char expected;
    };
    for (const Case& c : {Case{"a", 0x04}, Case{"b", 0x08}, Case{"absent", 0}, Case{"A", 0}, Case{"a ", 0}}) {
        // Starting from 0xEE proves that the query writes 0 for an unknown key instead of leaving
        // the variable alone.
        unsigned char info = 0xEE;
        EXPECT_EQ(0u, VkGiFindRefMapInfo(table, c.key, &info)) << c.key;
        EXPECT_EQ(c.expected, info) << c.key;
    }

    // Setting replaces the whole byte: merging 0x30 into the earlier 0x08 would give 0x38.
    EXPECT_EQ(0u, VkGiSetRefMapInfo(table, "b", 0x30));
    EXPECT_EQ(0u, VkGiSetRefMapInfo(table, "absent", 0x30));  // nothing to change, no entry made
    unsigned char info = 0;
    VkGiFindRefMapInfo(table, "b", &info);
    EXPECT_EQ(0x30, info);
    EXPECT_EQ(2, VkGiGetRefMapArtCount(table));
}

// Entries() runs in key order, whatever the order of adding. If bytes were compared as signed,
// 0xE9 would count as -23 and come first instead of last.
TEST_F(RefMapTableTest, KeysCompareByteByByte) {
    AddKeys({"b", "\xE9", "ab", "a", "B"});
    std::vector<std::string> keyOrder;
    for (const auto& item : CVkRefMapRegistry::GetInstance().TableAt(table)->Entries()) keyOrder.push_back(item.first);
    // Bytes compare unsigned ('B' 0x42 < 'a' 0x61 < 0xE9), a prefix before the longer key.
    EXPECT_EQ((std::vector<std::string>{"B", "a", "ab", "b", "\xE9"}), keyOrder);
}

TEST_F(RefMapTableTest, UserInfoKindsAndTexts) {
    AddKeys({"a", "b"});
    char source[] = "first";
    ASSERT_EQ(0u, VkGiSetRefMapUserInfo(table, "a", 1, source));
    std::strcpy(source, "xxxxx");  // the entry keeps its own copy
    long address = 0;
    ASSERT_EQ(0u, VkGiGetRefMapUserInfo(table, "a", &address));
    ASSERT_NE(0, address);
    EXPECT_STREQ("first", TextAt(address));

    // This pointer is used until the end of the test, which relies on the calls below changing the
    // entry in place.
    CVkRefMapEntry* entry = CVkRefMapRegistry::GetInstance().TableAt(table)->Find("a");
    EXPECT_EQ(1, entry->UserInfoKind());
    ASSERT_EQ(0u, VkGiSetRefMapUserInfo(table, "a", 2, nullptr));  // another kind keeps the text
    EXPECT_EQ(2, entry->UserInfoKind());
    VkGiGetRefMapUserInfo(table, "a", &address);
    EXPECT_STREQ("first", TextAt(address));
    ASSERT_EQ(0u, VkGiSetRefMapUserInfo(table, "a", 1, const_cast<char*>("second")));
    VkGiGetRefMapUserInfo(table, "a", &address);
    EXPECT_STREQ("second", TextAt(address));

    for (const char* key : {"b", "absent"}) {  // no text, and no key, both answer 0
        // The preset 99 shows that the query really writes the 0.
        address = 99;
        EXPECT_EQ(0u, VkGiGetRefMapUserInfo(table, key, &address));
        EXPECT_EQ(0, address) << key;
    }
    EXPECT_EQ(0u, VkGiSetRefMapUserInfo(table, "absent", 1, const_cast<char*>("t")));
    EXPECT_EQ(2, VkGiGetRefMapArtCount(table));
    EXPECT_EQ(0, CVkRefMapRegistry::GetInstance().TableAt(table)->Find("b")->UserInfoKind());

    // Kind 1 without a text changes nothing.
    EXPECT_EQ(MakeErr(6, 16), VkGiSetRefMapUserInfo(table, "a", 1, nullptr));
    EXPECT_EQ(1, entry->UserInfoKind());
    VkGiGetRefMapUserInfo(table, "a", &address);
    EXPECT_STREQ("second", TextAt(address));
}

TEST_F(RefMapTableTest, SetAllUserInfoGivesEveryEntryItsOwnCopy) {
    AddKeys({"a", "b", "c"});
    ASSERT_EQ(0u, VkGiSetAllRefMapUserInfo(table, 1, const_cast<char*>("tile")));
    long addresses[3] = {};
    const char* keys[3] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(0u, VkGiGetRefMapUserInfo(table, keys[i], &addresses[i]));
        EXPECT_STREQ("tile", TextAt(addresses[i]));
    }
    EXPECT_NE(addresses[0], addresses[1]);
    EXPECT_NE(addresses[1], addresses[2]);
    ASSERT_EQ(0u, VkGiSetAllRefMapUserInfo(table, 3, nullptr));
    for (const char* key : keys) EXPECT_EQ(3, CVkRefMapRegistry::GetInstance().TableAt(table)->Find(key)->UserInfoKind());
    // The address fetched before the change of kind still leads to the text, so that call neither
    // dropped nor moved it.
    EXPECT_STREQ("tile", TextAt(addresses[2]));
}

// Inputs outside the contract get (6, 6) for an index naming no table, (6, 16) for a missing key, and never
// touch anything.
TEST_F(RefMapTableTest, IndexNamingNoTableIsRefused) {
    // The fixture's table is the only one, so the loop tries an index below the range, the first
    // one past it and the largest short.
    AddKeys({"a"});
    const unsigned long noTable = MakeErr(6, 6);
    Recorder recorder;
    for (short bad : {short(-1), short(1), short(32767)}) {
        unsigned char info = 0xEE;
        long address = 5;
        short state = 0;
        EXPECT_EQ(noTable, VkGiAddRefMapData(bad, "a", 1, Art(0)));
        EXPECT_EQ(noTable, VkGiFindRefMapInfo(bad, "a", &info));
        EXPECT_EQ(0xEE, info);
        EXPECT_EQ(noTable, VkGiSetRefMapInfo(bad, "a", 1));
        EXPECT_EQ(noTable, VkGiSetRefMapUserInfo(bad, "a", 1, const_cast<char*>("t")));
        EXPECT_EQ(noTable, VkGiGetRefMapUserInfo(bad, "a", &address));
        EXPECT_EQ(noTable, VkGiSetAllRefMapUserInfo(bad, 2, nullptr));
        EXPECT_EQ(noTable, VkGiRefMapTablePathTrace(bad, 0, &recorder, Record));
        EXPECT_EQ(noTable, VkGiRefMapTableTrace(bad, 0, &recorder, Record, 1));
        EXPECT_EQ(noTable, VkGiRefMapTableTraceWithInfo(bad, 0, &recorder, refmap_test::RecordWithInfo, 1));
        EXPECT_EQ(noTable, VkGiRefMapTableUniqTrace(bad, &recorder, Record));
        EXPECT_EQ(noTable, VkGiRefMapTableMatchTrace(bad, "a", 1, &recorder, Record, 1));
        EXPECT_EQ(noTable, VkGiRefMapTableOrderTrace(bad, 0, state, &recorder, Record, 1));
        // The order trace takes state by reference and sets it to 2 even when it refuses the
        // table, whereas info above keeps its 0xEE.
        EXPECT_EQ(2, state);
        EXPECT_EQ(noTable, VkGiCheckTombo(bad));
        EXPECT_EQ(noTable, VkGiDeleteSpecificRefMapTable(bad));
        // The count has no room for an error code, so a bad index looks the same as an empty
        // table.
        EXPECT_EQ(0, VkGiGetRefMapArtCount(bad));
        VkGiReverseRefMapCurOrder(bad);
        VkGiChangeCutOrder(bad, "a", 0);
        char key[8] = "keep", text[8] = "keep";
        VkGiGetInfoAtCutOrder(bad, 0, key, text);
        EXPECT_STREQ("keep", key);
        EXPECT_STREQ("keep", text);
    }
    EXPECT_TRUE(recorder.arts.empty());

    const unsigned long noKey = MakeErr(6, 16);
    unsigned char info = 0;
    long address = 0;
    EXPECT_EQ(noKey, VkGiAddRefMapData(table, nullptr, 1, Art(0)));
    EXPECT_EQ(noKey, VkGiFindRefMapInfo(table, nullptr, &info));
    EXPECT_EQ(noKey, VkGiSetRefMapInfo(table, nullptr, 1));
    // Kind 2 accepts a null text, so the missing key alone causes this (6, 16); kind 1 would
    // return the same code for the missing text.
    EXPECT_EQ(noKey, VkGiSetRefMapUserInfo(table, nullptr, 2, nullptr));
    EXPECT_EQ(noKey, VkGiGetRefMapUserInfo(table, nullptr, &address));
    EXPECT_EQ(noKey, VkGiRefMapTableMatchTrace(table, nullptr, 1, &recorder, Record, 1));
    VkGiChangeCutOrder(table, nullptr, 0);
    // Still only "a": adding under a null key created no entry.
    EXPECT_EQ(1, VkGiGetRefMapArtCount(table));
}

}  // namespace
