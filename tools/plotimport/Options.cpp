// Command-line parsing for plotimport. CLI11 does the option grammar; the values are checked here so that
// every mistake ends in the same one-line message and usage hint.
#include "Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sched.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace plotimport {

namespace {

// The host locale names the import command knows a language for.
constexpr std::array<const char*, 7> kLocales = {"en_US", "fr_FR", "de_DE", "it_IT", "es_ES", "ru_RU", "ja_JP"};

// The cast to unsigned char matters: tolower is undefined for negative values, which plain char
// can hold for bytes above 127. Option values and file extensions are compared through this so
// that case does not count.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The size test has to come first, since the subtraction would wrap around for a tail longer than
// s. An empty tail matches everything.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The sides are stored by length, not as width and height; ParseMediaSize decides which one
// becomes the width.
struct Sheet {
    const char* name;
    double longSide, shortSide;  // millimetres
};
// Names must be lower case, because ParseMediaSize compares them with lowered text. A new sheet
// also belongs in the --media help and its error message, which spell the list out.
constexpr std::array<Sheet, 6> kSheets = {{{"a4", 297, 210},
                                           {"a3", 420, 297},
                                           {"a2", 594, 420},
                                           {"a1", 841, 594},
                                           {"a0", 1189, 841},
                                           {"letter", 279.4, 215.9}}};

// The processors this process may run on; at least one.
unsigned AvailableProcessors() {
    // The affinity mask is asked first because it reflects limits set on this process, which the
    // count of online processors ignores. The call can fail, for instance when the kernel's mask
    // is larger than cpu_set_t; then sysconf answers, and its failure value of -1 ends as 1.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return static_cast<unsigned>(CPU_COUNT(&set));
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? static_cast<unsigned>(online) : 1u;
}

// Accepts plain decimal digits only. For an unsigned target from_chars takes no minus sign, empty
// text and overflow come back as errors, and the end test refuses leftovers such as the "x" in
// "4x". Zero is refused too, so a returned count is at least 1.
std::optional<unsigned> ParseJobs(const std::string& text) {
    unsigned value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || value == 0) return std::nullopt;
    return value;
}

// Compares device and inode rather than text, so different spellings, symbolic links and hard
// links to one file all match. If either path cannot be examined the answer is false, so an output
// that does not exist yet never counts as the input.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {}, second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* UsageHint() {
    return "usage: plotimport [-o FILE.svg|FILE.json|-] [--step MM] [--lang LOCALE] [--stats] INPUT, or "
           "plotimport [--output-dir DIR] [-j N] INPUT... (plotimport --help for more)";
}

// Also reads the two sides of a WIDTHxHEIGHT media size. The whole text must be one number:
// "0.025" and "2.5e-2" pass, while "0.025mm" stops at the "m" and is refused.
std::optional<double> ParseStepSize(const std::string& text) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no sign or space, and "inf"/"nan" are refused by the finiteness test below.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    // Zero and negative numbers fail the last test, and numbers too large or too small for a
    // double come back as an error.
    if (error != std::errc() || end != last || !std::isfinite(value) || !(value > 0)) return std::nullopt;
    return value;
}

// Tries the sheet names first, then WIDTHxHEIGHT. "A4-Portrait" is lowered, loses its 9-character
// suffix and matches "a4", giving 210 by 297; plain "a4" gives 297 by 210.
std::optional<MediaSize> ParseMediaSize(const std::string& text) {
    std::string name = Lower(text);
    bool portrait = false;
    if (EndsWith(name, "-portrait")) {
        portrait = true;
        name.erase(name.size() - 9);
    } else if (EndsWith(name, "-landscape")) {
        name.erase(name.size() - 10);
    }
    for (const Sheet& sheet : kSheets) {
        if (name != sheet.name) continue;
        if (portrait) return MediaSize{sheet.shortSide, sheet.longSide};
        return MediaSize{sheet.longSide, sheet.shortSide};
    }
    // The search runs on lowered text so that "300X200" works too; lowering keeps the length, so
    // the position also fits the original text. The split is at the first x, so "1x2x3" fails on
    // its height "2x3". An orientation suffix goes with sheet names only: in "300x200-portrait" it
    // stays in the height and is refused.
    const std::size_t x = Lower(text).find('x');
    if (x == std::string::npos) return std::nullopt;
    const auto width = ParseStepSize(text.substr(0, x));
    const auto height = ParseStepSize(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    return MediaSize{*width, *height};
}

// Any ending other than .json, in whatever case, means SVG, including no extension at all. The "-"
// for standard output is handled by the caller.
OutputFormat FormatForPath(const std::string& path) {
    return EndsWith(Lower(path), ".json") ? OutputFormat::kJson : OutputFormat::kSvg;
}

// The dot must lie after the first character of the file name. "plots/a.plt" becomes
// "plots/a.svg", but in "dir.v2/plot" the last dot belongs to the folder, so the result is
// "dir.v2/plot.svg"; ".plt" becomes ".plt.svg".
std::string DefaultOutputPath(const std::string& input) {
    const std::size_t slash = input.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = input.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot <= nameStart) return input + ".svg";
    return input.substr(0, dot) + ".svg";
}

// With a folder, only the file name of the input survives: "in/a.plt" and "out" give "out/a.svg".
// Inputs of the same name from different folders therefore meet at one path, which
// ParseCommandLine checks for.
std::string BatchOutputPath(const std::string& input, const std::string& outputDir) {
    const std::string beside = DefaultOutputPath(input);
    if (outputDir.empty()) return beside;
    const bool slashed = !outputDir.empty() && outputDir.back() == '/';
    return outputDir + (slashed ? "" : "/") + BaseName(beside);
}

namespace {

// Whether the command line asks for one-line errors, read before the grammar so that it also holds for a
// command line the grammar refuses.
bool AsksForOneLineErrors(int argc, const char* const* argv) {
    // Must match the flag registered in ParseCommandLine, since the two are read independently.
    constexpr const char kFlag[] = "--one-line-errors";
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // After "--" the remaining arguments are file names, even if one looks like the flag.
        if (a == "--") break;
        if (a == kFlag) asked = true;
        if (a.rfind(std::string(kFlag) + "=", 0) == 0) {
            // sizeof counts the terminating zero, which here stands in for the "=", so the cut
            // begins right at the value. A later occurrence overrides an earlier one.
            const std::string value = Lower(a.substr(sizeof kFlag));
            asked = value != "false" && value != "0" && value != "off" && value != "no";
        }
    }
    return asked;
}

}  // namespace

// Works in stages: the scan for one-line errors, the CLI11 grammar, the checks on single values,
// then the checks that need the input and output paths together. The first problem found ends it
// with kUsageError and the message in text.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    o.oneLineErrors = AsksForOneLineErrors(argc, argv);
    // These options are taken as text and converted after the parse, so that a bad value is
    // refused in this file's own words rather than CLI11's.
    std::string step;
    std::string output;
    std::string dialect;
    std::string media;
    std::string jobs;
    std::string flavour;

    CLI::App app{"Imports a cutting-plotter file (HP-GL or GP-GL) and writes it as SVG or as the imported vector "
                 "document in JSON.",
                 "plotimport"};
    app.add_option("-o,--output", output,
                   "where to write; the format follows the extension: .svg (default) or .json (the imported "
                   "document: layers, paths, components and their points, in millimetres); - writes SVG to "
                   "standard output. Default: INPUT with the extension .svg")
        ->type_name("FILE");
    app.add_option("--svg-flavour", flavour,
                   "plain (the default): coordinates in points with the flip to SVG's y axis on a group; inkscape: "
                   "millimetres with y flipped in the numbers, the document's units millimetres, the art in one "
                   "layer named as the import layer")
        ->type_name("plain|inkscape");
    app.add_option("--step", step, "millimetres per plotter unit; default 0.025")->type_name("MM");
    // Written straight into the options, so the initial value of o.locale stands when the option
    // is absent. It goes through the same check below and must itself be in kLocales.
    app.add_option("--lang", o.locale,
                   "the host's locale name (en_US, fr_FR, de_DE, it_IT, es_ES, ru_RU, ja_JP); default en_US")
        ->type_name("LOCALE");
    app.add_flag("--stats", o.stats,
                 "after the import, print per layer the paths, points, bounds and cut length in millimetres, "
                 "then what the import read and did not draw or limits it reached");
    app.add_option("--dialect", dialect,
                   "auto (default: detected from the first bytes), hpgl or gpgl, like the plotter's command mode")
        ->type_name("auto|hpgl|gpgl");
    app.add_option("--media", media,
                   "the media loaded, which sets the plotter's hard-clip area: WIDTHxHEIGHT in millimetres, or "
                   "a4, a3, a2, a1, a0, letter (landscape; add -portrait for portrait), or none (the default)")
        ->type_name("SIZE");
    app.add_flag("--initialise", o.settings.initialise,
                 "the plotter was initialised before the file arrived (IN runs before the first byte)");
    app.add_flag("--pen-layers", o.settings.penLayers, "one layer per pen (SP), named \"Pen N\"");
    app.add_flag("-q,--quiet", o.quiet,
                 "no warnings (about what the import read and did not draw, or limits it reached)");
    app.add_flag("--one-line-errors", o.oneLineErrors,
                 "report a failure in one line on standard error, with the reason nothing was drawn joined to it "
                 "and no usage hint after a usage error (for programs that show standard error as it is)");
    app.add_option("--output-dir", o.outputDir,
                   "write each output into DIR (made when missing) instead of beside its INPUT")
        ->type_name("DIR");
    app.add_option("-j,--jobs", jobs,
                   "with several INPUTs, convert N files at once; default the number of processors")
        ->type_name("N");
    app.add_option("INPUT", o.inputs,
                   "the plot file; - reads standard input. Several INPUTs convert each to its own SVG beside it "
                   "(or in --output-dir)")
        ->required()
        ->type_name("");
    app.set_version_flag("--version", std::string("plotimport ") + PLOTIMPORT_VERSION,
                         "print the program's version and exit");
    app.footer("Exit status: 0 imported; 1 the import failed (its message on standard error), or with several "
               "INPUTs, any of them failed; 2 usage error.");

    // CLI11 reports help and version requests as exceptions derived from ParseError, so their
    // handlers must come before the general one or both would end as usage errors.
    try {
        app.parse(argc, const_cast<char**>(argv));
    } catch (const CLI::CallForHelp&) {
        parsed.action = ParsedCommandLine::Action::kHelp;
        parsed.text = app.help();
        return parsed;
    } catch (const CLI::CallForVersion& e) {
        parsed.action = ParsedCommandLine::Action::kVersion;
        parsed.text = e.what();
        return parsed;
    } catch (const CLI::ParseError& e) {
        parsed.action = ParsedCommandLine::Action::kUsageError;
        parsed.text = e.what();
        return parsed;
    }

    // Captures parsed by reference and returns a copy of it, so a check can write "return
    // refuse(...)". Options already filled in stay in the result.
    auto refuse = [&parsed](std::string why) {
        parsed.action = ParsedCommandLine::Action::kUsageError;
        parsed.text = std::move(why);
        return parsed;
    };
    // The count catches an option given with an empty value, which is then refused instead of
    // passing as the default.
    if (!step.empty() || app.count("--step") != 0) {
        const auto value = ParseStepSize(step);
        if (!value) return refuse("--step: '" + step + "' is not a positive number of millimetres");
        o.stepSize = *value;
    }
    if (std::find_if(kLocales.begin(), kLocales.end(), [&](const char* l) { return o.locale == l; }) ==
        kLocales.end())
        return refuse("--lang: '" + o.locale + "' is none of en_US, fr_FR, de_DE, it_IT, es_ES, ru_RU, ja_JP");
    if (app.count("--svg-flavour") != 0) {
        if (flavour != "plain" && flavour != "inkscape")
            return refuse("--svg-flavour: '" + flavour + "' is neither plain nor inkscape");
        o.svgFlavour = flavour == "inkscape" ? SvgFlavour::kInkscape : SvgFlavour::kPlain;
    }
    if (app.count("--dialect") != 0) {
        if (dialect != "auto" && dialect != "hpgl" && dialect != "gpgl")
            return refuse("--dialect: '" + dialect + "' is none of auto, hpgl, gpgl");
        o.settings.dialect = dialect;
    }
    // "none" says what leaving the option out says; the Inkscape extensions always pass a value.
    if (app.count("--media") != 0 && Lower(media) != "none") {
        o.settings.media = ParseMediaSize(media);
        if (!o.settings.media)
            return refuse("--media: '" + media +
                          "' is neither WIDTHxHEIGHT in millimetres (positive numbers) nor a4, a3, a2, a1, a0, letter");
    }
    // The processor count is set first and replaced only when -j was given. The count looks up the
    // option, so it covers the short and the long spelling alike.
    o.jobs = AvailableProcessors();
    if (app.count("--jobs") != 0) {
        const auto value = ParseJobs(jobs);
        if (!value) return refuse("-j: '" + jobs + "' is not a positive whole number");
        o.jobs = *value;
    }
    // An empty outputDir means "not given" from here on and in BatchOutputPath, so an explicitly
    // empty one must be refused before that meaning applies.
    if (app.count("--output-dir") != 0 && o.outputDir.empty()) return refuse("--output-dir: the folder name is empty");
    if (!output.empty() && !o.outputDir.empty()) return refuse("-o and --output-dir exclude each other");
    // The option is required, so the parse has already failed if there is no input to take.
    o.input = o.inputs.front();

    o.batch = o.inputs.size() > 1;
    if (o.batch) {
        if (!output.empty()) return refuse("-o names one output; with several INPUTs use --output-dir");
        // Two inputs writing one output would overwrite each other's work.
        std::map<std::string, const std::string*> writers;
        // The map points into o.inputs, which must not change during the loop. With --output-dir
        // out, "a/p.plt" and "b/p.plt" both lead to "out/p.svg"; emplace keeps the first entry, so
        // the message can name both inputs.
        for (const std::string& input : o.inputs) {
            if (input == "-") return refuse("- (standard input) can only be the one INPUT");
            const std::string target = BatchOutputPath(input, o.outputDir);
            const auto [at, fresh] = writers.emplace(target, &input);
            if (!fresh) return refuse(*at->second + " and " + input + " would both write " + target);
            // Happens for an input that already ends in .svg, for example, whose default output is
            // its own path.
            if (SameFile(input, target)) return refuse(input + ": its output would replace it; use --output-dir");
        }
        // A batch leaves o.output and o.format at their initial values; the outputs checked above
        // come from BatchOutputPath and end in .svg.
        return parsed;
    }

    // Refuses only what is known to be a directory; a path that stat cannot examine passes this
    // check.
    struct stat info {};
    if (o.input != "-" && stat(o.input.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return refuse(o.input + ": is a directory, not a plot file");
    // Without this test the derived name would be "-.svg" inside the folder.
    if (o.input == "-" && !o.outputDir.empty())
        return refuse("--output-dir: standard input has no name to give its output; use -o");
    // An explicit -o comes first; otherwise standard input goes to standard output, and a file
    // gets its derived name.
    if (!output.empty())
        o.output = output;
    else if (o.input == "-")
        o.output = "-";
    else
        o.output = BatchOutputPath(o.input, o.outputDir);
    // The "-" is not a path, so either side being "-" skips the comparison. This covers an -o that
    // names the input through another spelling or a link.
    if (o.output != "-" && o.input != "-" && SameFile(o.input, o.output))
        return refuse(o.input + ": the output would replace it; name another with -o");
    // Needs the final o.output. Standard output always gets SVG, so JSON is reached only through
    // an -o name ending in .json.
    o.format = o.output == "-" ? OutputFormat::kSvg : FormatForPath(o.output);
    return parsed;
}

}  // namespace plotimport
