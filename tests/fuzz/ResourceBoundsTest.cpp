// Resource bounds: the import's allowance of hand-overs to the builder and what an import that reaches it
// leaves behind, and the bound on the records of one curve conversion.
#include <gtest/gtest.h>
#include <vk/Vk.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "geometry/CVkConvertPt.h"
#include "interpreter/ImportLimits.h"

namespace {

// Counts what reaches the builder.
class CountingBuilder : public vk::PlotSink {
public:
    unsigned long AddLine(double, double, double, double, int, int) override {
        ++lines;
        return 0;
    }
    unsigned long AddArc(double, double, double, double, double, double, double, int, int, int) override {
        ++arcs;
        return 0;
    }
    int lines = 0;
    int arcs = 0;
};

struct BudgetCase {
    const char* name;
    std::int64_t allowance;
    const char* calls;  // 'L' a line, 'A' an arc, in order
    int linesPassed;
    int arcsPassed;
    int refused;
};

class HandOverBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(HandOverBudgetTest, PassesTheAllowanceAndRefusesTheRest) {
    const BudgetCase& c = GetParam();
    CountingBuilder builder;
    vk::HandOverBudget budget(builder, c.allowance);
    int refused = 0;
    for (const char* call = c.calls; *call != '\0'; ++call) {
        const unsigned long code = *call == 'L' ? budget.AddLine(0, 0, 1, 1, 1, 0)
                                                : budget.AddArc(0, 0, 1, 0, 2, 0, 180, 1, 1, 0);
        if (code != 0) {
            EXPECT_EQ(gMakeErrCode(1, vk::kImportLimitCode), code);
            ++refused;
        }
    }
    EXPECT_EQ(c.linesPassed, builder.lines);
    EXPECT_EQ(c.arcsPassed, builder.arcs);
    EXPECT_EQ(c.refused, refused);
    EXPECT_EQ(c.refused != 0, budget.Exhausted());
}

INSTANTIATE_TEST_SUITE_P(
    Allowances, HandOverBudgetTest,
    ::testing::Values(BudgetCase{"WithinAllowance", 4, "LALL", 3, 1, 0},
                      BudgetCase{"ExactlyUsedUp", 3, "LLA", 2, 1, 0},
                      // Lines and arcs draw on the same allowance; once it is gone every further call is refused.
                      BudgetCase{"BeyondAllowance", 3, "LALAL", 2, 1, 2},
                      BudgetCase{"NoAllowance", 0, "AL", 0, 0, 2}),
    [](const ::testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

// A drawing beyond the import's limit: the import reports it with (1,31), keeps what was drawn up to the limit
// and finishes the path that was being drawn, as at the end of the file.
TEST(ImportLimit, DrawingBeyondTheLimitIsKeptUpToItAndReported) {
    // Each AA with a sweep of 18,000,000 degrees and a chord angle of 1 degree is a figure at the per-command
    // cap of kMaxChordsPerFigure chords; fourteen of them (14 x 360000 = 5,040,000) exceed the allowance of
    // 2^22 + 512 x 303 = 4,194,304 + 155,136 = 4,349,440 for this 303-byte file.
    std::string plot = "IN;PD;";
    for (int i = 0; i < 14; ++i) plot += "AA100,100,18000000,1;";
    plot += "PU;";
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "vk_import_limit.plt";
    std::ofstream(file, std::ios::binary) << plot;

    ASSERT_EQ(0u, VkGiDeleteAllDocuments());
    short index = -1;
    double step = 0.0;
    EXPECT_EQ(gMakeErrCode(1, vk::kImportLimitCode), VkImPLTToVIF(file.string().c_str(), 0, &index, &step));
    std::filesystem::remove(file);

    void* layer = nullptr;
    ASSERT_EQ(0u, VkGiGetLayer(&layer, 0));
    void* path = nullptr;
    ASSERT_EQ(0u, VkGiGetArtFirstChild(layer, &path));
    ASSERT_NE(nullptr, path);
    void* next = nullptr;
    ASSERT_EQ(0u, VkGiGetArtSibling(path, &next));
    EXPECT_EQ(nullptr, next) << "the pen never went up: one path";

    // Finished like any path: colour and attribute flags.
    char color[64] = {};
    EXPECT_EQ(0u, VkGiGetPathColorName(2, path, color));
    EXPECT_STREQ("Black", color);
    unsigned char flags = 0;
    EXPECT_EQ(0u, VkGiGetPathAttrFlag(path, &flags));
    EXPECT_EQ(0x07, flags);

    // Every accepted hand-over added its end point, the first one its start point too: the allowance plus one.
    void* component = nullptr;
    ASSERT_EQ(0u, VkGiGetArtFirstChild(path, &component));
    long points = 0;
    ASSERT_EQ(0u, VkGiGetPathSegmentCount(component, &points));
    ASSERT_EQ(303u, plot.size());
    EXPECT_EQ(vk::kMaxImportHandOvers + vk::kHandOversPerByte * static_cast<long>(plot.size()) + 1, points);
    ASSERT_EQ(0u, VkGiDeleteAllDocuments());
}

// A 216 m segment fitted with arcs while only the 0.01 grid may end the flattening (maximum length 0): its
// 0.7 mm pieces, each flattened down to the grid, would give some 2 x 10^7 records. The conversion stops
// halving at the bound and still ends at the segment's end.
TEST(ConversionBound, ArcFittingOfAVeryLongSegmentStopsAtTheRecordBound) {
    VKBEZIERPOINT segment[2] = {};
    segment[0].anchor = segment[0].inHandle = {216015.0, 0.0};  // out-handle, and the whole end point, at 0
    VKCURVEPOINT* out = nullptr;
    int count = 0;
    ASSERT_EQ(0u, VkViCurvesToArc(segment, 2, 0.0, 0.0, &out, &count, 1.0));
    ASSERT_NE(nullptr, out);
    // Past the bound each remaining piece adds at most its start, one flat piece and its end again.
    EXPECT_GE(static_cast<std::size_t>(count), vk::geom::kMaxConversionRecords);
    EXPECT_LE(static_cast<std::size_t>(count), vk::geom::kMaxConversionRecords + 16);
    EXPECT_EQ(0.0, out[count - 1].p1.x);
    EXPECT_EQ(0.0, out[count - 1].p1.y);
    VkViFreePoints(out);
}

}  // namespace
