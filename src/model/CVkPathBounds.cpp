// Bounds of a path's geometry: boxes of the segments inside each component, of the joins between components
// of different kinds, and of circular arcs with the extreme points of their circle that they pass.
#include "foundation/DistanceCompare.h"
#include "model/CVkContainerArt.h"
#include "model/CVkPathComponent.h"
#include "model/VkCodes.h"

#include <algorithm>
#include <cmath>

namespace {

// The box of two points: top the larger y, left the smaller x, right the larger x, bottom the smaller y.
VKRECT BoxOf(const VKPOINT& p, const VKPOINT& q) {
    return VKRECT{std::max(p.y, q.y), std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y)};
}

void Widen(VKRECT& box, const VKPOINT& p) {
    box.top = std::max(box.top, p.y);
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.bottom = std::min(box.bottom, p.y);
}

void Merge(VKRECT& into, const VKRECT& box) {
    into.top = std::max(into.top, box.top);
    into.left = std::min(into.left, box.left);
    into.right = std::max(into.right, box.right);
    into.bottom = std::min(into.bottom, box.bottom);
}

bool SamePoint(const VKPOINT& p, const VKPOINT& q) { return p.x == q.x && p.y == q.y; }

// Whether the turning sense of start S, candidate P and end E is `wanted`. The sense is +1 counter-clockwise,
// -1 clockwise, 0 undecided, where
//   g = (P.x - S.x)(E.y - P.y) - (P.y - S.y)(E.x - P.x) is twice the signed area of S, P, E.
// A nearly straight triple (|g| < 1) and one whose circle is huge (centre farther than 14000 mm from S) are
// undecided. S == E is a full circle, on which every extreme counts as counter-clockwise. A decided sense is
// the sign of g, so when that sign is not the one wanted (and undecided is not wanted either) the answer is
// no without the centre: a record's direction rules out half of its extremes that way.
bool TurnsAs(const VKPOINT& s, const VKPOINT& p, const VKPOINT& e, int wanted) {
    if (SamePoint(s, e)) return wanted == 1;
    if (SamePoint(p, s) || SamePoint(p, e)) return wanted == 0;
    const double g = (p.x - s.x) * (e.y - p.y) - (p.y - s.y) * (e.x - p.x);
    if (!(std::fabs(g) >= 1.0)) return wanted == 0;  // also a NaN g: nothing can be decided
    const int sense = g > 0 ? 1 : -1;
    if (wanted != 0 && wanted != sense) return false;  // the sense is this sign or undecided: neither is wanted
    // Centre of the circle through S, P and E (perpendicular bisectors of SP and PE):
    //   h = P.x^2 - S.x^2 + P.y^2 - S.y^2,  l = E.x^2 - P.x^2 + E.y^2 - P.y^2
    //   cx = (h(E.y - P.y) - l(P.y - S.y)) / g / 2,  cy = (l(P.x - S.x) - h(E.x - P.x)) / g / 2
    const double h = p.x * p.x - s.x * s.x + p.y * p.y - s.y * s.y;
    const double l = e.x * e.x - p.x * p.x + e.y * e.y - p.y * p.y;
    const double cx = (h * (e.y - p.y) - l * (p.y - s.y)) / g * 0.5;
    const double cy = (l * (p.x - s.x) - h * (e.x - p.x)) / g * 0.5;
    if (vk::DistanceExceeds(s.x - cx, s.y - cy, 14000.0)) return wanted == 0;
    return wanted == sense;
}

// Whether the record turns at least once all the way round its centre. Past one turn the start, end and
// direction no longer tell which extremes the arc passes: 450 degrees ends a quarter turn after its start,
// yet draws the whole circle. A full turn back to its own start covers the circle in either direction. A
// sweep that is not finite is drawn as no turn at all.
bool CoversWholeCircle(const VKARCPOINT& arc, const VKPOINT& end) {
    const double sweep = std::fabs(arc.sweep);
    if (!std::isfinite(sweep)) return false;
    return sweep > 360.0 || (sweep == 360.0 && SamePoint(arc.start, end));
}

// Box of the arc record `arc` when it ends at `end`: its two ends plus every extreme point of its circle,
// right, bottom, left, top, that the turn from start through the extreme to the end passes in the record's
// own direction, or all four when the record turns round the whole circle.
VKRECT ArcBox(const VKARCPOINT& arc, const VKPOINT& end) {
    const double r = std::hypot(arc.start.x - arc.center.x, arc.start.y - arc.center.y);
    VKRECT box = BoxOf(arc.start, end);
    const double cx = arc.center.x;
    const double cy = arc.center.y;
    const VKPOINT extremes[4] = {{cx + r, cy}, {cx, cy - r}, {cx - r, cy}, {cx, cy + r}};
    const bool whole = CoversWholeCircle(arc, end);
    for (const VKPOINT& extreme : extremes) {
        if (whole || TurnsAs(arc.start, extreme, end, arc.direction)) Widen(box, extreme);
    }
    return box;
}

// Widens `rect` by the boxes of consecutive anchors, a[0]-a[1], a[1]-a[2], ..., in one pass over the anchors.
// std::max keeps its first argument unless the second is greater, so a run of them keeps the first greatest
// value in the order met, whether the values come in pairs or one by one: the anchors in order give the same
// bits, -0 and 0 included. A NaN never wins (the comparison fails) and is passed over; a box whose first
// corner is NaN is passed over whole on that axis, which leaves out only the last anchor, and only when the
// one before it is NaN on that axis. Axes are independent.
void WidenByAnchorBoxes(VKRECT& rect, const VKPOINT* a, std::size_t n) {
    if (n < 2) return;
    double top = rect.top, left = rect.left, right = rect.right, bottom = rect.bottom;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        top = std::max(top, a[i].y);
        left = std::min(left, a[i].x);
        right = std::max(right, a[i].x);
        bottom = std::min(bottom, a[i].y);
    }
    const VKPOINT& last = a[n - 1];
    const VKPOINT& before = a[n - 2];
    if (!std::isnan(before.y)) {
        top = std::max(top, last.y);
        bottom = std::min(bottom, last.y);
    }
    if (!std::isnan(before.x)) {
        left = std::min(left, last.x);
        right = std::max(right, last.x);
    }
    rect = VKRECT{top, left, right, bottom};
}

// The last element of the previous component, the end a join starts from.
struct JoinEnd {
    short type = -1;  // no previous component yet
    VKPOINT point{0, 0};  // last Bezier anchor or last spline point
    VKARCPOINT arc{};     // last arc record
};

}  // namespace

unsigned long CVkPath::CalcBounds(VKRECT* rect) {
    // Every box widens this start rectangle.
    *rect = VKRECT{-32768.0, 32767.0, -32768.0, 32767.0};
    if (Children().Empty()) return VkCode(5, 8);

    JoinEnd previous;
    for (const CVkArt* child : Children()) {
        const short type = child->GetType();
        if (type != kVkArtBezier && type != kVkArtArc && type != kVkArtSpline) return VkCode(5, 8);
        // A component without elements has no geometry and no end to join from: it is passed over.
        if (static_cast<const CVkPathComponent*>(child)->GetSegmentCount() == 0) continue;

        if (type == kVkArtBezier) {
            const auto& anchors = static_cast<const CVkBezier*>(child)->Anchors();
            const VKPOINT& first = anchors.front();
            if (previous.type == kVkArtArc) Merge(*rect, ArcBox(previous.arc, first));
            if (previous.type == kVkArtSpline) Merge(*rect, BoxOf(previous.point, first));
            WidenByAnchorBoxes(*rect, anchors.data(), anchors.size());  // handles are not considered
            previous.point = anchors.back();
        } else if (type == kVkArtArc) {
            const auto& arcs = static_cast<const CVkArc*>(child)->Points();
            const VKPOINT& first = arcs.front().start;
            if (previous.type == kVkArtBezier || previous.type == kVkArtSpline)
                Merge(*rect, BoxOf(previous.point, first));
            for (std::size_t i = 1; i < arcs.size(); ++i) Merge(*rect, ArcBox(arcs[i - 1], arcs[i].start));
            Merge(*rect, ArcBox(arcs.back(), arcs.back().end));
            previous.arc = arcs.back();
        } else {
            const auto& points = static_cast<const CVkSpline*>(child)->Points();
            const VKPOINT& first = points.front();
            if (previous.type == kVkArtBezier) Merge(*rect, BoxOf(previous.point, first));
            if (previous.type == kVkArtArc) Merge(*rect, ArcBox(previous.arc, first));
            for (std::size_t i = 1; i < points.size(); ++i) Merge(*rect, BoxOf(points[i - 1], points[i]));
            previous.point = points.back();
        }
        previous.type = type;
    }
    return 0;
}
