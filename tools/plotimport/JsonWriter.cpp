// JSON output built with nlohmann::json. Points are [x, y] arrays; rectangles name their sides, because the
// document's own record order (top, left, right, bottom) surprises readers.
#include "JsonWriter.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <string>

#include "Report.h"
#include "StreamWrite.h"

namespace plotimport {

namespace {

// Keys keep the order they are written in, so the file reads top-down like the document.
using json = nlohmann::ordered_json;

// The library writes a coordinate that is not finite as null, since JSON has no such number.
json Point(const VKPOINT& p) { return json::array({p.x, p.y}); }

// A missing colour becomes null rather than a missing key, so layers and paths have the same
// members throughout.
json Color(const std::optional<VifColor>& c) {
    if (!c) return nullptr;
    return {{"name", c->name},
            {"kind", c->kind},
            {"value", json::array({c->value[0], c->value[1], c->value[2], c->value[3]})}};
}

// `out` starts as null and turns into an object at the first assignment to a key, so a kind
// outside the three cases comes out as null.
json Component(const VifComponent& c) {
    json out;
    switch (c.kind) {
    case VifComponent::Kind::kBezier: {
        out["type"] = "bezier";
        // Made an array explicitly, so that a component without points prints [] and not null.
        json points = json::array();
        for (const VKBEZIERPOINT& p : c.bezier)
            points.push_back({{"anchor", Point(p.anchor)}, {"in", Point(p.inHandle)}, {"out", Point(p.outHandle)}});
        out["points"] = std::move(points);
        break;
    }
    case VifComponent::Kind::kArc: {
        out["type"] = "arc";
        json arcs = json::array();
        for (const VKARCPOINT& a : c.arcs)
            arcs.push_back({{"start", Point(a.start)},
                            {"end", Point(a.end)},
                            {"center", Point(a.center)},
                            {"sweep", a.sweep},
                            {"direction", a.direction}});
        out["arcs"] = std::move(arcs);
        break;
    }
    case VifComponent::Kind::kSpline: {
        out["type"] = "spline";
        json points = json::array();
        for (const VKPOINT& p : c.spline) points.push_back(Point(p));
        out["points"] = std::move(points);
        break;
    }
    }
    return out;
}

json Path(const VifPath& p) {
    json components = json::array();
    for (const VifComponent& c : p.components) components.push_back(Component(c));
    // The library turns a braced list into an object only when each element is a pair that starts
    // with a string. One element of another shape would make the whole list an array.
    return {{"closed", p.closed},
            {"clockwise", p.clockwise},
            {"flags", p.flags},
            {"color1", Color(p.color[0])},
            {"color2", Color(p.color[1])},
            {"bounds",
             {{"left", p.bounds.left}, {"bottom", p.bounds.bottom}, {"right", p.bounds.right}, {"top", p.bounds.top}}},
            {"components", std::move(components)}};
}

// A byte offset; null where the report has none (-1).
json Offset(long long offset) {
    // Offset 0 is the first byte of the input and a valid answer, so it must stay distinct from
    // null.
    if (offset < 0) return nullptr;
    return offset;
}

// The length is given explicitly, so a zero byte is kept instead of ending the text.
std::string Bytes(const unsigned char* bytes, unsigned count) {
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

json Report(const VKIMPORTREPORT& r) {
    json skipped = json::array();
    // Bounded by the table's capacity as well as by the count, so a count above the capacity
    // cannot lead the loop past the last entry.
    for (unsigned i = 0; i < r.skippedCount && i < VK_IM_MAX_SKIPPED; ++i) {
        const VKIMPORTSKIPPED& s = r.skipped[i];
        // A mnemonic that fills its field has no terminator; strnlen stops at the field's size.
        skipped.push_back({{"mnemonic", std::string(s.mnemonic, strnlen(s.mnemonic, sizeof s.mnemonic))},
                           {"kind", SkippedKindName(s.kind)},
                           {"count", s.count},
                           {"firstByte", Offset(s.firstOffset)}});
    }
    json errors = json::array();
    // All three error numbers are listed, also those with a count of 0; index 0 is error 1.
    for (int i = 0; i < 3; ++i)
        errors.push_back({{"number", i + 1}, {"count", r.errorCount[i]}, {"firstByte", Offset(r.firstErrorOffset[i])}});
    json label = nullptr;
    if (r.labelOpen != 0) label = {{"from", Offset(r.labelOffset)}, {"terminator", r.labelTerminator}};
    // The deciding bytes are cut to two: a count of 1 gives one character, a count of 5 gives two.
    return {{"result", r.result},
            {"dialect", DialectName(r.dialect)},
            {"dialectSet", r.dialectSet != 0},
            {"detection",
             {{"dialect", DialectName(r.detectedDialect)},
              {"rule", DetectionRuleName(r.detectionRule)},
              {"bytes", Bytes(r.decidingBytes, r.decidingCount < 2 ? r.decidingCount : 2)},
              {"firstByte", Offset(r.decidingOffset)}}},
            {"bytesRead", r.bytesRead},
            {"notDrawn", std::move(skipped)},
            {"unknownBytes", {{"count", r.unknownBytes}, {"firstByte", Offset(r.firstUnknownOffset)}}},
            {"plotterErrors", std::move(errors)},
            {"openLabel", std::move(label)},
            {"limit", {{"reached", LimitName(r.limit)}, {"byte", Offset(r.limitOffset)}}},
            {"cappedFigures", {{"count", r.cappedFigures}, {"firstByte", Offset(r.firstCappedOffset)}}},
            {"paths", r.paths},
            {"points", r.points},
            {"chords", r.chords},
            {"layers", r.layers}};
}

}  // namespace

// The whole tree is built first, then turned into one string, so a large document is held in
// memory as snapshot, tree and text at once. The final newline may still sit in the stream's
// buffer on return, so a later flush or close can fail after this returned true.
bool WriteJson(const VifSnapshot& document, const VKIMPORTREPORT* report, std::FILE* out) {
    json layers = json::array();
    for (const VifLayer& l : document.layers) {
        json paths = json::array();
        for (const VifPath& p : l.paths) paths.push_back(Path(p));
        layers.push_back({{"name", l.name}, {"color", Color(l.color)}, {"paths", std::move(paths)}});
    }
    json root = {{"units", "mm"}, {"document", document.documentIndex}, {"layers", std::move(layers)}};
    // Added last because the keys keep their insertion order; without a report the key is left out
    // altogether.
    if (report != nullptr) root["report"] = Report(*report);
    // Names come from the document in the caller's 8-bit code page; bytes that are not UTF-8 are replaced
    // rather than failing the whole output.
    const std::string text = root.dump(-1, ' ', false, json::error_handler_t::replace);
    // The newline is written only after the whole text went out, so a failed write is not followed
    // by more output.
    return WriteInPieces(out, text.data(), text.size()) && std::fputc('\n', out) != EOF;
}

}  // namespace plotimport
