// What the plotimport tests share: a scratch directory, running the program, reading its SVG, and the
// reference import done in-process with the library, in millimetres and in host points.
#ifndef VK_TESTS_TOOLS_TOOLTESTSUPPORT_H
#define VK_TESTS_TOOLS_TOOLTESTSUPPORT_H

#include <string>
#include <vector>

#include <vk/Vk.h>

#include "TestFiles.h"

namespace tooltest {

// Millimetres per host point, the divisor of the import command.
constexpr double kMillimetresPerPoint = 0.35277829;
// The host coordinate of a model coordinate: the quotient rounded to single precision.
inline double HostCoordinate(double mm) { return static_cast<double>(static_cast<float>(mm / kMillimetresPerPoint)); }

// A fresh directory under the build tree, removed with everything in it at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Write(const std::string& name, const std::string& contents) const;
    std::vector<std::string> Entries() const;  // names, sorted, without . and ..

private:
    std::string path_;
};

using vktest::ReadFile;

struct RunResult {
    int status = -1;  // the exit status, or -1 when the program did not exit normally
    std::string out, err;
};
// Runs the built plotimport with these arguments in `workingDir` (the scratch directory by default).
RunResult RunPlotImport(const std::vector<std::string>& args, const std::string& workingDir);
// The same with `standardInput` written into a pipe that is the program's standard input.
RunResult RunPlotImportPiped(const std::vector<std::string>& args, const std::string& workingDir,
                             const std::string& standardInput);
std::string ProgramPath();

// Runs a command line through the shell; its exit status.
int RunShell(const std::string& command);

// The SVG as plotimport writes it, read back with a small scan of its elements and attributes.
struct SvgCommand {
    char op;                      // M, L, C or Z
    std::vector<double> numbers;  // its coordinates
};
struct SvgPath {
    std::vector<SvgCommand> commands;
    std::string fill, stroke, strokeWidth;
};
struct SvgDocument {
    std::string width, height;  // with their unit
    double viewBox[4] = {0, 0, 0, 0};
    std::string groupTransform;
    std::vector<SvgPath> paths;
};
// Fails the current test (and returns an empty document) when the text is not such an SVG.
SvgDocument ParseSvg(const std::string& text);

// The reference: the file imported in-process with the library, layer 0 of the new document.
struct RefPath {
    bool closed = false;
    unsigned char flags = 0;
    std::vector<std::vector<VKBEZIERPOINT>> bezier;  // per component, empty for other kinds
    std::vector<short> kinds;                        // art type of each component
};
struct RefDocument {
    unsigned long result = 0;
    std::string layerName;
    std::vector<RefPath> paths;
};
RefDocument ImportInProcess(const std::string& path, double stepSize);

// The plot files shipped in samples/.
std::vector<std::string> SamplePlotFiles();

}  // namespace tooltest

#endif
