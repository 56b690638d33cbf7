// --svg-flavour as a user gives it: plain is the default output byte for byte, inkscape gives the document
// in millimetres with the art in a layer, and in batch mode each file gets the flavour asked for.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

constexpr const char kSquare[] = "IN;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;";

std::string SvgOf(const std::vector<std::string>& options) {
    ScratchDir dir;
    dir.Write("in.plt", kSquare);
    std::vector<std::string> args = options;
    args.insert(args.end(), {"in.plt", "-o", "-"});
    const RunResult run = RunPlotImport(args, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
}

TEST(PlotImportFlavour, PlainIsTheDefaultAndInkscapeIsMillimetresInALayer) {
    const std::string standard = SvgOf({});
    EXPECT_EQ(SvgOf({"--svg-flavour", "plain"}), standard);
    EXPECT_EQ(SvgOf({"--svg-flavour=plain"}), standard);
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--svg-flavour", "inkscape"}, std::vector<std::string>{"--svg-flavour=inkscape"}}) {
        const std::string inkscape = SvgOf(options);
        EXPECT_NE(inkscape.find("inkscape:groupmode=\"layer\""), std::string::npos) << inkscape;
        EXPECT_NE(inkscape.find("mm\""), std::string::npos) << inkscape;
        EXPECT_EQ(standard.find("inkscape:groupmode"), std::string::npos);
    }
}

TEST(PlotImportFlavour, BatchGivesEachFileTheFlavour) {
    ScratchDir dir;
    dir.Write("a.plt", kSquare);
    dir.Write("b.plt", kSquare);
    const RunResult run = RunPlotImport({"--svg-flavour", "inkscape", "a.plt", "b.plt"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string single = SvgOf({"--svg-flavour", "inkscape"});
    EXPECT_EQ(ReadFile(dir.File("a.svg")), single);
    EXPECT_EQ(ReadFile(dir.File("b.svg")), single);
}

}  // namespace
}  // namespace tooltest
