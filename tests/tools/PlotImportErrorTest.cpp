// plotimport's failures as a user meets them: exit status 1 with the import's message (in the chosen
// language, in UTF-8) or the unwritable path named, exit status 2 with a one-line usage hint, and never a
// file left behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

// The suites run plotimport with one bad argument or file at a time and check the exit status, the
// text on standard error and the names left in the scratch directory. Status 1 goes with an import
// or a write that failed, status 2 with a command line that was refused before any work. A folder
// as the only input counts as the second kind. Tables hold the cases, and each run of the larger
// ones gets a fresh directory, so no case sees the files of another.
constexpr const char kUnreadable[] = "Unable to read the plot file correctly.";
// The leading newline means that the hint has to begin a line of its own after the message.
constexpr const char kUsageHint[] = "\nusage: plotimport ";

struct ErrorCase {
    const char* label;
    std::vector<std::string> args;         // "IN" stands for a good plot file in the scratch directory
    // Runs after in.plt is written and before the entries are listed, so whatever it makes counts
    // as there beforehand.
    std::function<void(const ScratchDir&)> prepare;
    int status;
    std::string message;                   // expected in standard error
};

// For cases that need no more than in.plt. An empty std::function in its place would throw when
// called.
void Nothing(const ScratchDir&) {}

TEST(PlotImportErrors, EachFailureHasItsStatusAndMessageAndLeavesNoFile) {
    // Among the step values, inf and nan are texts that the C number parsers accept and 1e999 is
    // beyond the range of a double, so each needs a refusal of its own besides plain non-numbers.
    const ErrorCase cases[] = {
        {"missing plot file", {"missing.plt", "-o", "out.svg"}, Nothing, 1,
         std::string("plotimport: missing.plt: ") + kUnreadable + "\n"},
        {"empty plot file", {"empty.plt", "-o", "out.svg"}, [](const ScratchDir& d) { d.Write("empty.plt", ""); }, 1,
         std::string("plotimport: empty.plt: ") + kUnreadable + "\n"},
        {"nothing drawn", {"up.plt", "-o", "out.svg"}, [](const ScratchDir& d) { d.Write("up.plt", "IN;PU100,100;"); },
         1, kUnreadable},
        // Lines, an arc and lines in one path, the last point far beyond the host's canvas.
        {"path beyond the canvas", {"edge.plt", "-o", "out.svg"},
         [](const ScratchDir& d) { d.Write("edge.plt", "IN;PU0,0;PD400,0;AA400,400,90;PD800,400,80000000,400;PU;"); },
         1,
         "plotimport: edge.plt: Unable to read data, because they are beyond the maximum image dimensions "
         "permitted by Adobe Illustrator.\n"},
        {"directory as input", {"sub", "-o", "out.svg"}, [](const ScratchDir& d) { mkdir(d.File("sub").c_str(), 0700); },
         2, "plotimport: sub: is a directory, not a plot file" + std::string(kUsageHint)},
        {"step zero", {"IN", "--step", "0"}, Nothing, 2, "plotimport: --step: '0' is not a positive number"},
        {"step negative", {"IN", "--step", "-0.025"}, Nothing, 2, "--step: '-0.025' is not"},
        {"step not a number", {"IN", "--step", "abc"}, Nothing, 2, "--step: 'abc' is not"},
        {"step with a unit", {"IN", "--step", "0.025mm"}, Nothing, 2, "--step: '0.025mm' is not"},
        {"step infinite", {"IN", "--step", "inf"}, Nothing, 2, "--step: 'inf' is not"},
        {"step not a number (nan)", {"IN", "--step", "nan"}, Nothing, 2, "--step: 'nan' is not"},
        {"step overflowing", {"IN", "--step", "1e999"}, Nothing, 2, "--step: '1e999' is not"},
        {"step empty", {"IN", "--step", ""}, Nothing, 2, "--step: '' is not"},
        {"step without value", {"IN", "--step"}, Nothing, 2, kUsageHint},
        {"unknown option", {"IN", "--frobnicate"}, Nothing, 2, "--frobnicate" + std::string(kUsageHint)},
        {"unknown language", {"IN", "--lang", "en_GB"}, Nothing, 2, "--lang: 'en_GB' is none of"},
        {"no input", {"-o", "out.svg"}, Nothing, 2, kUsageHint},
        {"two inputs", {"IN", "IN"}, Nothing, 2, kUsageHint},
        {"output directory missing", {"IN", "-o", "nowhere/out.svg"}, Nothing, 1,
         "plotimport: cannot write nowhere/out.svg: No such file or directory\n"},
        {"output is a directory", {"IN", "-o", "sub"}, [](const ScratchDir& d) { mkdir(d.File("sub").c_str(), 0700); },
         1, "plotimport: cannot write sub: "},
    };
    for (const ErrorCase& c : cases) {
        // Names the case in a failure message, since the checks below are the same lines for all
        // of them.
        SCOPED_TRACE(c.label);
        ScratchDir dir;
        dir.Write("in.plt", "IN;PU0,0;PD400,0;PU;");
        c.prepare(dir);
        // Taken before the run, so the comparison at the end finds an output or a temporary file
        // whatever its name.
        const std::vector<std::string> before = dir.Entries();
        // The table is const, so the placeholder is replaced in a copy.
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a == "IN") a = "in.plt";
        const RunResult run = RunPlotImport(args, dir.Path());
        EXPECT_EQ(run.status, c.status) << run.err;
        // Only a part has to match: some cases give the whole line, others just the words that
        // tell them apart.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        if (c.status == 2) {
            // One line saying what is wrong, then the one-line hint.
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        }
        EXPECT_EQ(dir.Entries(), before) << "a failed run must leave no file";
    }
}

TEST(PlotImportErrors, AnUnreadablePlotFileFailsWithTheImportMessage) {
    ScratchDir dir;
    const std::string in = dir.Write("locked.plt", "IN;PU0,0;PD400,0;PU;");
    chmod(in.c_str(), 0);
    // Root may read a file whatever its mode, so the missing permission would not make the import
    // fail.
    if (access(in.c_str(), R_OK) == 0) GTEST_SKIP() << "running with the right to read any file (root)";
    const RunResult run = RunPlotImport({"locked.plt", "-o", "out.svg"}, dir.Path());
    EXPECT_EQ(run.status, 1);
    // The text is the same as for a plot file that does not exist.
    EXPECT_EQ(run.err, std::string("plotimport: locked.plt: ") + kUnreadable + "\n");
}

TEST(PlotImportErrors, TheMessageComesInTheHostLanguageAsUtf8) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US", "Unable to read the plot file correctly."},
        {"fr_FR", "Impossible de lire le fichier d'impression correctement."},
        {"de_DE", "Die Plot-Datei kann nicht ordnungsgemäß gelesen werden."},
        {"it_IT", "Impossibile leggere correttamente il file del tracciato."},
        {"es_ES", "Imposible leer correctamente el archivo de ploteo."},
        {"ru_RU", "Не удаётся правильно прочитать файл построения."},
        {"ja_JP", "プロットファイルを正常に読み込めませんでした。"},
    };
    ScratchDir dir;
    // No run finds missing.plt or writes anything, so one directory serves every language.
    for (const auto& [locale, message] : cases) {
        SCOPED_TRACE(locale);
        const RunResult run = RunPlotImport({"--lang", locale, "missing.plt"}, dir.Path());
        EXPECT_EQ(run.status, 1);
        // Only the message is translated; the program name, the file name and the line end stay as
        // they are. The comparison is byte by byte, so this source has to be kept in UTF-8.
        EXPECT_EQ(run.err, std::string("plotimport: missing.plt: ") + message + "\n");
    }
}

TEST(PlotImportErrors, HelpIsNoError) {
    ScratchDir dir;
    // Help that was asked for goes to standard output with status 0, unlike the hint after a
    // mistake.
    const RunResult run = RunPlotImport({"--help"}, dir.Path());
    EXPECT_EQ(run.status, 0);
    for (const char* option : {"--output", "--step", "--lang", "--stats", "INPUT", "Exit status"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tooltest

namespace tooltest {
namespace {

TEST(PlotImportErrors, PlotterSettingsRefuseMalformedValues) {
    // Names are matched by exact case, so HPGL and Inkscape are refused. A size needs two plain
    // positive numbers around one x: 297x, x210 and 297x210x5 all fail. A message that begins with
    // a newline stands for the usage hint alone, where the wording of the line before it is left
    // open.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--dialect", "HPGL"}, "--dialect: 'HPGL' is none of auto, hpgl, gpgl"},
        {{"--dialect", ""}, "--dialect: '' is none of"},
        {{"--dialect", "hpgl2"}, "--dialect: 'hpgl2' is none of"},
        {{"--media", "0x210"}, "--media: '0x210' is neither"},
        {{"--media", "297x-210"}, "--media: '297x-210' is neither"},
        {{"--media", "297x"}, "--media: '297x' is neither"},
        {{"--media", "x210"}, "--media: 'x210' is neither"},
        {{"--media", "297"}, "--media: '297' is neither"},
        {{"--media", "infxinf"}, "--media: 'infxinf' is neither"},
        {{"--media", "nanx210"}, "--media: 'nanx210' is neither"},
        {{"--media", "1e999x210"}, "--media: '1e999x210' is neither"},
        {{"--media", "297mmx210mm"}, "--media: '297mmx210mm' is neither"},
        {{"--media", "297x210x5"}, "--media: '297x210x5' is neither"},
        {{"--media", "a5"}, "--media: 'a5' is neither"},
        {{"--media", "a4-sideways"}, "--media: 'a4-sideways' is neither"},
        {{"--media", ""}, "--media: '' is neither"},
        {{"--media"}, "\nusage: plotimport "},
        {{"--initialise=maybe"}, "\nusage: plotimport "},
        {{"--svg-flavour", "Inkscape"}, "--svg-flavour: 'Inkscape' is neither plain nor inkscape"},
        {{"--svg-flavour", ""}, "--svg-flavour: '' is neither plain nor inkscape"},
        {{"--svg-flavour=svg"}, "--svg-flavour: 'svg' is neither plain nor inkscape"},
    };
    for (const auto& [options, message] : cases) {
        SCOPED_TRACE(options.back());
        ScratchDir dir;
        dir.Write("in.plt", "IN;PU0,0;PD400,0;PU;");
        // Input and output are both good, so only the added option can be at fault. It goes last
        // so that a bare --media really ends the command line without a value.
        std::vector<std::string> args = {"in.plt", "-o", "out.svg"};
        args.insert(args.end(), options.begin(), options.end());
        const RunResult run = RunPlotImport(args, dir.Path());
        EXPECT_EQ(run.status, 2);
        // For example, "--media: 'x210' is neither" is looked for with "plotimport: " before it,
        // while a hint is looked for as it stands. The message must not be empty, or front would
        // be undefined.
        const std::string expected = message.front() == '\n' ? message : "plotimport: " + message;
        EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in.plt"});
    }
}

TEST(PlotImportErrors, AnOutputThatWouldReplaceItsInputIsRefused) {
    // Four ways to reach the input: the default output name, the same name, another spelling of
    // the path and a symbolic link. Comparing the path texts alone would miss the last two.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"in.svg"}, {"in.svg", "-o", "in.svg"}, {"in.svg", "-o", "./in.svg"},
          {"in.svg", "-o", "link.svg"}}) {
        SCOPED_TRACE(args.back());
        ScratchDir dir;
        dir.Write("in.svg", "IN;PU0,0;PD400,0;PU;");
        // The target is relative to the folder that holds the link, so it means the in.svg just
        // written.
        ASSERT_EQ(symlink("in.svg", dir.File("link.svg").c_str()), 0);
        const RunResult run = RunPlotImport(args, dir.Path());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.rfind("plotimport: in.svg: the output would replace it; name another with -o\n", 0), 0u)
            << run.err;
        // The plot text must still be there, which shows that the refusal came before the output
        // was opened for writing.
        EXPECT_EQ(ReadFile(dir.File("in.svg")), "IN;PU0,0;PD400,0;PU;");
    }
}

TEST(PlotImportErrors, HelpListsEveryOption) {
    ScratchDir dir;
    const RunResult run = RunPlotImport({"--help"}, dir.Path());
    EXPECT_EQ(run.status, 0);
    // Each piece may stand anywhere in the help text, so its layout can change freely, but an
    // option or a listed value that disappears fails here.
    for (const char* option : {"--dialect", "auto|hpgl|gpgl", "--media", "a4", "letter", "--initialise",
                               "--pen-layers", "--quiet", "--output-dir", "--jobs", "standard input"})
        EXPECT_NE(run.out.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace tooltest
