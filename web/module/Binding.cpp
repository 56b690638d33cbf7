// The browser module's interface: one import of a plot file (a file of the module's in-memory file system,
// which the caller fills with the bytes it was given) run through plotimport's import session, with the
// results kept in the module's memory until the next import or release: the SVG and on request the JSON that
// plotimport writes, the figures, the ends of every path for the cut replay, the command's message and the
// import report. Plain C functions, so that the JavaScript side needs no generated glue that evaluates code.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <vk/VkGi.h>

#include "Drawing.h"
#include "ImportSession.h"
#include "JsonWriter.h"
#include "LinkedModule.h"
#include "Report.h"
#include "ReportJson.h"
#include "Stats.h"
#include "SvgWriter.h"
#include "plugin/Localisation.h"

namespace {

enum Text : int { kSvg = 0, kJson = 1, kStats = 2, kMessage = 3, kReport = 4, kTextCount };

struct Result {
    std::string text[kTextCount];
    std::vector<double> ends;  // per path: first point x, y, last point x, y (host points, y up)
    std::optional<plotimport::VifSnapshot> document;
    std::optional<VKIMPORTREPORT> report;
};

Result gResult;

// What a std::FILE* writer produced, collected in memory.
template <class Write>
bool WriteToString(std::string& into, Write write) {
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* f = open_memstream(&data, &size);
    if (f == nullptr) return false;
    const bool ok = write(f);
    const bool closed = std::fclose(f) == 0;
    if (ok && closed && data != nullptr) into.assign(data, size);
    std::free(data);
    return ok && closed;
}

// The number (1 to 6) of the import command's message, found among its texts in every language; 0 for a
// message that is not one of them (one of the host's own).
int MessageNumber(const std::string& alert) {
    if (alert.empty()) return 0;
    for (int language = 0; language < vkplugin::kLanguageCount; ++language)
        for (int n = 1; n <= 6; ++n) {
            const auto id = static_cast<vkplugin::TextId>(static_cast<int>(vkplugin::TextId::kMessage1) + n - 1);
            if (alert == vkplugin::Text(id, language)) return n;
        }
    return 0;
}

// The figures of every layer, and the text plotimport --stats prints.
std::string StatsJson(const std::vector<plotimport::LayerStats>& stats, const std::optional<VKIMPORTREPORT>& report) {
    using json = nlohmann::ordered_json;
    json layers = json::array();
    for (const plotimport::LayerStats& s : stats) {
        json bounds = nullptr;
        if (s.bounds)
            bounds = {{"left", s.bounds->left}, {"bottom", s.bounds->bottom}, {"right", s.bounds->right},
                      {"top", s.bounds->top}};
        layers.push_back({{"name", s.name},
                          {"paths", s.paths},
                          {"points", s.points},
                          {"bounds", std::move(bounds)},
                          {"cutLength", s.cutLength}});
    }
    std::string text = plotimport::FormatStats(stats);
    if (report) text += plotimport::FormatReportStats(*report);
    const json root = {{"layers", std::move(layers)}, {"text", std::move(text)}};
    return root.dump(-1, ' ', false, json::error_handler_t::replace);
}

void PathEnds(const plotimport::Drawing& drawing, std::vector<double>& ends) {
    ends.clear();
    ends.reserve(drawing.PathCount() * 4);
    plotimport::DrawnPath path;
    for (std::size_t i = 0; i < drawing.PathCount(); ++i) {
        drawing.FillPath(i, path);
        if (path.anchors.empty()) {
            ends.insert(ends.end(), 4, 0.0);
            continue;
        }
        const plotimport::Point first = path.anchors.front().p;
        const plotimport::Point last = path.closed ? first : path.anchors.back().p;
        ends.insert(ends.end(), {first.x, first.y, last.x, last.y});
    }
}

void Release() {
    gResult = Result();
    // The store keeps every document an import made; a new import starts from an empty store, as the
    // command-line program does in a new process, so that its document has the same number.
    VkGiDeleteAllDocuments();
}

std::optional<std::string> Given(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    return std::string(text);
}

}  // namespace

extern "C" {

// Imports the file at `input`. Settings not given: an empty dialect, no media unless both sides are above 0,
// 0 for the booleans. Returns 0, or the number of the command's message (1 to 6), or 7 when the import
// succeeded but its output could not be made, or 8 for a failure of the host itself; the message then
// explains.
EMSCRIPTEN_KEEPALIVE int vkimport_run(const char* input, double stepSize, const char* locale, const char* dialect,
                                      double mediaWidth, double mediaHeight, int initialise, int penLayers) {
    Release();
    plotimport::ImportRequest request;
    request.input = input != nullptr ? input : "";
    request.stepSize = stepSize;
    if (locale != nullptr && *locale != '\0') request.locale = locale;
    request.wantDocument = true;
    request.settings.dialect = Given(dialect);
    if (mediaWidth > 0 && mediaHeight > 0) request.settings.media = plotimport::MediaSize{mediaWidth, mediaHeight};
    request.settings.initialise = initialise != 0;
    request.settings.penLayers = penLayers != 0;

    const vkweb::LinkedModule module;
    int status = 0;
    {
        plotimport::ImportSession session(module);
        plotimport::ImportOutcome outcome = session.Run(request);
        // The document is read back and drawn into the host's; the store's copy is no longer needed.
        VkGiDeleteAllDocuments();
        gResult.text[kReport] = vkweb::ReportJson(outcome.report);
        gResult.report = outcome.report;
        if (!outcome.ok) {
            gResult.text[kMessage] = outcome.message;
            const int number = MessageNumber(outcome.alert);
            return number != 0 ? number : 8;
        }
        if (!WriteToString(gResult.text[kSvg],
                           [&](std::FILE* f) { return plotimport::WriteSvg(session.HostArt(), f); })) {
            gResult.text[kMessage] = "the SVG could not be made";
            status = 7;
        }
        PathEnds(session.HostArt(), gResult.ends);
        gResult.text[kStats] = StatsJson(plotimport::ComputeStats(outcome.document), outcome.report);
        gResult.document = std::move(outcome.document);
    }
    return status;
}

// Writes the JSON of the last successful import; 0, or 7 when there is none or it could not be made.
EMSCRIPTEN_KEEPALIVE int vkimport_write_json() {
    if (!gResult.document) return 7;
    const VKIMPORTREPORT* report = gResult.report ? &*gResult.report : nullptr;
    const bool written = WriteToString(gResult.text[kJson], [&](std::FILE* f) {
        return plotimport::WriteJson(*gResult.document, report, f);
    });
    return written ? 0 : 7;
}

// One of the texts (0 SVG, 1 JSON, 2 figures, 3 message, 4 import report) as UTF-8 bytes and their number.
EMSCRIPTEN_KEEPALIVE const char* vkimport_text(int which) {
    return which >= 0 && which < kTextCount ? gResult.text[which].data() : nullptr;
}
EMSCRIPTEN_KEEPALIVE std::size_t vkimport_text_size(int which) {
    return which >= 0 && which < kTextCount ? gResult.text[which].size() : 0;
}

// The path ends: four numbers a path, in drawing order.
EMSCRIPTEN_KEEPALIVE const double* vkimport_path_ends() { return gResult.ends.data(); }
EMSCRIPTEN_KEEPALIVE std::size_t vkimport_path_count() { return gResult.ends.size() / 4; }

// Frees one of the texts once the caller has its copy.
EMSCRIPTEN_KEEPALIVE void vkimport_drop_text(int which) {
    if (which >= 0 && which < kTextCount) std::string().swap(gResult.text[which]);
}

EMSCRIPTEN_KEEPALIVE void vkimport_release() { Release(); }

}  // extern "C"
