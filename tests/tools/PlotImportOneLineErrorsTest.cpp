// --one-line-errors, for programs that show standard error as it is (the Inkscape extensions): a failure is
// one line with the reason nothing was drawn joined to it, a usage error has no hint after it, and without
// the option the messages stay as they are.
#include <gtest/gtest.h>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

constexpr const char kCad[] = "BP;PU;PA0,0;PD;PR400,0;PU;";  // HP-GL/2 that detects as GP-GL
constexpr const char kWhy[] = "the file was read as GP-GL because it starts with `BP`, which is no HP-GL command; "
                              "if it is HP-GL, use --dialect hpgl";

TEST(PlotImportOneLineErrors, FailuresAndUsageErrorsInOneLine) {
    struct Case {
        const char* label;
        std::vector<std::string> args;  // before the input in.plt
        int status;
        std::string err;
    };
    const std::string failed = "plotimport: in.plt: Unable to read the plot file correctly.";
    const Case cases[] = {
        {"reason joined", {"--one-line-errors", "-q"}, 1, failed + " (" + kWhy + ")\n"},
        {"given as Inkscape gives it", {"--one-line-errors=true", "--quiet=true"}, 1, failed + " (" + kWhy + ")\n"},
        {"switched off", {"--one-line-errors=false", "-q"}, 1, failed + "\nplotimport: in.plt: " + kWhy + "\n"},
        {"not given", {"-q"}, 1, failed + "\nplotimport: in.plt: " + kWhy + "\n"},
        {"bad value", {"--one-line-errors", "--step=fine"}, 2, "plotimport: --step: 'fine' is not a positive number of millimetres\n"},
        {"value before the option", {"--media=a9", "--one-line-errors"}, 2,
         "plotimport: --media: 'a9' is neither WIDTHxHEIGHT in millimetres (positive numbers) nor a4, a3, a2, a1, a0, letter\n"},
        {"unknown option", {"--one-line-errors", "--bogus"}, 2, "plotimport: The following argument was not expected: --bogus\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        dir.Write("in.plt", kCad);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"in.plt", "-o", "-"});
        const RunResult run = RunPlotImport(args, dir.Path());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(PlotImportOneLineErrors, BatchPassesItOnToEachFile) {
    ScratchDir dir;
    dir.Write("good.plt", "IN;PU0,0;PD400,0;PU;");
    dir.Write("bad.plt", kCad);
    const RunResult run = RunPlotImport({"--one-line-errors", "-q", "good.plt", "bad.plt"}, dir.Path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "plotimport: bad.plt: Unable to read the plot file correctly. (" + std::string(kWhy) +
                           ")\nplotimport: 1 of 2 files failed\n");
}

}  // namespace
}  // namespace tooltest
