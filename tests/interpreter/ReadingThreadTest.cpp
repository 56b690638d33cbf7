// The interpreter on a reading thread: the builder gets the same hand-overs with the same pen state, and a
// run that ends early (the allowance used up, a builder that fails or throws) leaves the plotter state, the
// bytes read and the raised code exactly as reading on one thread does. End to end, the import makes the
// same document and report either way.
#include "ImportTestSupport.h"

#include "foundation/Guard.h"
#include "interpreter/ImportBuilder.h"
#include "interpreter/ImportLimits.h"
#include "interpreter/Interpreter.h"
#include "interpreter/PLTFirmState.h"
#include "interpreter/PathBoundsThread.h"
#include "interpreter/ReadingThread.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// One number of polyline-encoded data in 8-bit mode: the sign in the lowest bit, base-64 digits from 63, the
// last one from 191.
std::string PeNumber(int n) {
    unsigned v = n < 0 ? 2u * static_cast<unsigned>(-n) + 1u : 2u * static_cast<unsigned>(n);
    std::string s;
    for (; v >= 64; v /= 64) s += static_cast<char>(63 + v % 64);
    return s + static_cast<char>(191 + v);
}

// The same in 7-bit mode: digits of 5 bits from 63, the last one from 95.
std::string PeNumber7(int n) {
    unsigned v = n < 0 ? 2u * static_cast<unsigned>(-n) + 1u : 2u * static_cast<unsigned>(n);
    std::string s;
    for (; v >= 32; v /= 32) s += static_cast<char>(63 + v % 32);
    return s + static_cast<char>(95 + v);
}

// Every kind of hand-over, many times over: lines continuing a run, pen-up moves, true arcs right after lines
// and after each other, chorded circles, polyline-encoded runs, pen changes, longer runs of moves.
std::string MixedPlot(int rounds) {
    std::string plot = "IN;";
    for (int r = 0; r < rounds; ++r) {
        const int x = (r * 37) % 9000, y = (r * 91) % 9000;
        plot += "SP" + std::to_string(1 + r % 3) + ";PU" + std::to_string(x) + "," + std::to_string(y) + ";PD";
        for (int k = 1; k <= 12; ++k) {
            plot += std::to_string(x + k * 13) + "," + std::to_string(y + (k * k) % 50) + (k < 12 ? "," : ";");
        }
        plot += "AA" + std::to_string(x) + "," + std::to_string(y + 40) + ",90;AR-20,-20,45;";
        plot += "PA" + std::to_string(x + 5) + "," + std::to_string(y + 5) + ";";
        if (r % 4 == 0) plot += "PU;CI" + std::to_string(10 + r % 90) + ";";
        if (r % 5 == 0) {
            plot += "PE<=" + PeNumber(x) + PeNumber(y);
            for (int k = 0; k < 20; ++k) plot += PeNumber(k * 7 - 60) + PeNumber(65 - k * 5);
            plot += ";";
        }
        if (r % 20 == 0) {
            // A run of moves long enough for the reading thread's mover to take it up every time.
            plot += "PA";
            for (int k = 0; k < 300; ++k) plot += std::to_string(x + k) + "," + std::to_string(y - k) + (k < 299 ? "," : ";");
        }
    }
    return plot + "PU;";
}

// Nothing but pen moves, in long runs of each kind: absolute, relative and polyline-encoded. The reading
// thread hands them to its mover for all but the first few.
std::string MovesPlot(int points) {
    std::string plot = "IN;SP2;PA0,0;PD";
    for (int k = 0; k < points; ++k) {
        plot += std::to_string((k * 37) % 9000) + "," + std::to_string((k % 2000) * (k % 2000) % 7000) + (k + 1 < points ? "," : ";");
    }
    plot += "PR";
    for (int k = 0; k < points; ++k) plot += std::to_string(k % 17 - 8) + "," + std::to_string(k % 5 - 2) + ",";
    plot += "PU;PE";
    // Now and then a pen-up or an absolute point, or both: every point code goes to the mover.
    for (int k = 0; k < points; ++k) {
        plot += std::string(k % 1000 == 0 ? "<" : "") + (k % 500 == 0 ? "=" : "") + PeNumber(k % 61 - 30) +
                PeNumber(k % 7 - 3);
    }
    // Fraction bits and values of up to four bytes, then 7-bit mode: a point read whole and one read value by
    // value come out alike, also where a block ends inside it.
    plot += ">" + PeNumber(3);
    for (int k = 0; k < points / 4; ++k)
        plot += PeNumber((k * 7919) % 2000001 - 1000000) + PeNumber((k * 104729) % 200001 - 100000);
    plot += "7";
    for (int k = 0; k < points / 4; ++k) plot += PeNumber7(k % 801 - 400) + PeNumber7((k * 13) % 99 - 49);
    return plot + ";PA0,0;";
}

// A hand-over as the builder reads it. A line continuing a run is read without its start.
struct Seen {
    bool arc;
    int prevPenDown, newComponent, penDown, pen, direction;
    double v[7];
    bool operator==(const Seen& o) const {
        return arc == o.arc && prevPenDown == o.prevPenDown && newComponent == o.newComponent &&
               penDown == o.penDown && pen == o.pen && direction == o.direction &&
               std::memcmp(v, o.v, sizeof v) == 0;
    }
};

// The builder of these tests: records what it is handed with the pen state of `view`, and fails hand-over
// `failAt` (counted from 1) with `failCode`, or throws std::bad_alloc there when `throwAt` is set.
struct Recorder final : vk::PlotSink {
    explicit Recorder(const vk::PLTFirmState& state) : view(state) {}
    unsigned long AddLine(double x0, double y0, double x1, double y1, int prevPenDown, int newComponent) override {
        const bool continued = prevPenDown != 0 && view.penDown != 0 && newComponent == 0;
        return Take({false, prevPenDown, newComponent, view.penDown, continued ? 0 : view.pen, 0,
                     {continued ? 0.0 : x0, continued ? 0.0 : y0, x1, y1, 0, 0, 0}});
    }
    unsigned long AddArc(double sx, double sy, double cx, double cy, double ex, double ey, double sweep,
                         int direction, int prevPenDown, int newComponent) override {
        return Take({true, prevPenDown, newComponent, view.penDown, view.pen, direction, {sx, sy, cx, cy, ex, ey, sweep}});
    }
    unsigned long Take(const Seen& seen) {
        seenAll.push_back(seen);
        if (seenAll.size() != failAt) return 0;
        if (throwAt) throw std::bad_alloc();
        return failCode;
    }
    const vk::PLTFirmState& view;
    std::vector<Seen> seenAll;
    std::size_t failAt = 0;
    unsigned long failCode = 0;
    bool throwAt = false;
};

struct Outcome {
    std::uint32_t code = 0;
    bool threw = false;
    bool exhausted = false;
    std::uint64_t read = 0;
    std::vector<Seen> seen;
    std::unique_ptr<vk::PLTFirmState> state;
};

struct Case {
    const char* name;
    std::size_t failAt;
    bool throwAt;
    std::int64_t allowance;
    vk::ReadingThreadChoice mover;  // whether the reading thread executes its pen moves on a thread of their own
    bool movesOnly;                 // the plot of pen moves rather than the mixed one
};

constexpr std::size_t kBuffer = 4096;  // small blocks: many of them, values cut at their edges

class ReadingThreadTest : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        plot_ = new std::string(MixedPlot(14000));
        movesPlot_ = new std::string(MovesPlot(60000));
    }
    static void TearDownTestSuite() {
        delete plot_;
        delete movesPlot_;
        plot_ = movesPlot_ = nullptr;
    }
    void TearDown() override { vk::SetPenMoveThreadChoice(vk::ReadingThreadChoice::kAuto); }

    // The file, a fresh state and its first block, as the driver has them before the first byte.
    struct Setup {
        std::FILE* file;
        std::unique_ptr<vk::PLTFirmState> st;
        std::vector<unsigned char> buffer;
        std::size_t got;
        ~Setup() { std::fclose(file); }
    };
    static std::unique_ptr<Setup> Prepare(const std::string& plot) {
        std::unique_ptr<Setup> s(new Setup{std::tmpfile(), std::unique_ptr<vk::PLTFirmState>(new vk::PLTFirmState()),
                                           std::vector<unsigned char>(kBuffer), 0});
        EXPECT_NE(nullptr, s->file);
        std::fwrite(plot.data(), 1, plot.size(), s->file);
        std::rewind(s->file);
        vk::ResetFirmState(*s->st);
        s->st->stepSize = 0.025;
        s->got = std::fread(s->buffer.data(), 1, kBuffer, s->file);
        s->st->dialect = static_cast<std::int16_t>(vk::DetectDialect(s->buffer.data(), s->got));
        return s;
    }

    static const std::string& PlotOf(const Case& c) { return c.movesOnly ? *movesPlot_ : *plot_; }

    static Outcome OnOneThread(const Case& c) {
        std::unique_ptr<Setup> s = Prepare(PlotOf(c));
        Outcome out;
        Recorder builder(*s->st);
        builder.failAt = c.failAt;
        builder.throwAt = c.throwAt;
        builder.failCode = gMakeErrCode(5, 7);
        vk::HandOverBudget<Recorder> budget(builder, c.allowance);
        s->st->sink = &budget;
        try {
            out.code = vk::Guarded([&] { vk::ReadToEnd(*s->st, s->file, s->buffer.data(), kBuffer, s->got, out.read); });
        } catch (const std::bad_alloc&) {
            out.threw = true;
        }
        out.exhausted = budget.Exhausted();
        out.seen = builder.seenAll;
        out.state = std::move(s->st);
        return out;
    }

    static Outcome OnReadingThread(const Case& c) {
        vk::SetPenMoveThreadChoice(c.mover);
        std::unique_ptr<Setup> s = Prepare(PlotOf(c));
        Outcome out;
        std::unique_ptr<vk::PLTFirmState> view(new vk::PLTFirmState(*s->st));
        Recorder builder(*view);
        builder.failAt = c.failAt;
        builder.throwAt = c.throwAt;
        builder.failCode = gMakeErrCode(5, 7);
        vk::HandOverBudget<Recorder> budget(builder, c.allowance);  // the driver's sink, unused here
        s->st->sink = &budget;
        const vk::ReadingPlan plan{s->file,  s->buffer.data(), kBuffer, s->got, 0,
                                   static_cast<std::int64_t>(PlotOf(c).size()), c.allowance};
        bool started = false;
        try {
            out.code = vk::Guarded([&] {
                started = vk::ReadOnReadingThread(*s->st, plan, builder, *view, out.read, out.exhausted);
            });
        } catch (const std::bad_alloc&) {
            out.threw = true;
            started = true;
        }
        EXPECT_TRUE(started || out.code != 0 || out.threw) << "no thread could start";
        EXPECT_EQ(&budget, s->st->sink) << "the driver's sink is put back";
        out.seen = builder.seenAll;
        out.state = std::move(s->st);
        return out;
    }

    static std::string* plot_;
    static std::string* movesPlot_;
};

std::string* ReadingThreadTest::plot_ = nullptr;
std::string* ReadingThreadTest::movesPlot_ = nullptr;

// The plotter state compared whole, but for the sink and the parameter cursor, which are compared as offsets.
void ExpectSameState(const vk::PLTFirmState& a, const vk::PLTFirmState& b) {
    EXPECT_EQ(a.paramCursor - a.params, b.paramCursor - b.params);
    vk::PLTFirmState x(a), y(b);
    x.sink = y.sink = nullptr;
    x.paramCursor = y.paramCursor = nullptr;
    EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x)) << "the plotter states differ";
    EXPECT_EQ(a.blockOffset, b.blockOffset);
    EXPECT_EQ(a.blockIndex, b.blockIndex);
    EXPECT_EQ(a.chords, b.chords);
}

TEST_P(ReadingThreadTest, EndsWhereOneThreadEnds) {
    const Case& c = GetParam();
    const Outcome one = OnOneThread(c);
    const Outcome two = OnReadingThread(c);
    if (c.failAt == 0 && c.allowance == vk::kMaxImportHandOvers) {
        ASSERT_GT(one.seen.size(), c.movesOnly ? 170000u : 200000u) << "the ring turns many times";
    }
    EXPECT_EQ(one.code, two.code);
    EXPECT_EQ(one.threw, two.threw);
    EXPECT_EQ(one.exhausted, two.exhausted);
    EXPECT_EQ(one.read, two.read);
    ASSERT_EQ(one.seen.size(), two.seen.size());
    for (std::size_t i = 0; i < one.seen.size(); ++i) ASSERT_TRUE(one.seen[i] == two.seen[i]) << "hand-over " << i + 1;
    ExpectSameState(*one.state, *two.state);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ReadingThreadTest,
    ::testing::Values(
        Case{"ToTheEnd", 0, false, vk::kMaxImportHandOvers, vk::ReadingThreadChoice::kNever, false},
        Case{"BuilderFailsAtTheFirst", 1, false, vk::kMaxImportHandOvers, vk::ReadingThreadChoice::kNever, false},
        Case{"BuilderFailsRoundsOfTheRingLater", 250001, false, vk::kMaxImportHandOvers,
             vk::ReadingThreadChoice::kNever, false},
        Case{"BuilderThrows", 123457, true, vk::kMaxImportHandOvers, vk::ReadingThreadChoice::kNever, false},
        Case{"AllowanceRunsOut", 0, false, 210000, vk::ReadingThreadChoice::kNever, false},
        Case{"BuilderFailsBeforeTheAllowanceRunsOut", 209999, false, 210000, vk::ReadingThreadChoice::kNever, false},
        // With the mover: the mixed plot hands it the longer runs and takes the pen fields back at every other
        // command; the plot of moves keeps it busy, so the failures and the refusal happen on it.
        Case{"MixedWithMover", 0, false, vk::kMaxImportHandOvers, vk::ReadingThreadChoice::kAlways, false},
        Case{"MixedWithMoverAllowanceRunsOut", 0, false, 210000, vk::ReadingThreadChoice::kAlways, false},
        Case{"MovesToTheEnd", 0, false, vk::kMaxImportHandOvers, vk::ReadingThreadChoice::kAlways, true},
        Case{"MovesBuilderFails", 90001, false, vk::kMaxImportHandOvers, vk::ReadingThreadChoice::kAlways, true},
        Case{"MovesBuilderThrows", 150001, true, vk::kMaxImportHandOvers, vk::ReadingThreadChoice::kAlways, true},
        Case{"MovesAllowanceRunsOutOnTheMover", 0, false, 100000, vk::ReadingThreadChoice::kAlways, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ReadingThreadChoice, TakesAThreadOnlyForAFileItCanReadAgain) {
    const vk::ReadingPlan large{nullptr, nullptr, 0, 0, 0, vk::kReadingThreadFrom, 1};
    const vk::ReadingPlan small{nullptr, nullptr, 0, 0, 0, vk::kReadingThreadFrom - 1, 1};
    const vk::ReadingPlan pipe{nullptr, nullptr, 0, 0, -1, -1, 1};
    vk::SetReadingThreadChoice(vk::ReadingThreadChoice::kAlways);
    EXPECT_TRUE(vk::WantsReadingThread(small));
    EXPECT_FALSE(vk::WantsReadingThread(pipe));
    vk::SetReadingThreadChoice(vk::ReadingThreadChoice::kNever);
    EXPECT_FALSE(vk::WantsReadingThread(large));
    vk::SetReadingThreadChoice(vk::ReadingThreadChoice::kAuto);
    EXPECT_FALSE(vk::WantsReadingThread(small));
    EXPECT_FALSE(vk::WantsReadingThread(pipe));
}

// The whole import, with pen layers, both ways: the same documents, layer by layer, and the same reports.
class ReadingThreadImport : public importtest::ImportTest {
protected:
    void TearDown() override {
        vk::SetReadingThreadChoice(vk::ReadingThreadChoice::kAuto);
        ImportTest::TearDown();
    }

    struct Imported {
        unsigned long code;
        VKIMPORTREPORT report;
        std::vector<importtest::Document> layers;  // every layer of the active document
    };

    Imported Import(const std::string& path, vk::ReadingThreadChoice choice) {
        vk::SetReadingThreadChoice(choice);
        EXPECT_EQ(0u, VkGiDeleteAllDocuments());
        Imported out;
        std::memset(&out.report, 0, sizeof out.report);
        out.report.size = sizeof out.report;
        VKIMPORTSETTINGS settings;
        std::memset(&settings, 0, sizeof settings);
        settings.size = sizeof settings;
        settings.penLayers = 1;
        short index = -1;
        double step = 0.0;
        out.code = VkImPLTToVIFWithSettings(path.c_str(), 0, &index, &step, &settings, &out.report);
        short layers = 0;
        EXPECT_EQ(0u, VkGiGetLayerCount(&layers));
        for (short i = 0; i < layers; ++i) out.layers.push_back(importtest::ReadActiveDocument(i));
        return out;
    }
};

void ExpectSameDocument(const importtest::Document& a, const importtest::Document& b) {
    EXPECT_EQ(a.layerName, b.layerName);
    EXPECT_EQ(a.layerCount, b.layerCount);
    ASSERT_EQ(a.paths.size(), b.paths.size());
    for (std::size_t i = 0; i < a.paths.size(); ++i) {
        const importtest::Path& p = a.paths[i];
        const importtest::Path& q = b.paths[i];
        EXPECT_EQ(p.closed, q.closed);
        EXPECT_EQ(0, std::memcmp(&p.bounds, &q.bounds, sizeof p.bounds)) << "path " << i;
        ASSERT_EQ(p.components.size(), q.components.size()) << "path " << i;
        for (std::size_t k = 0; k < p.components.size(); ++k) {
            const importtest::Component& c = p.components[k];
            const importtest::Component& d = q.components[k];
            ASSERT_EQ(c.type, d.type);
            ASSERT_EQ(c.points.size(), d.points.size());
            ASSERT_EQ(c.arcs.size(), d.arcs.size());
            for (std::size_t j = 0; j < c.points.size(); ++j)
                ASSERT_EQ(0, std::memcmp(&c.points[j], &d.points[j], sizeof c.points[j])) << "path " << i;
            for (std::size_t j = 0; j < c.arcs.size(); ++j) {
                ASSERT_EQ(0, std::memcmp(&c.arcs[j].start, &d.arcs[j].start, 6 * sizeof(double))) << "path " << i;
                ASSERT_EQ(c.arcs[j].sweep, d.arcs[j].sweep);
                ASSERT_EQ(c.arcs[j].direction, d.arcs[j].direction);
            }
        }
    }
}

TEST_F(ReadingThreadImport, MakesTheSameDocumentAndReport) {
    const std::string path = WriteFile(MixedPlot(3000));
    const Imported one = Import(path, vk::ReadingThreadChoice::kNever);
    const Imported two = Import(path, vk::ReadingThreadChoice::kAlways);
    EXPECT_EQ(0u, one.code);
    EXPECT_EQ(one.code, two.code);
    EXPECT_EQ(0, std::memcmp(&one.report, &two.report, sizeof one.report)) << "the reports differ";
    EXPECT_EQ(3u, one.report.layers) << "a layer for each of the three pens";
    EXPECT_GT(one.layers[0].paths.size(), 1000u);
    ASSERT_EQ(one.layers.size(), two.layers.size());
    for (std::size_t i = 0; i < one.layers.size(); ++i) ExpectSameDocument(one.layers[i], two.layers[i]);
}

// The import limit: the refusal ends both readings at the same byte, and what was drawn before it is kept.
TEST_F(ReadingThreadImport, EndsAtTheImportLimitAsOneThreadDoes) {
    std::string plot = "IN;PD;";
    for (int i = 0; i < 14; ++i) plot += "AA100,100,18000000,1;";
    const std::string path = WriteFile(plot + "PU;");
    const Imported one = Import(path, vk::ReadingThreadChoice::kNever);
    const Imported two = Import(path, vk::ReadingThreadChoice::kAlways);
    EXPECT_EQ(gMakeErrCode(1, vk::kImportLimitCode), one.code);
    EXPECT_EQ(one.code, two.code);
    EXPECT_EQ(0, std::memcmp(&one.report, &two.report, sizeof one.report)) << "the reports differ";
    EXPECT_EQ(VK_IM_LIMIT_ALLOWANCE, two.report.limit);
    ExpectSameDocument(one.layers[0], two.layers[0]);
}

// The bounds thread, driven through the builder itself: a builder that leaves finished paths' bounds to the
// thread makes the same paths, bounds bit for bit, as one that settles each path when it finishes it. The
// hand-overs include what the interpreter never sends but the builder must still get right: a finished path
// taken up again by a line or an arc, and a path finished twice. Each then keeps the bounds it had when it
// was first finished, until it is finished again. A line that takes up a path ending in an arc even goes on
// in the line component of an earlier path, one the thread may already hold. Twenty thousand paths turn the
// thread's batches many times.
class BoundsThreadBuilder : public importtest::ImportTest {
protected:
    importtest::Document Build(bool withThread) {
        EXPECT_EQ(0u, VkGiDeleteAllDocuments());
        short index = -1;
        EXPECT_EQ(0u, VkGiCreateDocument(0, &index));
        void* layer = nullptr;
        EXPECT_EQ(0u, VkGiCreateLayer(1, nullptr, &layer));
        vk::PLTFirmState st;
        vk::ResetFirmState(st);
        CVkPLTImportData builder(st);
        vk::PathBoundsThread thread;
        if (withThread) {
            EXPECT_TRUE(thread.Start());
            builder.SetBoundsThread(&thread);
        }
        unsigned seed = 12345;
        auto next = [&](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % n;
        };
        double x = 0, y = 0;
        int prevPenDown = 0, newComponent = 0;
        auto line = [&](int penDown) {
            st.penDown = static_cast<std::int16_t>(penDown);
            const double nx = next(4000) * 0.25, ny = next(4000) * 0.25;
            EXPECT_EQ(0u, builder.AddLine(x, y, nx, ny, prevPenDown, newComponent));
            x = nx;
            y = ny;
            prevPenDown = penDown;
            newComponent = 0;
        };
        auto arc = [&] {
            const double r = 1 + next(200), a = next(360) * 0.0174533, sweep = static_cast<double>(next(700)) - 350;
            const double cx = x - r * std::cos(a), cy = y - r * std::sin(a);
            const double ex = cx + r * std::cos(a + sweep * 0.0174533), ey = cy + r * std::sin(a + sweep * 0.0174533);
            EXPECT_EQ(0u, builder.AddArc(x, y, cx, cy, ex, ey, sweep, sweep < 0 ? -1 : 1, prevPenDown, newComponent));
            x = ex;
            y = ey;
            prevPenDown = 1;
            newComponent = 1;
        };
        for (int path = 0; path < 20000; ++path) {
            // A pen-up move, then a path of lines and arcs.
            line(0);
            const unsigned parts = 1 + next(4);
            for (unsigned p = 0; p < parts; ++p) {
                if (next(2) == 0) {
                    for (unsigned k = 1 + next(5); k > 0; --k) line(1);
                } else {
                    for (unsigned k = 1 + next(3); k > 0; --k) arc();
                }
            }
            line(0);  // the pen lifted: the path is finished
            switch (next(8)) {
            case 0:   // taken up again by a line
                prevPenDown = 1;
                line(1);
                line(0);
                break;
            case 1:   // taken up again by an arc
                prevPenDown = 1;
                arc();
                line(0);
                break;
            case 2:   // finished once more
                EXPECT_EQ(0u, builder.FinishPath(newComponent));
                break;
            default: break;
            }
        }
        // Last, a finished path taken up again and left so, its new points stored: it keeps the bounds it
        // was finished with.
        line(0);
        line(1);
        line(1);
        line(0);
        prevPenDown = 1;
        line(1);
        arc();
        builder.SetBoundsThread(nullptr);
        thread.Drain();
        return importtest::ReadActiveDocument(0);
    }
};

TEST_F(BoundsThreadBuilder, MakesTheSamePathsAsSettlingEachPathAtOnce) {
    const importtest::Document one = Build(false);
    const importtest::Document two = Build(true);
    EXPECT_EQ(one.paths.size(), 20001u);
    ExpectSameDocument(one, two);
}

}  // namespace
