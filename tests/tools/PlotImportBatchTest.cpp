// plotimport on many files at once and on standard input: every file converted to its own output as a run on
// that file alone makes it, failures named one by one and summed up, the same results whatever the number of
// processes, and names that look like options read as files.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

// The tests run plotimport as a separate program inside a scratch directory and judge it by exit
// status, by what it prints and by the files it leaves. SingleRunSvg converts the same plot text
// alone in a directory of its own, and its result is the reference that batch, piped and
// redirected outputs are compared with. Because that reference comes from the program itself,
// these tests show that the ways of running it agree, not that the drawing is right.
constexpr const char kLine[] = "IN;PU0,0;PD400,0;PU;";
// Five points that end where they began. At the default step of 0.025 mm a side of 4000 units is
// 100 mm, which gives the 400 mm cut length expected further down.
constexpr const char kSquare[] = "IN;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;";
// A quarter turn about 0,1000 that starts at the origin, so its radius is 1000 units.
constexpr const char kArc[] = "IN;PU0,0;PD;AA0,1000,90;PU;";

// What plotimport writes for this plot file when run on it alone.
std::string SingleRunSvg(const std::string& plot) {
    // A directory apart from the caller's, so that the reference run adds nothing to the entries
    // the caller checks.
    ScratchDir dir;
    dir.Write("one.plt", plot);
    const RunResult run = RunPlotImport({"one.plt", "-o", "one.svg"}, dir.Path());
    // An ASSERT cannot stand in a function that returns a value, so a failed run is recorded here
    // and the comparison goes on.
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadFile(dir.File("one.svg"));
}

TEST(PlotImportBatch, GoesOnPastFailuresNamesEachAndSumsThemUp) {
    ScratchDir dir;
    dir.Write("a.plt", kLine);
    // The pen only moves while up, so the file is readable but has nothing to draw.
    dir.Write("nothing.plt", "IN;PU100,100;");
    dir.Write("b.plt", kSquare);
    mkdir(dir.File("folder.plt").c_str(), 0700);
    // The failing inputs stand between two good ones, so b.svg appears only if the run goes on
    // after them. No missing.plt is ever written.
    const RunResult run =
        RunPlotImport({"a.plt", "nothing.plt", "missing.plt", "folder.plt", "b.plt", "-j", "3"}, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("plotimport: nothing.plt: Unable to read the plot file correctly.\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("plotimport: missing.plt: Unable to read the plot file correctly.\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("plotimport: folder.plt: is a directory, not a plot file\n"), std::string::npos)
        << run.err;
    // The failures come in the order of the inputs, the summary last.
    EXPECT_LT(run.err.find("nothing.plt:"), run.err.find("missing.plt:"));
    EXPECT_LT(run.err.find("missing.plt:"), run.err.find("folder.plt:"));
    const std::string summary = "plotimport: 3 of 5 files failed\n";
    // Without this check a shorter text would make the subtraction below wrap round, and substr
    // would throw instead of failing the test.
    ASSERT_GE(run.err.size(), summary.size());
    EXPECT_EQ(run.err.substr(run.err.size() - summary.size()), summary);
    // Inputs that fail are not a usage error, so no hint may be printed.
    EXPECT_EQ(run.err.find("usage:"), std::string::npos);

    // No SVG for the three failed inputs, and no temporary file either.
    EXPECT_EQ(dir.Entries(),
              (std::vector<std::string>{"a.plt", "a.svg", "b.plt", "b.svg", "folder.plt", "nothing.plt"}));
    EXPECT_EQ(ReadFile(dir.File("a.svg")), SingleRunSvg(kLine));
    EXPECT_EQ(ReadFile(dir.File("b.svg")), SingleRunSvg(kSquare));
}

TEST(PlotImportBatch, AllConvertedIsSilentSuccess) {
    ScratchDir dir;
    dir.Write("a.plt", kLine);
    // The other extension is replaced as well: b.hpgl becomes b.svg.
    dir.Write("b.hpgl", kArc);
    const RunResult run = RunPlotImport({"a.plt", "b.hpgl"}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(dir.File("b.svg")), SingleRunSvg(kArc));
}

TEST(PlotImportBatch, OutputDirTakesEveryOutputAndOptionsReachEachFile) {
    ScratchDir dir;
    mkdir(dir.File("in").c_str(), 0700);
    dir.Write("in/a.plt", kSquare);
    dir.Write("in/b.plt", kSquare);
    // A step size given once applies to every file: 4000 units at 0.01 mm are 40 mm.
    const RunResult run =
        RunPlotImport({"--output-dir", "out", "--step", "0.01", "--stats", "in/a.plt", "in/b.plt"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The test never makes the out folder; the run has to.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in", "out"}));
    EXPECT_EQ(ReadFile(dir.File("in/a.svg")), "") << "nothing is written beside the inputs";
    EXPECT_EQ(ReadFile(dir.File("out/a.svg")), ReadFile(dir.File("out/b.svg")));
    EXPECT_NE(ReadFile(dir.File("out/a.svg")), SingleRunSvg(kSquare)) << "the step size was not passed on";
    // With several files the figures say whose they are.
    const std::string figures = "layer \"SVPlotFileLayer\": 1 paths, 5 points, x 0.000 to 40.000 mm, y 0.000 to "
                                "40.000 mm, cut length 160.000 mm\n";
    // The name of a file stands on a line of its own ahead of its figures.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "in/a.plt:\n");
    // Four sides of 40 mm make the 160 mm cut length, and the return to the start is the fifth
    // point.
    EXPECT_NE(run.out.find("in/b.plt:\n" + figures), std::string::npos) << run.out;
}

TEST(PlotImportBatch, OutputDirIsMadeWhenMissingAndRefusedWhenItCannotBe) {
    ScratchDir dir;
    dir.Write("a.plt", kLine);
    dir.Write("b.plt", kLine);
    dir.Write("file", "");
    // A single input takes the option too, and its folder is made in the same way.
    const RunResult single = RunPlotImport({"a.plt", "--output-dir", "one"}, dir.Path());
    ASSERT_EQ(single.status, 0) << single.err;
    EXPECT_EQ(ReadFile(dir.File("one/a.svg")), SingleRunSvg(kLine));

    // Only the last folder of the path is made, so a missing parent is an error, and so is a plain
    // file of that name.
    const std::pair<std::string, std::string> refused[] = {
        {"missing/deeper", "plotimport: cannot write into missing/deeper: No such file or directory\n"},
        {"file", "plotimport: cannot write into file: Not a directory\n"},
    };
    for (const auto& [target, message] : refused) {
        // The whole of standard error is compared, so with two inputs the folder must still be
        // reported once, not once for each input.
        for (const std::vector<std::string>& inputs : {std::vector<std::string>{"a.plt"}, {"a.plt", "b.plt"}}) {
            SCOPED_TRACE(target + " with " + std::to_string(inputs.size()) + " inputs");
            std::vector<std::string> args = {"--output-dir", target};
            args.insert(args.end(), inputs.begin(), inputs.end());
            const RunResult run = RunPlotImport(args, dir.Path());
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.err, message);
        }
    }
    // The refused runs added nothing; the folder one comes from the first run.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.plt", "b.plt", "file", "one"}));
}

TEST(PlotImportBatch, OneProcessOrFourGiveTheSameOutputsAndMessages) {
    // The list mixes good plots with ones such as f3.plt, which draws nothing, so that messages
    // are compared as well as outputs.
    const std::vector<std::string> plots = {kLine, kSquare, kArc, "IN;PU;", "IN;PU0,0;PD0,4000,4000,4000;PU;",
                                            "IN;PU-4000,-2000;PD0,-2000,0,0;PU;", kSquare, "garbage"};
    RunResult runs[2];
    std::vector<std::string> outputs[2];
    const char* jobs[2] = {"1", "4"};
    for (int k = 0; k < 2; ++k) {
        ScratchDir dir;
        std::vector<std::string> args = {"-j", jobs[k], "--stats"};
        for (std::size_t i = 0; i < plots.size(); ++i) args.push_back(dir.Write("f" + std::to_string(i) + ".plt", plots[i]));
        // Write returns a path that differs between the two scratch directories, and messages
        // quote the names they were given, so only the last part is passed. An argument without a
        // slash stays whole: npos + 1 wraps to 0.
        for (std::string& a : args) a = a.substr(a.find_last_of('/') + 1);
        runs[k] = RunPlotImport(args, dir.Path());
        for (std::size_t i = 0; i < plots.size(); ++i) outputs[k].push_back(ReadFile(dir.File("f" + std::to_string(i) + ".svg")));
    }
    EXPECT_EQ(runs[0].status, 1);
    EXPECT_EQ(runs[1].status, runs[0].status);
    EXPECT_EQ(runs[1].out, runs[0].out);
    EXPECT_EQ(runs[1].err, runs[0].err);
    EXPECT_EQ(outputs[1], outputs[0]);
    // Ties the result to a run on the arc alone, since two runs that were wrong in the same way
    // would still agree.
    EXPECT_EQ(outputs[0][2], SingleRunSvg(kArc));
}

TEST(PlotImportBatch, NamesThatLookLikeOptionsAreFiles) {
    ScratchDir dir;
    const std::vector<std::string> names = {"-o", "--step=x", "--help", "-j"};
    for (const std::string& name : names) dir.Write(name, kLine);
    // Everything after the two dashes is an input, whatever it looks like.
    std::vector<std::string> args = {"--"};
    args.insert(args.end(), names.begin(), names.end());
    const RunResult run = RunPlotImport(args, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    // These names have no plot extension to replace, so the new one is added: -o gives -o.svg.
    for (const std::string& name : names) EXPECT_EQ(ReadFile(dir.File(name + ".svg")), SingleRunSvg(kLine)) << name;
}

TEST(PlotImportBatch, UsageErrors) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string message;
    };
    // Neither a.hpgl nor sub/a.plt is ever written, yet the clash of outputs must be what is
    // reported, so it has to be found from the names alone.
    const Case cases[] = {
        {"-o with several inputs", {"a.plt", "b.plt", "-o", "out.svg"}, "-o names one output"},
        {"standard input among several", {"a.plt", "-"}, "- (standard input) can only be the one INPUT"},
        {"two inputs, one output", {"a.plt", "b.plt", "a.hpgl"}, "a.plt and a.hpgl would both write a.svg\n"},
        {"the same input twice", {"a.plt", "a.plt"}, "a.plt and a.plt would both write a.svg\n"},
        {"output dir twice as the target", {"a.plt", "sub/a.plt", "--output-dir", "out"}, "a.plt and sub/a.plt would both write out/a.svg\n"},
        {"an input that is its own output", {"a.plt", "c.svg"}, "c.svg: its output would replace it; use --output-dir"},
        {"-o and --output-dir", {"a.plt", "-o", "x.svg", "--output-dir", "out"}, "-o and --output-dir exclude"},
        {"empty output dir", {"a.plt", "b.plt", "--output-dir", ""}, "--output-dir: the folder name is empty"},
        {"standard input with output dir", {"-", "--output-dir", "out"}, "--output-dir: standard input has no name"},
        {"no jobs", {"a.plt", "b.plt", "-j", "0"}, "-j: '0' is not a positive whole number"},
        {"negative jobs", {"a.plt", "b.plt", "-j", "-2"}, "-j: '-2' is not"},
        {"jobs not a number", {"a.plt", "b.plt", "-j", "many"}, "-j: 'many' is not"},
        {"jobs with a fraction", {"a.plt", "b.plt", "--jobs", "1.5"}, "-j: '1.5' is not"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        dir.Write("a.plt", kLine);
        dir.Write("b.plt", kLine);
        dir.Write("c.svg", kLine);
        const std::vector<std::string> before = dir.Entries();
        const RunResult run = RunPlotImport(c.args, dir.Path());
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("plotimport: " + c.message), std::string::npos) << run.err;
        // One line for the mistake and one for the usage hint.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_EQ(dir.Entries(), before);
    }
}

// Standard input as the import reads it: a pipe, a file, and a file already partly read, which is read on
// from where it stands.
TEST(PlotImportStandardInput, DashReadsPipesAndFilesFromWhereTheyStand) {
    ScratchDir dir;
    const RunResult piped = RunPlotImportPiped({"-"}, dir.Path(), kSquare);
    ASSERT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(piped.out, SingleRunSvg(kSquare)) << "without -o the SVG goes to standard output";
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});

    const RunResult toFile = RunPlotImportPiped({"-", "-o", "out.json", "--stats"}, dir.Path(), kSquare);
    ASSERT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_NE(ReadFile(dir.File("out.json")).find("\"layers\""), std::string::npos);
    // With -o naming a file, standard output is free for the figures.
    EXPECT_NE(toFile.out.find("cut length 400.000 mm"), std::string::npos);

    const RunResult nothing = RunPlotImportPiped({"-", "-o", "out.svg"}, dir.Path(), "IN;PU;");
    EXPECT_EQ(nothing.status, 1);
    // rfind with position 0 matches only at the very start of the text.
    EXPECT_EQ(nothing.err.rfind("plotimport: standard input: Unable to read the plot file correctly.\n", 0), 0u)
        << nothing.err;

    // Redirected from a file, once whole and once after a shell command took its first drawing.
    const std::string both = dir.Write("both.plt", std::string(kLine) + kArc);
    const std::string program = ProgramPath();
    ASSERT_EQ(RunShell("cd '" + dir.Path() + "' && '" + program + "' - -o whole.svg < both.plt"), 0);
    // sizeof counts the terminating zero, so dd takes 20 bytes, exactly the length of kLine. The
    // braces give both commands the same open file, and plotimport starts where dd stopped, at the
    // arc.
    ASSERT_EQ(RunShell("cd '" + dir.Path() + "' && { dd bs=1 count=" + std::to_string(sizeof kLine - 1) +
                       " of=/dev/null 2>/dev/null; '" + program + "' - -o rest.svg; } < both.plt"),
              0);
    EXPECT_EQ(ReadFile(dir.File("whole.svg")), SingleRunSvg(std::string(kLine) + kArc));
    EXPECT_EQ(ReadFile(dir.File("rest.svg")), SingleRunSvg(kArc));
}

}  // namespace
}  // namespace tooltest
