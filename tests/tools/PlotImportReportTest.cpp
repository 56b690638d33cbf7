// What plotimport tells about an import beyond its drawing: a warning line per kind of thing the import read
// and did not draw or a limit it reached (the exit status unchanged), silence with --quiet, one more line
// saying why when nothing was drawn, and the report in --stats and in the JSON.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

using nlohmann::json;

// This is the prefix of a run over one input. A batch run puts the file name between the program
// name and "warning:", so the batch test below spells its lines out instead of using this.
constexpr const char kWarning[] = "plotimport: warning: ";

// Standard error is compared whole, so a warning too many, a missing one or a changed order fails
// as surely as wrong wording. Counts are per mnemonic and lines follow the first occurrence: in
// the fills case RA comes twice from byte 14 and FT once at byte 24, which gives two lines, RA
// first.
TEST(PlotImportReport, OneWarningLinePerKindAndTheExitStatusUnchanged) {
    struct Case {
        const char* label;
        std::string plot;
        std::vector<std::string> warnings;  // each after "plotimport: warning: "
    };
    // Byte offsets count from 0. A command not drawn is placed at its mnemonic, a plotter error at
    // the semicolon ending the command: in "IN;PD400,0;AA0,0;PU;" the AA starts at byte 11 but its
    // error is reported at byte 16. Any edit to a plot shifts the offsets expected after it.
    const Case cases[] = {
        {"clean file", "IN;PU0,0;PD400,0;PU;", {}},
        {"labels", "IN;PU0,0;PD400,0;PU;LBone\x03LBtwo\x03;PD0,0;",
         {"2 label commands (LB) not drawn, the first at byte 20"}},
        {"one label", "IN;PD400,0;LBx\x03;", {"1 label command (LB) not drawn, the first at byte 11"}},
        {"fills in the order they first come",
         "IN;PD400,0;PU;RA100,100;FT1;RA0,0;",
         {"2 fill commands (RA) not drawn, the first at byte 14", "1 fill command (FT) not drawn, the first at byte 24"}},
        {"commands without effect are no loss", "IN;SP1;PD400,0;SP2;VS10;PU;", {}},
        {"bytes that form no command", "IN;PD400,0;XY12;PU;", {"5 bytes formed no known command, the first at byte 11"}},
        {"plotter error 2", "IN;PD400,0;AA0,0;PU;",
         {"plotter error 2 (wrong number of parameters) 1 time, the first at byte 16"}},
        {"plotter error 3", "IN;SC0,0,0,0;PD400,0;PU;",
         {"plotter error 3 (parameter out of range) 1 time, the first at byte 12"}},
        {"a figure with fewer chords", "IN;PU0,0;PD;AA0,100,20000,0.05;PU;",
         {"limit reached: 1 figure was drawn with fewer chords than asked for, the first at byte 12"}},
        {"reading stopped at the allowance",
         [] {
             // This start is 17 bytes long, so the first arc lies at byte 17. It also draws a line
             // before the allowance is used up, so there is something to keep.
             std::string plot = "IN;PD0,0,40,0;PU;";
             // Each arc asks for 20000 / 0.05 = 400000 chords and takes 19 bytes. Twelve of them
             // end at 17 + 12 x 19 = 245, and byte 263 is the semicolon of the thirteenth, where
             // reading stops. The fourteenth arc and the last PD are there to be left unread.
             for (int i = 0; i < 14; ++i) plot += "AA0,100,20000,0.05;";
             return plot + "PD0,0;";
         }(),
         {"limit reached: 12 figures were drawn with fewer chords than asked for, the first at byte 17",
          "limit reached: reading stopped at byte 263, where the import's allowance of lines and arcs ran out; what "
          "came before is kept"}},
        {"a label open at the end, after something was drawn", "PU0,0;PD400,0;PU;LBrest;PD0,400;",
         {"1 label command (LB) not drawn, the first at byte 17",
          "a label begun at byte 17 was still open at the end and took in the rest of the file (no IN or DF set its "
          "terminator; --initialise if the plotter was initialised)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        dir.Write("in.plt", c.plot);
        std::string expected;
        // A case with no warnings leaves this empty, so standard error must then be empty too.
        for (const std::string& w : c.warnings) expected += kWarning + w + "\n";
        const RunResult run = RunPlotImport({"in.plt"}, dir.Path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, expected);
        // Something must have been drawn in each of these cases; a plot that draws nothing fails
        // with status 1, as the next test shows.
        EXPECT_FALSE(ParseSvg(ReadFile(dir.File("in.svg"))).paths.empty());

        // The quiet run needs an output name of its own, or it would replace in.svg and the
        // comparison below would read one file twice.
        const RunResult quiet = RunPlotImport({"--quiet", "in.plt", "-o", "quiet.svg"}, dir.Path());
        EXPECT_EQ(quiet.status, 0);
        EXPECT_EQ(quiet.err, "");
        EXPECT_EQ(ReadFile(dir.File("quiet.svg")), ReadFile(dir.File("in.svg")));
    }
}

// The reason is part of the failure, not a warning: the runs pass -q and still expect both lines.
TEST(PlotImportReport, NothingDrawnSaysWhyAndWhatToTry) {
    struct Case {
        const char* label;
        std::string plot;
        std::string why;  // the line after the import's message
    };
    const Case cases[] = {
        {"HP-GL/2 start read as GP-GL", "BP;PU;PA0,0;PD;PR400,0;PU;",
         "the file was read as GP-GL because it starts with `BP`, which is no HP-GL command; if it is HP-GL, use "
         "--dialect hpgl"},
        {"a label that swallows the file", "PU0,0;LBtitle;PD400,0;PU;",
         "a label left open from byte 6 swallowed the file; if the plotter was initialised before it, use --initialise"},
        {"only labels and fills", "IN;PU0,0;LBtext\x03;RA100,100;",
         "it draws only with labels or fills, which are not drawn"},
        {"pen never down", "IN;PU100,100;PU0,0;", "read as HP-GL, it never draws with the pen down"},
        {"not a plot file", "\x1b\x80\x81\x82\x83\x84 and then some words",
         "most of its bytes form no command this plotter knows (the first at byte 1); it may not be a plot file for it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        dir.Write("in.plt", c.plot);
        const RunResult run = RunPlotImport({"-q", "in.plt"}, dir.Path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "plotimport: in.plt: Unable to read the plot file correctly.\nplotimport: in.plt: " + c.why + "\n");
        // A failed import leaves no output behind, not even an empty in.svg.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in.plt"});
    }
    // A dialect set against what the file's start says.
    const Case set[] = {
        {"--dialect hpgl", "M0,0;D400,0;D400,400;",
         "the file was read as HP-GL as --dialect asked, but its first bytes detect as GP-GL; try --dialect auto"},
        {"--dialect gpgl", "IN;PU0,0;PD;PU;",
         "the file was read as GP-GL as --dialect asked, but its first bytes detect as HP-GL; try --dialect auto"},
    };
    for (const Case& c : set) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        dir.Write("in.plt", c.plot);
        const std::string option = c.label;
        // The label serves as trace text and as the source of the option's value: what follows the
        // space in "--dialect hpgl" is "hpgl".
        const RunResult run = RunPlotImport({"-q", "in.plt", "--dialect", option.substr(option.find(' ') + 1)}, dir.Path());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "plotimport: in.plt: Unable to read the plot file correctly.\nplotimport: in.plt: " + c.why + "\n");
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in.plt"});
    }
}

// Takes the plot that fails as GP-GL in the test above and follows the advice printed there. Read
// as HP-GL it draws its line, and only "BP;", the three bytes from 0 on, is left over as unknown.
TEST(PlotImportReport, TheAdviceWorks) {
    ScratchDir dir;
    dir.Write("cad.plt", "BP;PU;PA0,0;PD;PR400,0;PU;");
    const RunResult run = RunPlotImport({"--dialect", "hpgl", "cad.plt"}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ParseSvg(ReadFile(dir.File("cad.svg"))).paths.size(), 1u);
    EXPECT_EQ(run.err, std::string(kWarning) + "3 bytes formed no known command, the first at byte 0\n");
}

// The report is wider than the warnings: SP2 has no effect on the drawing and gives no warning,
// yet it gets a line here. --quiet does not hold the report back, since it was asked for with
// --stats.
TEST(PlotImportReport, StatsCarryTheReportAfterTheLayersWhenItHasSomethingToSay) {
    ScratchDir dir;
    dir.Write("in.plt", "IN;PU0,0;PD;AA0,1000,90;PU;LBx\x03;SP2;");
    const RunResult run = RunPlotImport({"--stats", "-q", "in.plt"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string layer = "layer \"SVPlotFileLayer\": 1 paths, 1 points, x 0.000 to 25.000 mm, y 0.000 to 25.000 mm, "
                              "cut length 39.270 mm\n";
    EXPECT_EQ(run.out, layer +
                           "read as HP-GL (detected): 1 path, 1 point, 0 chords\n"
                           "1 label command (LB) not drawn, the first at byte 27\n"
                           "1 command (SP) read without effect on the drawing, the first at byte 32\n");
    // With nothing lost and no limit reached, the layer line is the whole output, without even the
    // "read as" line.
    dir.Write("clean.plt", "IN;PU0,0;PD;AA0,1000,90;PU;");
    EXPECT_EQ(RunPlotImport({"--stats", "clean.plt"}, dir.Path()).out, layer);
    // With the drawing on standard output, the figures and the report go to standard error.
    const RunResult piped = RunPlotImport({"--stats", "--dialect", "hpgl", "-q", "in.plt", "-o", "-"}, dir.Path());
    ASSERT_EQ(piped.status, 0) << piped.err;
    // The leading newline in the searched text makes the report start a line of its own after
    // other output. "(set)" replaces "(detected)" because --dialect was given.
    EXPECT_NE(piped.err.find("\nread as HP-GL (set): 1 path, 1 point, 0 chords\n"), std::string::npos) << piped.err;
}

TEST(PlotImportReport, JsonEndsWithTheReport) {
    ScratchDir dir;
    dir.Write("in.plt", "IN;SP1;PU0,0;PD400,0;PU;LBab\x03LBc\x03;XY;SC0,0,0,0;");
    const RunResult run = RunPlotImport({"-q", "in.plt", "-o", "out.json"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string text = ReadFile(dir.File("out.json"));
    // The order of members is checked in the raw text, because the parsed object keeps its keys
    // sorted and no longer shows how they were written.
    EXPECT_EQ(text.rfind("{\"units\":\"mm\",\"document\":0,\"layers\":[", 0), 0u) << text.substr(0, 80);
    const json doc = json::parse(text);
    ASSERT_TRUE(doc.contains("report"));
    EXPECT_GT(text.find(",\"report\":{"), text.find("\"layers\":["));
    const json& r = doc["report"];
    EXPECT_EQ(r["result"], 0);
    EXPECT_EQ(r["dialect"], "hpgl");
    EXPECT_EQ(r["dialectSet"], false);
    // Both sides are parsed values, so spacing and the order of keys in the expected text do not
    // matter, while the order of array elements does.
    EXPECT_EQ(r["detection"], json::parse(R"({"dialect":"hpgl","rule":"mnemonic","bytes":"IN","firstByte":0})"));
    EXPECT_EQ(r["bytesRead"], 47);
    EXPECT_EQ(r["notDrawn"], json::parse(R"([{"mnemonic":"SP","kind":"other","count":1,"firstByte":3},
                                             {"mnemonic":"LB","kind":"label","count":2,"firstByte":24}])"));
    // "XY;" begins at byte 34 and its semicolon counts as unknown too, hence 3.
    EXPECT_EQ(r["unknownBytes"], json::parse(R"({"count":3,"firstByte":34})"));
    // Errors 1 to 3 are listed even with a count of 0, and firstByte is then null. Byte 46 is the
    // semicolon of SC, the last of the 47 bytes.
    EXPECT_EQ(r["plotterErrors"], json::parse(R"([{"number":1,"count":0,"firstByte":null},
                                                  {"number":2,"count":0,"firstByte":null},
                                                  {"number":3,"count":1,"firstByte":46}])"));
    EXPECT_EQ(r["openLabel"], nullptr);
    EXPECT_EQ(r["limit"], json::parse(R"({"reached":"none","byte":null})"));
    EXPECT_EQ(r["cappedFigures"], json::parse(R"({"count":0,"firstByte":null})"));
    EXPECT_EQ(r["paths"], 1);
    EXPECT_EQ(r["points"], 2);
    EXPECT_EQ(r["chords"], 0);
    EXPECT_EQ(r["layers"], 1);
}

TEST(PlotImportReport, ALimitReachedInTheJson) {
    ScratchDir dir;
    dir.Write("in.plt", "IN;PU0,0;PD;AA0,100,20000,0.05;PU;");
    const RunResult run = RunPlotImport({"-q", "in.plt", "-o", "out.json"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The report is copied out, not bound by reference, because the parsed document it belongs to
    // is a temporary that ends with this statement.
    const json r = json::parse(ReadFile(dir.File("out.json")))["report"];
    EXPECT_EQ(r["limit"], json::parse(R"({"reached":"figure-chords","byte":12})"));
    EXPECT_EQ(r["cappedFigures"], json::parse(R"({"count":1,"firstByte":12})"));
    // The arc asked for 400000 chords and was cut to 360000.
    EXPECT_EQ(r["chords"], 360000);
    // The import's result is not zero here although the program exits with 0, so a reader of the
    // JSON can tell a limited drawing from a complete one.
    EXPECT_EQ(r["result"], 0x01001E01);
}

TEST(PlotImportReport, BatchWarningsNameTheirFile) {
    ScratchDir dir;
    dir.Write("a.plt", "IN;PD400,0;LBx\x03;");
    dir.Write("b.plt", "IN;PD400,0;");
    dir.Write("c.plt", "IN;PD400,0;FT1;");
    const RunResult run = RunPlotImport({"a.plt", "b.plt", "c.plt"}, dir.Path());
    EXPECT_EQ(run.status, 0);
    // b.plt lost nothing and gets no line; the others follow in the order given.
    EXPECT_EQ(run.err,
              "plotimport: a.plt: warning: 1 label command (LB) not drawn, the first at byte 11\n"
              "plotimport: c.plt: warning: 1 fill command (FT) not drawn, the first at byte 11\n");
    EXPECT_EQ(RunPlotImport({"-q", "a.plt", "b.plt", "c.plt"}, dir.Path()).err, "");
}

}  // namespace
}  // namespace tooltest
