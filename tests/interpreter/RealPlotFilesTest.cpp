// Plot files written by other programs (kept outside the project, beside the checkout): each one runs through
// the interpreter to its end without an error, within the per-figure chord cap. Skipped when absent.
#include "interpreter/RecordingSink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace vk::test {
namespace {

class CountingSink : public PlotSink {
public:
    unsigned long AddLine(double, double, double, double, int, int) override {
        ++lines;
        return 0;
    }
    unsigned long AddArc(double, double, double, double, double, double, double, int, int, int) override {
        ++arcs;
        return 0;
    }
    std::size_t lines = 0, arcs = 0;
};

TEST(RealPlotFiles, RunToTheirEnd) {
    const std::filesystem::path root = std::filesystem::path(VK_SOURCE_DIR) / ".." / "shared" / "samples" / "real";
    if (!std::filesystem::is_directory(root)) GTEST_SKIP() << "no real plot files beside the checkout";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto state = std::make_unique<PLTFirmState>();
        CountingSink sink;
        ResetFirmState(*state);
        state->stepSize = 0.025;
        state->sink = &sink;
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        state->dialect = static_cast<std::int16_t>(DetectDialect(data, bytes.size()));
        std::uint32_t code = Guarded([&] { FeedBytes(*state, data, bytes.size()); });
        EXPECT_EQ(code, 0u) << entry.path();
        EXPECT_EQ(state->cappedFigures, 0u) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace vk::test
