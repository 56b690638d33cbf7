// The command line of plotimport: what to import, where to, and how.
#ifndef PLOTIMPORT_OPTIONS_H
#define PLOTIMPORT_OPTIONS_H

#include <optional>
#include <string>

namespace plotimport {

enum class OutputFormat { kSvg, kJson };

struct Options {
    std::string input;
    std::string output;         // "-" writes to standard output
    OutputFormat format = OutputFormat::kSvg;
    double stepSize = 0.025;    // millimetres per plotter unit
    std::string locale = "en_US";
    bool stats = false;
};

// What parsing the command line asks the program to do.
struct ParsedCommandLine {
    enum class Action { kRun, kHelp, kUsageError } action = Action::kRun;
    Options options;
    std::string text;  // the help text, or the error (one line, without the usage hint)
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// The one-line hint printed after every usage error.
const char* UsageHint();

// A step size is a positive, finite number of millimetres written as a plain decimal number.
std::optional<double> ParseStepSize(const std::string& text);

// The format the output path asks for: .json (any case) is JSON, everything else SVG.
OutputFormat FormatForPath(const std::string& path);

// Where the output goes without -o: beside the input, its extension replaced by .svg.
std::string DefaultOutputPath(const std::string& input);

}  // namespace plotimport

#endif
