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

// One piece of a drawn path: from an anchor through its out handle and the next anchor's in handle to that
// anchor; straight when both handles sit on their anchors.
double PieceLength(VKPOINT from, VKPOINT out, VKPOINT in, VKPOINT to) {
    if (Equal(out, from) && Equal(in, to)) return Distance(from, to);
    return CubicLength(from, out, in, to);
}

// The length of one path as it is drawn and cut: its components' anchors in order, one run from the first
// to the last, so the way from one component's end to the next one's start is cut like any piece; a closed
// path then goes from its last anchor back to its first, through their handles (the closing point of a
// closed run carries the in handle of that way back). Arc records count with their own length and meet their
// neighbours at their start and end, where their handles sit on the circle's ends.
class PathWalk {
public:
    void Anchor(VKPOINT anchor, VKPOINT in, VKPOINT out) {
        if (started_) {
            length_ += PieceLength(last_, lastOut_, in, anchor);
        } else {
            first_ = anchor;
            firstIn_ = in;
            started_ = true;
        }
        last_ = anchor;
        lastOut_ = out;
    }
    void Arc(const VKARCPOINT& arc) {
        Anchor(arc.start, arc.start, arc.start);
        length_ += ArcLength(arc);
        last_ = lastOut_ = arc.end;
    }
    double Length(bool closed) const {
        if (!closed || !started_) return length_;
        return length_ + PieceLength(last_, lastOut_, firstIn_, first_);
    }

private:
    bool started_ = false;
    VKPOINT first_{0, 0}, firstIn_{0, 0}, last_{0, 0}, lastOut_{0, 0};
    double length_ = 0;
};

double PathLength(const VifPath& path) {
    PathWalk walk;
    for (const VifComponent& c : path.components) {
        for (const VKBEZIERPOINT& p : c.bezier) walk.Anchor(p.anchor, p.inHandle, p.outHandle);
        for (const VKARCPOINT& a : c.arcs) walk.Arc(a);
        for (const VKPOINT& p : c.spline) walk.Anchor(p, p, p);
    }
    return walk.Length(path.closed);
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
            for (const VifComponent& c : path.components)
                s.points += c.bezier.size() + c.arcs.size() + c.spline.size();
            s.cutLength += PathLength(path);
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
