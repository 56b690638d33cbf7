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

namespace tooltest {
namespace {

// The --stats figures of one run, or the failure.
RunResult Stats(const std::string& plot, const std::vector<std::string>& options) {
    ScratchDir dir;
    dir.Write("in.plt", plot);
    std::vector<std::string> args = {"--stats", "-q", "in.plt", "-o", "out.svg"};
    args.insert(args.end(), options.begin(), options.end());
    return RunPlotImport(args, dir.Path());
}

std::string Layer(const std::string& name, const std::string& figures) {
    return "layer \"" + name + "\": " + figures + "\n";
}

TEST(PlotImportSettings, DialectReadsTheFileAsTheCommandModeSays) {
    // A CAD file's HP-GL/2 start makes the detection choose GP-GL; set, the dialect reads it whole.
    const std::string cad = "BP;PU;PA0,0;PD;PR400,0;PU;";
    EXPECT_EQ(Stats(cad, {}).status, 1);
    EXPECT_EQ(Stats(cad, {"--dialect", "gpgl"}).status, 1);
    const RunResult hpgl = Stats(cad, {"--dialect", "hpgl"});
    EXPECT_EQ(hpgl.status, 0) << hpgl.err;
    EXPECT_EQ(hpgl.out.substr(0, hpgl.out.find('\n') + 1),
              Layer("SVPlotFileLayer", "1 paths, 2 points, x 0.000 to 10.000 mm, y 0.000 to 0.000 mm, cut length 10.000 mm"));
    EXPECT_NE(hpgl.out.find("read as HP-GL (set)"), std::string::npos) << hpgl.out;

    // A GP-GL file read as HP-GL draws nothing.
    const std::string gpgl = "M0,0;D400,0;D400,400;";
    EXPECT_EQ(Stats(gpgl, {}).status, 0);
    EXPECT_EQ(Stats(gpgl, {"--dialect", "hpgl"}).status, 1);
}

TEST(PlotImportSettings, DialectAutoIsTheDefaultByteForByte) {
    for (const std::string& sample : SamplePlotFiles()) {
        SCOPED_TRACE(sample);
        ScratchDir dir;
        ASSERT_EQ(RunPlotImport({sample, "-o", "plain.json"}, dir.Path()).status, 0);
        ASSERT_EQ(RunPlotImport({sample, "--dialect", "auto", "-o", "auto.json"}, dir.Path()).status, 0);
        EXPECT_EQ(ReadFile(dir.File("auto.json")), ReadFile(dir.File("plain.json")));
    }
}

// IP without parameters puts P1 and P2 on the hard-clip area and SC maps user units 0..100 onto them: without
// media the area is 0 and the square collapses into one plotter unit; with media it spans the sheet.
TEST(PlotImportSettings, MediaIsTheHardClipAreaThatIpScalesTo) {
    const std::string plot = "IN;IP;SC0,100,0,100;PU0,0;PD100,0,100,100;PU;";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "x 0.000 to 0.025 mm, y 0.000 to 0.000 mm"},
        {{"--media", "none"}, "x 0.000 to 0.025 mm, y 0.000 to 0.000 mm"},
        {{"--media", "a4"}, "x 0.000 to 297.000 mm, y 0.000 to 210.000 mm"},
        {{"--media", "a4-portrait"}, "x 0.000 to 210.000 mm, y 0.000 to 297.000 mm"},
        // Letter's 279.4 mm is 11176 units only to rounding, and the area is truncated to whole units; its
        // short side is exact.
        {{"--media", "letter"}, "y 0.000 to 215.900 mm"},
        {{"--media", "a0"}, "x 0.000 to 1189.000 mm, y 0.000 to 841.000 mm"},
        {{"--media", "100x50"}, "x 0.000 to 100.000 mm, y 0.000 to 50.000 mm"},
        // The area is in whole plotter units: 100.01 mm is 4000 units at 0.025 mm.
        {{"--media", "100.01x50"}, "x 0.000 to 100.000 mm, y 0.000 to 50.000 mm"},
        // At 0.01 mm per unit the same sheet is 29700 by 21000 units, and still the sheet.
        {{"--media", "a4", "--step", "0.01"}, "x 0.000 to 297.000 mm, y 0.000 to 210.000 mm"},
    };
    for (const auto& [options, bounds] : cases) {
        SCOPED_TRACE(options.empty() ? "no media" : options[1]);
        const RunResult run = Stats(plot, options);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find(bounds), std::string::npos) << run.out;
    }
    // A file that sets its own P1 and P2 does not care for the media.
    const std::string own = "IN;IP0,0,4000,4000;SC0,100,0,100;PU0,0;PD100,0;PU;";
    EXPECT_EQ(Stats(own, {"--media", "a4"}).out, Stats(own, {}).out);
}

TEST(PlotImportSettings, InitialiseEndsLabelsAtEtxFromTheFirstByte) {
    // Without IN the label terminator is 0, so the label swallows the drawing after it.
    const std::string plot = "PU0,0;LBtitle\x03;PD400,0;PU;";
    const RunResult plain = Stats(plot, {});
    EXPECT_EQ(plain.status, 1);
    EXPECT_NE(plain.err.find("use --initialise"), std::string::npos) << plain.err;
    const RunResult initialised = Stats(plot, {"--initialise"});
    ASSERT_EQ(initialised.status, 0) << initialised.err;
    EXPECT_EQ(initialised.out.substr(0, initialised.out.find('\n') + 1),
              Layer("SVPlotFileLayer", "1 paths, 2 points, x 0.000 to 10.000 mm, y 0.000 to 0.000 mm, cut length 10.000 mm"));
    // A file that starts with IN reads the same either way.
    const std::string withIn = "IN;PU0,0;LBtitle\x03;PD400,0;PU;";
    EXPECT_EQ(Stats(withIn, {"--initialise"}).out, Stats(withIn, {}).out);
}

TEST(PlotImportSettings, PenLayersSortPathsByPenInTheOrderPensFirstDraw) {
    const std::string plot = "IN;SP2;PU0,0;PD400,0;SP1;PD400,400;SP2;PD0,0;PU;";
    const RunResult plain = Stats(plot, {});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.rfind("layer \"SVPlotFileLayer\": 1 paths,", 0), 0u) << plain.out;
    EXPECT_EQ(plain.out.find("layer \"", 1), std::string::npos) << plain.out;

    const RunResult pens = Stats(plot, {"--pen-layers"});
    ASSERT_EQ(pens.status, 0) << pens.err;
    EXPECT_EQ(pens.out.substr(0, pens.out.find("read as")),
              Layer("Pen 2", "2 paths, 4 points, x 0.000 to 10.000 mm, y 0.000 to 10.000 mm, cut length 24.142 mm") +
                  Layer("Pen 1", "1 paths, 2 points, x 10.000 to 10.000 mm, y 0.000 to 10.000 mm, cut length 10.000 mm"));
}

TEST(PlotImportSettings, BatchPassesEverySettingToEachFile) {
    ScratchDir dir;
    const std::string plot = "PU0,0;LBtitle\x03;SP3;PD400,0;PU;";
    dir.Write("a.plt", plot);
    dir.Write("b.plt", plot);
    const RunResult run = RunPlotImport({"--initialise", "--pen-layers", "--media", "a4", "--dialect", "hpgl", "--stats",
                                         "-q", "a.plt", "b.plt"},
                                        dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string figures = "layer \"Pen 3\": 1 paths, 2 points";
    EXPECT_NE(run.out.find("a.plt:\n" + figures), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("b.plt:\n" + figures), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tooltest
