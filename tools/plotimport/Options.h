// The command line of plotimport: what to import, where to, and how.
#ifndef PLOTIMPORT_OPTIONS_H
#define PLOTIMPORT_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

#include "SvgWriter.h"

namespace plotimport {

enum class OutputFormat { kSvg, kJson };

// The media loaded in the plotter, in millimetres.
struct MediaSize {
    double width = 0;
    double height = 0;
};

// What a plotter's panel sets before a file arrives; each one unset leaves the import as the firmware has it.
struct PlotterSettings {
    std::optional<std::string> dialect;  // "auto", "hpgl" or "gpgl"
    std::optional<MediaSize> media;
    bool initialise = false;             // run IN before the first byte
    bool penLayers = false;              // one layer per pen
};

struct Options {
    std::vector<std::string> inputs;  // "-" is standard input
    std::string input;                // the first of them; the only one unless batch is set
    std::string output;               // "-" writes to standard output; empty in batch mode
    std::string outputDir;            // where the outputs go instead of beside their inputs
    OutputFormat format = OutputFormat::kSvg;
    SvgFlavour svgFlavour = SvgFlavour::kPlain;
    double stepSize = 0.025;          // millimetres per plotter unit
    std::string locale = "en_US";
    bool stats = false;
    bool quiet = false;               // no warnings
    bool oneLineErrors = false;       // a failure in one line: its reason joined to it, no usage hint
    PlotterSettings settings;
    bool batch = false;               // several inputs, each to its own output
    unsigned jobs = 1;                // processes at once in batch mode
};

// What parsing the command line asks the program to do.
struct ParsedCommandLine {
    enum class Action { kRun, kHelp, kVersion, kUsageError } action = Action::kRun;
    Options options;
    std::string text;  // the help or version text, or the error (one line, without the usage hint)
};

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// The one-line hint printed after every usage error.
const char* UsageHint();

// A step size is a positive, finite number of millimetres written as a plain decimal number.
std::optional<double> ParseStepSize(const std::string& text);

// WIDTHxHEIGHT in millimetres (each a positive, finite plain number), or a sheet name: a4, a3, a2, a1, a0 or
// letter, landscape unless followed by "-portrait" (any case).
std::optional<MediaSize> ParseMediaSize(const std::string& text);

// The format the output path asks for: .json (any case) is JSON, everything else SVG.
OutputFormat FormatForPath(const std::string& path);

// Where the output goes without -o: beside the input, its extension replaced by .svg.
std::string DefaultOutputPath(const std::string& input);

// Where the output of `input` goes in batch mode: beside it, or in `outputDir` when that is not empty.
std::string BatchOutputPath(const std::string& input, const std::string& outputDir);

}  // namespace plotimport

#endif
