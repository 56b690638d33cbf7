// The fixture of the Inkscape tests: Inkscape found (or the test skipped), a sandbox with the extensions
// installed for its user, a stand-in for plotimport that records how it was run, opening a file in Inkscape,
// plotimport's own SVG of a file, and the comparisons of two drawings.
#ifndef VK_TESTS_INKSCAPE_INKSCAPEFIXTURE_H
#define VK_TESTS_INKSCAPE_INKSCAPEFIXTURE_H

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "InkscapeTestSupport.h"

namespace inkscapetest {

inline const std::string kSamples = std::string(VK_SOURCE_DIR) + "/samples/";

// What the extensions pass plotimport before the file: every parameter as an option NAME=VALUE.
struct Settings {
    std::string step = "0.025", dialect = "auto", media = "none", initialise = "false", penLayers = "false";
};
inline std::vector<std::string> ExtensionOptions(const Settings& s) {
    return {"--step=" + s.step,           "--dialect=" + s.dialect,  "--media=" + s.media,
            "--initialise=" + s.initialise, "--pen-layers=" + s.penLayers, "--quiet=true",
            "--one-line-errors=true",     "--svg-flavour=inkscape",  "--output=-"};
}

class InkscapeImport : public ::testing::Test {
protected:
    void SetUp() override {
        Prepare();
        if (!IsSkipped()) Install(PLOTIMPORT_PROGRAM);
    }

    // Inkscape, or the test skipped; a fresh sandbox.
    void Prepare() {
        inkscape_ = FindInkscape();
        if (inkscape_.empty()) GTEST_SKIP() << "Inkscape is not installed (apt-get install inkscape): not tested";
        box_ = std::make_unique<Sandbox>();
    }

    // The per-user install, the way the README gives it, with this plotimport written in.
    void Install(const std::string& plotimport) {
        const RunResult r = RunProgram({std::string(VK_INKSCAPE_DIR) + "/plotimport-inkscape-install", "--plotimport",
                                        plotimport, "--profile", box_->Profile()},
                                       box_->Path());
        ASSERT_EQ(r.status, 0) << r.err;
    }

    // Writes a stand-in for plotimport at `path` that runs `real` and keeps its arguments, standard output
    // and standard error in spy.args, spy.out and spy.err.
    void WriteSpy(const std::string& path, const std::string& real) {
        const std::string dir = box_->Path();
        std::ofstream(path) << "#!/bin/sh\n"
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >'" + dir + "/spy.args'\n"
                               "'" + real + "' \"$@\" >'" + dir + "/spy.out' 2>'" + dir + "/spy.err'\n"
                               "status=$?\n"
                               "cat '" + dir + "/spy.out'\n"
                               "cat '" + dir + "/spy.err' >&2\n"
                               "exit $status\n";
        chmod(path.c_str(), 0755);
    }

    // The per-user install of a stand-in that runs the built plotimport.
    void InstallSpy() {
        WriteSpy(box_->File("spy.sh"), PLOTIMPORT_PROGRAM);
        Install(box_->File("spy.sh"));
    }

    // Opens `file` in Inkscape and saves it as plain SVG; the saved text, "" when Inkscape saved nothing.
    std::string OpenAndExport(const std::string& file, RunResult* run = nullptr) {
        const std::string out = box_->File("exported.svg");
        unlink(out.c_str());
        const RunResult r = RunProgram({inkscape_, file, "--export-plain-svg", "--export-filename=" + out}, box_->Path());
        if (run != nullptr) *run = r;
        return FileExists(out) ? ReadFile(out) : "";
    }

    // plotimport's own SVG of `file`, run as the extension runs it.
    std::string PlotImportSvg(const std::string& file, const Settings& settings = {}) {
        std::vector<std::string> argv{PLOTIMPORT_PROGRAM};
        for (const std::string& o : ExtensionOptions(settings)) argv.push_back(o);
        argv.push_back(file);
        const RunResult r = RunProgram(argv, box_->Path());
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }

    std::string inkscape_;
    std::unique_ptr<Sandbox> box_;
};

// Every path of `actual` has the commands and the points (in millimetres on the page) of `expected`.
inline void ExpectSameDrawing(const PageSvg& actual, const PageSvg& expected) {
    ASSERT_TRUE(actual.ok) << actual.why;
    ASSERT_TRUE(expected.ok) << expected.why;
    EXPECT_NEAR(actual.widthMm, expected.widthMm, 1e-3);
    EXPECT_NEAR(actual.heightMm, expected.heightMm, 1e-3);
    ASSERT_EQ(actual.paths.size(), expected.paths.size());
    for (std::size_t i = 0; i < actual.paths.size(); ++i) {
        SCOPED_TRACE("path " + std::to_string(i));
        EXPECT_EQ(actual.paths[i].commands, expected.paths[i].commands);
        ASSERT_EQ(actual.paths[i].points.size(), expected.paths[i].points.size());
        for (std::size_t k = 0; k < actual.paths[i].points.size(); ++k) {
            EXPECT_NEAR(actual.paths[i].points[k].x, expected.paths[i].points[k].x, 1e-3) << "point " << k;
            EXPECT_NEAR(actual.paths[i].points[k].y, expected.paths[i].points[k].y, 1e-3) << "point " << k;
        }
    }
}

// The same paths and points as `expected` wherever each drawing lies on its page: plotimport's default SVG
// has a page in points with other margins.
inline void ExpectSameShape(const PageSvg& actual, const PageSvg& expected) {
    ASSERT_TRUE(actual.ok) << actual.why;
    ASSERT_TRUE(expected.ok) << expected.why;
    const Box a = Bounds(actual), e = Bounds(expected);
    ASSERT_EQ(actual.paths.size(), expected.paths.size());
    for (std::size_t i = 0; i < actual.paths.size(); ++i) {
        SCOPED_TRACE("path " + std::to_string(i));
        EXPECT_EQ(actual.paths[i].commands, expected.paths[i].commands);
        ASSERT_EQ(actual.paths[i].points.size(), expected.paths[i].points.size());
        for (std::size_t k = 0; k < actual.paths[i].points.size(); ++k) {
            const Point p = actual.paths[i].points[k], q = expected.paths[i].points[k];
            EXPECT_NEAR(p.x - a.left, q.x - e.left, 2e-3) << "point " << k;
            EXPECT_NEAR(p.y - a.top, q.y - e.top, 2e-3) << "point " << k;
        }
    }
}

}  // namespace inkscapetest

#endif
