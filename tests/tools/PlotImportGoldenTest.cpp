// plotimport's SVG of each bundled sample, byte for byte as recorded: the writer's output may only change on
// purpose, with the recordings.
#include <gtest/gtest.h>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

TEST(PlotImportGolden, SamplesGiveTheRecordedSvg) {
    for (const char* name : {"drawing", "drawing-gpgl", "polyline-encoded"}) {
        SCOPED_TRACE(name);
        const std::string sample = std::string(VK_SOURCE_DIR) + "/samples/" + name + ".plt";
        const std::string golden = std::string(VK_SOURCE_DIR) + "/tests/tools/golden/" + name + ".svg";
        ScratchDir dir;
        const RunResult run = RunPlotImport({sample, "-o", dir.File("out.svg")}, dir.Path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(ReadFile(dir.File("out.svg")), ReadFile(golden));
    }
}

}  // namespace
}  // namespace tooltest
