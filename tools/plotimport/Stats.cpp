// Layer figures of an imported document.
#include "Stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace plotimport {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Distance(VKPOINT a, VKPOINT b) { return std::hypot(b.x - a.x, b.y - a.y); }

VKPOINT Mid(VKPOINT a, VKPOINT b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The control polygon is never shorter than the curve and the chord never longer; when the two agree to the
// tolerance their mean is the length. Otherwise split at t = 1/2 (de Casteljau) and measure both halves.
double CubicLengthRec(VKPOINT p0, VKPOINT c1, VKPOINT c2, VKPOINT p3, int depth) {
    const double chord = Distance(p0, p3);
    const double polygon = Distance(p0, c1) + Distance(c1, c2) + Distance(c2, p3);
    if (polygon - chord <= 1e-6 * std::max(1.0, polygon) || depth >= 24) return (chord + polygon) / 2;
    const VKPOINT a = Mid(p0, c1), b = Mid(c1, c2), c = Mid(c2, p3);
    const VKPOINT d = Mid(a, b), e = Mid(b, c);
    const VKPOINT m = Mid(d, e);
    return CubicLengthRec(p0, a, d, m, depth + 1) + CubicLengthRec(m, e, c, p3, depth + 1);
}

bool Equal(VKPOINT a, VKPOINT b) { return a.x == b.x && a.y == b.y; }

// The length of a Bezier component: piece i runs from point i's anchor through its out handle and the next
// point's in handle to the next anchor; straight when both handles sit on their anchors.
double BezierLength(const std::vector<VKBEZIERPOINT>& points) {
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const VKBEZIERPOINT& a = points[i - 1];
        const VKBEZIERPOINT& b = points[i];
        if (Equal(a.outHandle, a.anchor) && Equal(b.inHandle, b.anchor))
            length += Distance(a.anchor, b.anchor);
        else
            length += CubicLength(a.anchor, a.outHandle, b.inHandle, b.anchor);
    }
    return length;
}

std::optional<VKPOINT> FirstPoint(const VifComponent& c) {
    if (!c.bezier.empty()) return c.bezier.front().anchor;
    if (!c.arcs.empty()) return c.arcs.front().start;
    if (!c.spline.empty()) return c.spline.front();
    return std::nullopt;
}

std::optional<VKPOINT> LastPoint(const VifComponent& c) {
    if (!c.bezier.empty()) return c.bezier.back().anchor;
    if (!c.arcs.empty()) return c.arcs.back().end;
    if (!c.spline.empty()) return c.spline.back();
    return std::nullopt;
}

void Unite(std::optional<VKRECT>& into, const VKRECT& r) {
    // Stored bounds may come from a mirroring matrix; normalise before uniting.
    const VKRECT n = {std::max(r.top, r.bottom), std::min(r.left, r.right), std::max(r.left, r.right),
                      std::min(r.top, r.bottom)};
    if (!into) {
        into = n;
        return;
    }
    into->top = std::max(into->top, n.top);
    into->left = std::min(into->left, n.left);
    into->right = std::max(into->right, n.right);
    into->bottom = std::min(into->bottom, n.bottom);
}

}  // namespace

double CubicLength(VKPOINT p0, VKPOINT c1, VKPOINT c2, VKPOINT p3) { return CubicLengthRec(p0, c1, c2, p3, 0); }

double ArcLength(const VKARCPOINT& arc) {
    return Distance(arc.start, arc.center) * std::fabs(arc.sweep) * kPi / 180.0;
}

std::vector<LayerStats> ComputeStats(const VifSnapshot& document) {
    std::vector<LayerStats> result;
    for (const VifLayer& layer : document.layers) {
        LayerStats s;
        s.name = layer.name;
        s.paths = layer.paths.size();
        for (const VifPath& path : layer.paths) {
            Unite(s.bounds, path.bounds);
            for (const VifComponent& c : path.components) {
                s.points += c.bezier.size() + c.arcs.size() + c.spline.size();
                s.cutLength += BezierLength(c.bezier);
                for (const VKARCPOINT& a : c.arcs) s.cutLength += ArcLength(a);
                for (std::size_t i = 1; i < c.spline.size(); ++i) s.cutLength += Distance(c.spline[i - 1], c.spline[i]);
            }
            // A closed path is cut back to its start; the importer usually repeats the start point, which
            // makes this way back zero long.
            if (path.closed && !path.components.empty()) {
                const auto first = FirstPoint(path.components.front());
                const auto last = LastPoint(path.components.back());
                if (first && last) s.cutLength += Distance(*last, *first);
            }
        }
        result.push_back(std::move(s));
    }
    return result;
}

std::string FormatStats(const std::vector<LayerStats>& stats) {
    std::string out;
    char line[512];
    for (const LayerStats& s : stats) {
        out += "layer \"" + s.name + "\": ";
        std::snprintf(line, sizeof line, "%zu paths, %zu points, ", s.paths, s.points);
        out += line;
        if (s.bounds)
            std::snprintf(line, sizeof line, "x %.3f to %.3f mm, y %.3f to %.3f mm, ", s.bounds->left,
                          s.bounds->right, s.bounds->bottom, s.bounds->top);
        else
            std::snprintf(line, sizeof line, "no bounds, ");
        out += line;
        std::snprintf(line, sizeof line, "cut length %.3f mm\n", s.cutLength);
        out += line;
    }
    return out;
}

}  // namespace plotimport
