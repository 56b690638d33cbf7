// Plot files opened in the real Inkscape, headless, through the extensions as a user installs them (the
// per-user script into a private profile): each suffix reaches plotimport rather than a stock importer, the
// drawing Inkscape exports is plotimport's, at true size, a step size saved in the preferences scales it,
// and a file that draws nothing fails to open with plotimport's message as the only thing it said.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "InkscapeFixture.h"

namespace inkscapetest {
namespace {

struct SuffixCase {
    const char* suffix;
    const char* sample;
    double width, height;  // the drawing's extent in millimetres
    bool curves;           // whether it has arcs, circles or curves
};

// Inkscape has no importer for .plt, .hpg and .gpgl, and its own .hpgl importer draws straight lines only
// (no arcs, circles or curves) and reads no GP-GL: curves in what Inkscape saved, and the very paths
// plotimport writes, show that the file went through plotimport.
TEST_F(InkscapeImport, EverySuffixOpensThroughPlotimportAtTrueSize) {
    const SuffixCase cases[] = {
        {"plt", "drawing.plt", 100, 75, true},
        {"hpg", "drawing.plt", 100, 75, true},
        {"hpgl", "drawing.plt", 100, 75, true},
        {"gpgl", "drawing-gpgl.plt", 100, 75, true},
        {"plt", "drawing-gpgl.plt", 100, 75, true},
        {"plt", "polyline-encoded.plt", 1000, 50, false},
    };
    for (const SuffixCase& c : cases) {
        SCOPED_TRACE(std::string(c.sample) + " as ." + c.suffix);
        const std::string file = box_->Copy(kSamples + c.sample, std::string("drawing.") + c.suffix);
        RunResult run;
        const std::string exported = OpenAndExport(file, &run);
        ASSERT_FALSE(exported.empty()) << "Inkscape did not open it: " << run.err;
        const PageSvg actual = ReadPageSvg(exported);
        ExpectSameDrawing(actual, ReadPageSvg(PlotImportSvg(file)));
        const RunResult plain = RunProgram({PLOTIMPORT_PROGRAM, file, "-o", "-"}, box_->Path());
        ExpectSameShape(actual, ReadPageSvg(plain.out));
        const Box b = Bounds(actual);
        // The host keeps coordinates in single precision (in points).
        EXPECT_NEAR(b.right - b.left, c.width, 1e-3 + c.width * 2e-6);
        EXPECT_NEAR(b.bottom - b.top, c.height, 1e-3 + c.height * 2e-6);
        std::string commands;
        for (const PagePath& p : actual.paths) commands += p.commands;
        EXPECT_EQ(commands.find('C') != std::string::npos, c.curves) << commands;
    }
}

// Saved as Inkscape SVG, the drawing is one layer of the document, named as plotimport names it, in a
// document whose units are millimetres.
TEST_F(InkscapeImport, OpensAsOneLayerInMillimetres) {
    const std::string file = box_->Copy(kSamples + std::string("drawing.plt"), "drawing.plt");
    const std::string saved = box_->File("saved.svg");
    const RunResult run = RunProgram({inkscape_, file, "--export-filename=" + saved}, box_->Path());
    ASSERT_TRUE(FileExists(saved)) << run.err;
    const std::string text = ReadFile(saved);
    const PageSvg inkscape = ReadPageSvg(text), own = ReadPageSvg(PlotImportSvg(file));
    ASSERT_TRUE(inkscape.ok) << inkscape.why;
    ASSERT_EQ(own.layerLabels.size(), 1u);
    EXPECT_EQ(inkscape.layerLabels, own.layerLabels);
    EXPECT_EQ(inkscape.paths.size(), own.paths.size());
    EXPECT_NE(text.find("inkscape:document-units=\"mm\""), std::string::npos);
    EXPECT_NEAR(inkscape.widthMm, own.widthMm, 1e-3);
}

// With one layer per pen saved, a job for two tools opens as a layer per pen inside the import's layer.
TEST_F(InkscapeImport, PenLayersSavedInThePreferencesOpenAsSubLayers) {
    const std::string file = box_->Write("pens.plt", "IN;SP1;PU0,0;PD400,0;SP2;PU0,100;PD400,100;SP1;PU0,200;PD400,200;PU;");
    box_->WritePreferences({{"vk.plotimport.input.plt.pen-layers", "true"}});
    const std::string saved = box_->File("saved.svg");
    const RunResult run = RunProgram({inkscape_, file, "--export-filename=" + saved}, box_->Path());
    ASSERT_TRUE(FileExists(saved)) << run.err;
    Settings pens;
    pens.penLayers = "true";
    const PageSvg own = ReadPageSvg(PlotImportSvg(file, pens));
    EXPECT_EQ(own.layerLabels.size(), 3u);
    EXPECT_EQ(ReadPageSvg(ReadFile(saved)).layerLabels, own.layerLabels);
}

struct StepCase {
    const char* key;    // the preference set
    const char* value;  // its value
    double scale;       // the drawing's size against the default step size
};

// Inkscape hands the extension the value saved under /extensions/<id>.step, any value and not only the
// four offered; each suffix has its own.
TEST_F(InkscapeImport, StepSizeSavedInThePreferencesScalesTheDrawing) {
    const std::string file = box_->Copy(kSamples + std::string("drawing.plt"), "drawing.plt");
    const Box standard = Bounds(ReadPageSvg(OpenAndExport(file)));
    const StepCase cases[] = {
        {"vk.plotimport.input.plt.step", "0.01", 0.4},
        {"vk.plotimport.input.plt.step", "0.1", 4},
        {"vk.plotimport.input.plt.step", "0.02", 0.8},
        {"vk.plotimport.input.hpg.step", "0.01", 1},
        {"vk.plotimport.input.plt.settings.step", "0.01", 1},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        box_->WritePreferences({{c.key, c.value}});
        const std::string exported = OpenAndExport(file);
        ASSERT_FALSE(exported.empty());
        const PageSvg actual = ReadPageSvg(exported);
        const Box b = Bounds(actual);
        EXPECT_NEAR(b.right - b.left, (standard.right - standard.left) * c.scale, 1e-3);
        EXPECT_NEAR(b.bottom - b.top, (standard.bottom - standard.top) * c.scale, 1e-3);
        Settings expected;
        if (std::string(c.key) == "vk.plotimport.input.plt.step") expected.step = c.value;
        ExpectSameDrawing(actual, ReadPageSvg(PlotImportSvg(file, expected)));
    }
}

// The command language saved for a suffix decides how its files are read: GP-GL reads the HP-GL sample's
// commands as other commands, and an HP-GL reading of the GP-GL sample draws nothing.
TEST_F(InkscapeImport, DialectSavedInThePreferencesReachesPlotimport) {
    const std::string hpgl = box_->Copy(kSamples + std::string("drawing.plt"), "drawing.plt");
    box_->WritePreferences({{"vk.plotimport.input.plt.dialect", "gpgl"}});
    const std::string exported = OpenAndExport(hpgl);
    ASSERT_FALSE(exported.empty());
    Settings gpgl;
    gpgl.dialect = "gpgl";
    const PageSvg expected = ReadPageSvg(PlotImportSvg(hpgl, gpgl));
    ExpectSameDrawing(ReadPageSvg(exported), expected);
    EXPECT_NE(expected.paths.size(), ReadPageSvg(PlotImportSvg(hpgl)).paths.size());

    const std::string gpglFile = box_->Copy(kSamples + std::string("drawing-gpgl.plt"), "drawing.gpgl");
    box_->WritePreferences({{"vk.plotimport.input.gpgl.dialect", "hpgl"}});
    EXPECT_EQ(OpenAndExport(gpglFile), "");
}

// The program sees exactly the options the extension declares, with the saved values, and the file's
// absolute path, and on a successful import says nothing on standard error (Inkscape would show any of it
// in a dialog).
TEST_F(InkscapeImport, ExtensionRunsPlotimportWithTheSavedSettingsAndSilently) {
    InstallSpy();
    struct Case {
        const char* suffix;
        std::vector<std::pair<std::string, std::string>> saved;
        Settings expected;
    };
    const Case cases[] = {
        {"plt", {}, {}},
        {"hpg", {{"vk.plotimport.input.hpg.step", "0.05"}, {"vk.plotimport.input.hpg.dialect", "hpgl"},
                 {"vk.plotimport.input.hpg.media", "a3-portrait"}, {"vk.plotimport.input.hpg.initialise", "true"}},
                 {"0.05", "hpgl", "a3-portrait", "true", "false"}},
        {"hpgl", {{"vk.plotimport.input.hpgl.media", "297x210"}, {"vk.plotimport.input.hpgl.pen-layers", "true"}},
                 {"0.025", "auto", "297x210", "false", "true"}},
        {"gpgl", {{"vk.plotimport.input.gpgl.step", "0.01"}, {"vk.plotimport.input.plt.step", "0.1"}},
                 {"0.01", "auto", "none", "false", "false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        box_->WritePreferences(c.saved);
        const std::string file = box_->Copy(kSamples + std::string("drawing.plt"), std::string("drawing.") + c.suffix);
        ASSERT_FALSE(OpenAndExport(file).empty());
        std::string expected;
        for (const std::string& o : ExtensionOptions(c.expected)) expected += o + "\n";
        expected += file + "\n";
        EXPECT_EQ(ReadFile(box_->File("spy.args")), expected);
        EXPECT_EQ(ReadFile(box_->File("spy.err")), "");
    }
}

struct FailureCase {
    const char* name;
    const char* contents;
    std::vector<std::pair<std::string, std::string>> saved;  // preferences
    const char* message;                                     // after "plotimport: FILE: "
};

// A file that draws nothing, or settings plotimport refuses: plotimport writes no SVG and one line on
// standard error, its message with the reason joined to it, which Inkscape shows to the user in a dialog;
// Inkscape then cannot open the file and saves nothing.
TEST_F(InkscapeImport, FailureIsOneLineAndNoDrawing) {
    InstallSpy();
    const FailureCase cases[] = {
        {"empty.plt", "", {}, "FILE: Unable to read the plot file correctly."},
        {"in-only.plt", "IN;", {},
         "FILE: Unable to read the plot file correctly. (read as HP-GL, it never draws with the pen down)"},
        {"pen-up-only.hpg", "IN;SP1;PU100,100;PU400,400;SP0;", {},
         "FILE: Unable to read the plot file correctly. (read as HP-GL, it never draws with the pen down)"},
        {"label-only.plt", "IN;SP1;PU100,100;LBhello\x03;SP0;", {},
         "FILE: Unable to read the plot file correctly. (it draws only with labels or fills, which are not drawn)"},
        {"cad.plt", "BP;PU;PA0,0;PD;PR400,0;PU;", {},
         "FILE: Unable to read the plot file correctly. (the file was read as GP-GL because it starts with `BP`, "
         "which is no HP-GL command; if it is HP-GL, use --dialect hpgl)"},
        {"odd-step.gpgl", "M0,0;D400,0;", {{"vk.plotimport.input.gpgl.step", "fine"}},
         "--step: 'fine' is not a positive number of millimetres"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        box_->WritePreferences(c.saved);
        const std::string file = box_->Write(c.name, c.contents);
        unlink(box_->File("spy.args").c_str());
        RunResult run;
        EXPECT_EQ(OpenAndExport(file, &run), "");
        EXPECT_TRUE(FileExists(box_->File("spy.args"))) << "plotimport did not run";
        EXPECT_EQ(ReadFile(box_->File("spy.out")), "");
        std::string message = c.message;
        if (message.rfind("FILE", 0) == 0) message.replace(0, 4, file);
        EXPECT_EQ(ReadFile(box_->File("spy.err")), "plotimport: " + message + "\n");
        EXPECT_NE(run.err.find("Failed to open"), std::string::npos) << run.err;
    }
}

// The settings types run only when chosen in File > Import: on their own they claim no file, so Inkscape
// never meets their dialog when it opens a file by its suffix (and a headless run never aborts on it).
TEST_F(InkscapeImport, SettingsTypesClaimNoFile) {
    for (const char* suffix : {"plt", "hpg", "hpgl", "gpgl"}) unlink((box_->Profile() + "/extensions/vk-plotimport-" + suffix + ".inx").c_str());
    InstallSpy();
    for (const char* suffix : {"plt", "hpg", "hpgl", "gpgl"}) unlink((box_->Profile() + "/extensions/vk-plotimport-" + suffix + ".inx").c_str());
    for (const char* suffix : {"plt", "hpg", "gpgl"}) {
        SCOPED_TRACE(suffix);
        const std::string file = box_->Copy(kSamples + std::string("drawing.plt"), std::string("drawing.") + suffix);
        RunResult run;
        EXPECT_EQ(OpenAndExport(file, &run), "");
        EXPECT_NE(run.status, 133) << "Inkscape tried to show a dialog";
        EXPECT_FALSE(FileExists(box_->File("spy.args")));
    }
}

}  // namespace
}  // namespace inkscapetest
