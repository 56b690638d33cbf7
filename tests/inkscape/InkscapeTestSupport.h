// What the Inkscape tests share: a private home and Inkscape profile with the extensions installed the way a
// user installs them, running programs with a time limit, and reading an SVG's paths in millimetres.
#ifndef VK_TESTS_INKSCAPE_INKSCAPETESTSUPPORT_H
#define VK_TESTS_INKSCAPE_INKSCAPETESTSUPPORT_H

#include <string>
#include <vector>

#include "TestFiles.h"

namespace inkscapetest {

// The inkscape program on PATH, or "" when there is none.
std::string FindInkscape();

// A fresh directory under the build tree holding a home folder and an Inkscape profile, removed with
// everything in it at the end. While it lives, HOME, the XDG folders and INKSCAPE_PROFILE_DIR point into it
// and there is no display, so Inkscape runs headless and writes nothing outside it.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Profile() const { return path_ + "/profile"; }
    std::string Write(const std::string& name, const std::string& contents) const;
    std::string Copy(const std::string& from, const std::string& name) const;
    // Inkscape's preferences file with these attributes on its "extensions" group, e.g.
    // {"vk.plotimport.input.plt.step", "0.01"}.
    void WritePreferences(const std::vector<std::pair<std::string, std::string>>& extensionValues) const;

private:
    std::string path_;
};

struct RunResult {
    int status = -1;  // the exit status; -1 when the program did not exit normally or ran out of time
    std::string out, err;
};
// Runs argv[0] (a path, or a name looked up on PATH) with its output in two files, killed after
// `timeoutSeconds`.
RunResult RunProgram(const std::vector<std::string>& argv, const std::string& workingDir, int timeoutSeconds = 120);

using vktest::ReadFile;
bool FileExists(const std::string& path);

// An SVG read back with a small scan: every <path>, its points (anchors and control points, in order) taken
// through the transforms of its ancestors and itself and the page's viewBox into millimetres on the page
// (y down), and the letters of its path commands.
struct Point {
    double x, y;
};
struct PagePath {
    std::vector<Point> points;
    std::string commands;
};
struct PageSvg {
    bool ok = false;
    std::string why;  // when not ok
    double widthMm = 0, heightMm = 0;
    std::vector<PagePath> paths;
    std::vector<std::string> layerLabels;  // inkscape:label of each inkscape:groupmode="layer" group
};
PageSvg ReadPageSvg(const std::string& text);

// The bounds of every point of the drawing: minimum x, minimum y, maximum x, maximum y.
struct Box {
    double left, top, right, bottom;
};
Box Bounds(const PageSvg& svg);

}  // namespace inkscapetest

#endif
