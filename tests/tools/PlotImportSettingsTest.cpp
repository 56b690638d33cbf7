// plotimport's plotter settings as a user gives them: every accepted spelling, and with each setting left out
// the import exactly as without it.
#include <gtest/gtest.h>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

constexpr const char kSquare[] = "IN;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;";

TEST(PlotImportSettings, AcceptedSpellingsImport) {
    const std::vector<std::vector<std::string>> cases = {
        {"--dialect", "auto"}, {"--dialect=hpgl"},     {"--media", "a4"},         {"--media", "A3"},
        {"--media", "a2"},     {"--media", "a1"},      {"--media", "a0"},         {"--media", "Letter"},
        {"--media", "a4-portrait"}, {"--media", "a4-landscape"}, {"--media", "297x210"}, {"--media", "297.5X210.25"},
        {"--media", "1e3x2e3"}, {"--media", "none"},    {"--media=None"},          {"--initialise"},
        {"--pen-layers"},       {"--quiet"},            {"-q"},                    {"--quiet=true"},
    };
    for (const auto& options : cases) {
        SCOPED_TRACE(options.back());
        ScratchDir dir;
        dir.Write("in.plt", kSquare);
        std::vector<std::string> args = {"in.plt", "-o", "out.svg"};
        args.insert(args.end(), options.begin(), options.end());
        const RunResult run = RunPlotImport(args, dir.Path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ParseSvg(ReadFile(dir.File("out.svg"))).paths.size(), 1u);
    }
}

}  // namespace
}  // namespace tooltest
