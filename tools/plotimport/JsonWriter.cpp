// JSON output built with nlohmann::json. Points are [x, y] arrays; rectangles name their sides, because the
// document's own record order (top, left, right, bottom) surprises readers.
#include "JsonWriter.h"

#include <nlohmann/json.hpp>

#include <string>

namespace plotimport {

namespace {

// Keys keep the order they are written in, so the file reads top-down like the document.
using json = nlohmann::ordered_json;

json Point(const VKPOINT& p) { return json::array({p.x, p.y}); }

json Color(const std::optional<VifColor>& c) {
    if (!c) return nullptr;
    return {{"name", c->name},
            {"kind", c->kind},
            {"value", json::array({c->value[0], c->value[1], c->value[2], c->value[3]})}};
}

json Component(const VifComponent& c) {
    json out;
    switch (c.kind) {
    case VifComponent::Kind::kBezier: {
        out["type"] = "bezier";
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
    return {{"closed", p.closed},
            {"clockwise", p.clockwise},
            {"flags", p.flags},
            {"color1", Color(p.color[0])},
            {"color2", Color(p.color[1])},
            {"bounds",
             {{"left", p.bounds.left}, {"bottom", p.bounds.bottom}, {"right", p.bounds.right}, {"top", p.bounds.top}}},
            {"components", std::move(components)}};
}

}  // namespace

bool WriteJson(const VifSnapshot& document, std::FILE* out) {
    json layers = json::array();
    for (const VifLayer& l : document.layers) {
        json paths = json::array();
        for (const VifPath& p : l.paths) paths.push_back(Path(p));
        layers.push_back({{"name", l.name}, {"color", Color(l.color)}, {"paths", std::move(paths)}});
    }
    const json root = {{"units", "mm"}, {"document", document.documentIndex}, {"layers", std::move(layers)}};
    // Names come from the document in the caller's 8-bit code page; bytes that are not UTF-8 are replaced
    // rather than failing the whole output.
    const std::string text = root.dump(-1, ' ', false, json::error_handler_t::replace);
    return std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fputc('\n', out) != EOF;
}

}  // namespace plotimport
