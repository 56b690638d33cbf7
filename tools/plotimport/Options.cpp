// Command-line parsing for plotimport. CLI11 does the option grammar; the values are checked here so that
// every mistake ends in the same one-line message and usage hint.
#include "Options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sys/stat.h>

namespace plotimport {

namespace {

// The host locale names the import command knows a language for.
constexpr std::array<const char*, 7> kLocales = {"en_US", "fr_FR", "de_DE", "it_IT", "es_ES", "ru_RU", "ja_JP"};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const char* UsageHint() {
    return "usage: plotimport [-o FILE.svg|FILE.json|-] [--step MM] [--lang LOCALE] [--stats] INPUT "
           "(plotimport --help for more)";
}

std::optional<double> ParseStepSize(const std::string& text) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes no sign or space, and "inf"/"nan" are refused by the finiteness test below.
    const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
    if (error != std::errc() || end != last || !std::isfinite(value) || !(value > 0)) return std::nullopt;
    return value;
}

OutputFormat FormatForPath(const std::string& path) {
    return EndsWith(Lower(path), ".json") ? OutputFormat::kJson : OutputFormat::kSvg;
}

std::string DefaultOutputPath(const std::string& input) {
    const std::size_t slash = input.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = input.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (dot == std::string::npos || dot <= nameStart) return input + ".svg";
    return input.substr(0, dot) + ".svg";
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
    ParsedCommandLine parsed;
    Options& o = parsed.options;
    std::string step;
    std::string output;

    CLI::App app{"Imports a cutting-plotter file (HP-GL or GP-GL) and writes it as SVG or as the imported vector "
                 "document in JSON.",
                 "plotimport"};
    app.add_option("-o,--output", output,
                   "where to write; the format follows the extension: .svg (default) or .json (the imported "
                   "document: layers, paths, components and their points, in millimetres); - writes SVG to "
                   "standard output. Default: INPUT with the extension .svg")
        ->type_name("FILE");
    app.add_option("--step", step, "millimetres per plotter unit; default 0.025")->type_name("MM");
    app.add_option("--lang", o.locale,
                   "the host's locale name (en_US, fr_FR, de_DE, it_IT, es_ES, ru_RU, ja_JP); default en_US")
        ->type_name("LOCALE");
    app.add_flag("--stats", o.stats,
                 "after the import, print per layer the paths, points, bounds and cut length in millimetres");
    app.add_option("INPUT", o.input, "the plot file")->required()->type_name("");
    app.footer("Exit status: 0 imported; 1 the import failed (its message on standard error); 2 usage error.");

    try {
        app.parse(argc, const_cast<char**>(argv));
    } catch (const CLI::CallForHelp&) {
        parsed.action = ParsedCommandLine::Action::kHelp;
        parsed.text = app.help();
        return parsed;
    } catch (const CLI::ParseError& e) {
        parsed.action = ParsedCommandLine::Action::kUsageError;
        parsed.text = e.what();
        return parsed;
    }

    auto refuse = [&parsed](std::string why) {
        parsed.action = ParsedCommandLine::Action::kUsageError;
        parsed.text = std::move(why);
        return parsed;
    };
    if (!step.empty() || app.count("--step") != 0) {
        const auto value = ParseStepSize(step);
        if (!value) return refuse("--step: '" + step + "' is not a positive number of millimetres");
        o.stepSize = *value;
    }
    if (std::find_if(kLocales.begin(), kLocales.end(), [&](const char* l) { return o.locale == l; }) ==
        kLocales.end())
        return refuse("--lang: '" + o.locale + "' is none of en_US, fr_FR, de_DE, it_IT, es_ES, ru_RU, ja_JP");
    struct stat info {};
    if (stat(o.input.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return refuse(o.input + ": is a directory, not a plot file");
    o.output = output.empty() ? DefaultOutputPath(o.input) : output;
    o.format = o.output == "-" ? OutputFormat::kSvg : FormatForPath(o.output);
    return parsed;
}

}  // namespace plotimport
