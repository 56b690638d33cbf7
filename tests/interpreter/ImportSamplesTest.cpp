// The project's sample plot files imported end to end, and a sweep over a folder of plot files written by
// other programs (skipped when that folder is not there): no file may fail other than by drawing nothing, and
// every path that comes out is a finished one.
#include "interpreter/ImportTestSupport.h"

#include <cctype>
#include <cmath>
#include <filesystem>

namespace importtest {
namespace {

struct SampleCase {
    const char* file;
    std::string outline;
};

class Sample : public ImportTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(Sample, ImportsAsDrawn) {
    const SampleCase& c = GetParam();
    const std::string path = std::string(VK_SOURCE_DIR) + "/samples/" + c.file;
    short index = -1;
    double step = 0.0;
    ASSERT_EQ(0u, VkImPLTToVIF(path.c_str(), 0, &index, &step)) << path;
    Document doc = ReadActiveDocument();
    EXPECT_EQ(c.outline, Outline(doc));
    for (const Path& p : doc.paths) {
        EXPECT_EQ(0x07, p.flags);
        EXPECT_EQ("Black", p.colorName);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, Sample,
    ::testing::Values(
        // Frame; line-arc-line; circle; flat ellipse (B / A = 0.5, zone steps); two half circles; spline.
        SampleCase{"drawing.plt", "C:B5 | O:B2,A1,B2 | C:A1 | C:B490 | C:A2 | O:B108"},
        // Frame; line then ] arc; W circle after a factor; * half circle.
        SampleCase{"drawing-gpgl.plt", "C:B5 | O:B2,A1 | C:A1 | O:A1"},
        // An 8-bit square, a 7-bit triangle, and one long relative move.
        SampleCase{"polyline-encoded.plt", "C:B5 | C:B4 | O:B2"}),
    [](const ::testing::TestParamInfo<SampleCase>& info) {
        std::string name = info.param.file;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST_F(ImportTest, PolylineEncodedSampleKeepsItsCoordinates) {
    const std::string path = std::string(VK_SOURCE_DIR) + "/samples/polyline-encoded.plt";
    short index = -1;
    double step = 0.0;
    ASSERT_EQ(0u, VkImPLTToVIF(path.c_str(), 0, &index, &step));
    Document doc = ReadActiveDocument();
    ASSERT_EQ(3u, doc.paths.size());
    // The square: absolute pen-up (500,500), then relative (1000,0), (0,1000), (-1000,0), (0,-1000).
    const std::vector<VKBEZIERPOINT>& square = doc.paths[0].components[0].points;
    EXPECT_DOUBLE_EQ(500 * 0.025, square[0].anchor.x);
    EXPECT_DOUBLE_EQ(1500 * 0.025, square[2].anchor.y);
    // The long move: (-1500,2500) + (40000,-7); 40000 needs three encoded bytes (v = 80000 = 0 + 34*64 + 19*4096).
    const VKPOINT end = doc.paths[2].components[0].points[1].anchor;
    EXPECT_DOUBLE_EQ((40000 - 1500) * 0.025, end.x);
    EXPECT_DOUBLE_EQ((2500 - 7) * 0.025, end.y);
}

// Plot files from CAD systems, instruments, pen-plotter generators and drawing programs. Many use commands
// this plotter does not know; what the firmware's rules give then may well be nothing (a file that starts
// with a pair that is no mnemonic is GP-GL), but never a failure, and all that is drawn is finished.
TEST_F(ImportTest, RealWorldFilesImportOrDrawNothing) {
    const std::filesystem::path folder = std::filesystem::path(VK_SOURCE_DIR) / ".." / "shared" / "samples" / "real";
    if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no folder " << folder;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
        ++files;
        for (double step : {0.0, 0.01}) {
            short index = -1;
            const unsigned long rc = VkImPLTToVIF(entry.path().string().c_str(), 0, &index, &step);
            EXPECT_TRUE(rc == 0 || rc == 1) << entry.path() << " gave " << std::hex << rc;
            Document doc = ReadActiveDocument();
            EXPECT_EQ(rc == 0, !doc.paths.empty()) << entry.path();
            for (const Path& p : doc.paths) {
                EXPECT_EQ(0x07, p.flags) << entry.path();
                EXPECT_TRUE(p.closed == 0 || p.closed == 1) << entry.path();
                EXPECT_TRUE(std::isfinite(p.bounds.left) && std::isfinite(p.bounds.top) &&
                            std::isfinite(p.bounds.right) && std::isfinite(p.bounds.bottom))
                    << entry.path();
            }
            VkGiDeleteAllDocuments();
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace importtest
