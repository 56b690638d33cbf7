// Reading the stand-in host's paths in painting order.
#include <algorithm>

#include "HostDrawing.h"
#include "host/HostModel.h"

namespace plotimport {

namespace {

// Any kind other than RGB is read through its grey field. The level is inverted and used for all
// three channels, so a grey of 0.25 becomes {0.75, 0.75, 0.75}.
Rgb ColourOf(const vkhost::Colour& c) {
    if (c.kind == vkhost::kColourRgb) return {c.red, c.green, c.blue};
    // The host's grey is ink coverage: 1 is full black ink.
    const double level = 1.0 - std::clamp(c.grey, 0.0, 1.0);
    return {level, level, level};
}

}  // namespace

// Children are listed from the top of the stacking order down; SVG paints in document order, so the bottom
// child comes first. A path belongs to the innermost named group around it.
void HostDrawing::Collect(const vkhost::Art& art, std::size_t group) {
    if (art.Type() == vkhost::kArtPath) {
        paths_.push_back(&art);
        anchorCounts_.push_back(static_cast<std::uint32_t>(art.segments.size()));
        // Group numbers are kept once a group has a name; the paths before it are in none.
        if (!groupNames_.empty()) groupOf_.push_back(group);
        return;
    }
    if (art.Type() == vkhost::kArtGroup && !art.Name().empty()) {
        if (groupNames_.empty()) groupOf_.assign(paths_.size(), 0);
        groupNames_.push_back(art.Name());
        group = groupNames_.size();
    }
    const auto& children = art.Children();
    // An import's group holds its paths, often hundreds of thousands: room for all of them at once, rather
    // than a copy of the lists at every doubling. The room at least doubles, so that many small groups do
    // not grow the lists a little at a time.
    if (paths_.size() + children.size() > paths_.capacity()) {
        const std::size_t room = std::max(paths_.size() + children.size(), 2 * paths_.capacity());
        paths_.reserve(room);
        anchorCounts_.reserve(room);
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it) Collect(**it, group);
}

HostDrawing::HostDrawing(const vkhost::Document& document) {
    for (const auto& layer : document.layers) {
        const std::size_t before = paths_.size();
        Collect(layer->Group(), 0);
        if (layerName_.empty() && paths_.size() != before) layerName_ = layer->name;
    }
    if (layerName_.empty() && !document.layers.empty()) layerName_ = document.layers.front()->name;
}

std::size_t HostDrawing::AnchorCount(std::size_t i) const { return anchorCounts_[i]; }

void HostDrawing::FillPath(std::size_t i, DrawnPath& out) const {
    const vkhost::Art& art = *paths_[i];
    const vkhost::PathSegments& segments = art.segments;
    out.anchors.resize(segments.size());
    const vkhost::StoredPoint* anchors = segments.Anchors();
    const vkhost::StoredHandles* handles = segments.Handles();
    auto widen = [](vkhost::StoredPoint p) { return Point{p.h, p.v}; };
    // Where the path stores no handles, both coincide with the anchor, which makes its segments
    // straight. Each anchor is overwritten, so `out` can be reused from path to path.
    for (std::size_t k = 0; k < segments.size(); ++k) {
        const Point p = widen(anchors[k]);
        out.anchors[k] = handles != nullptr ? Anchor{p, widen(handles[k].in), widen(handles[k].out)} : Anchor{p, p, p};
    }
    FillStyle(i, out);
}

SinglePrecisionPoints HostDrawing::StoredPoints(std::size_t i) const {
    const vkhost::PathSegments& segments = paths_[i]->segments;
    // The returned pointers walk the host's arrays as bare floats: anchor k starts at float 2k,
    // its handles at float 4k. Padding or a wider type would shift the later points, so the build
    // stops instead.
    static_assert(sizeof(vkhost::StoredPoint) == 2 * sizeof(float) &&
                      sizeof(vkhost::StoredHandles) == 2 * sizeof(vkhost::StoredPoint),
                  "the host's points are plain pairs of floats");
    SinglePrecisionPoints points;
    points.count = segments.size();
    // Static, so that the pointer handed out for a path without anchors outlives this call.
    static const float kNone[2] = {0, 0};
    points.anchors = segments.Anchors() != nullptr ? &segments.Anchors()[0].h : kNone;
    points.handles = segments.Handles() != nullptr ? &segments.Handles()[0].in.h : nullptr;
    return points;
}

void HostDrawing::FillStyle(std::size_t i, DrawnPath& out) const {
    const vkhost::Art& art = *paths_[i];
    out.closed = art.closed;
    const vkhost::PathStyle& style = art.Style();
    out.fill = {style.fillPaint, ColourOf(style.fill.colour)};
    out.stroke = {style.strokePaint, ColourOf(style.stroke.colour)};
    out.strokeWidth = style.stroke.width;
    out.cap = style.stroke.cap;
    out.join = style.stroke.join;
    out.miterLimit = style.stroke.miterLimit;
    // At most six lengths are copied: a count of 9 gives six, a negative one gives none.
    const int dashes = std::clamp(style.stroke.dash.count, 0, 6);
    out.dashes.assign(style.stroke.dash.lengths, style.stroke.dash.lengths + dashes);
    out.dashOffset = style.stroke.dash.offset;
    out.evenOdd = style.evenOddFill;
}

}  // namespace plotimport
