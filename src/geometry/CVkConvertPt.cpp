// The curve converter's grid rounding, flatness test, polyline flattening and arc-to-Bezier conversion.
#include "geometry/CVkConvertPt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "foundation/RoundingClones.h"
#include "geometry/PlaneMeasure.h"

namespace vk::geom {

namespace {

// Beyond this magnitude a double has no digits below 0.001 left, and scaling by 1000 could overflow.
constexpr double kRound3Limit = 9007199254740992.0 / 1000.0;  // 2^53 / 1000

// Rounds to the 0.001 grid, halves away from zero; NaN, infinities and values already on the finest grid
// stay as they are. Inline, for the arc conversion's per-node loop.
inline double RoundToGrid(double v) {
    if (!(std::fabs(v) < kRound3Limit)) return v;
    if (v > 0.0) return std::floor((v + 0.0005) * 1000.0) / 1000.0;
    if (v < 0.0) return std::ceil((v - 0.0005) * 1000.0) / 1000.0;
    return v;
}

// Rounding a value that is on the grid already gives it back while |v| stays below this bound: a grid value is
// the double nearest n / 1000 for a whole n, and with |n| below 2^49 the rounding errors of (v + 0.0005) *
// 1000 stay far below the 0.5 that separates it from n + 0.5, so the floor (or the ceiling) is n again and
// the quotient the same double. Beyond it the rounding is done again.
constexpr double kGridStableLimit = 562949953421312.0 / 1000.0;  // 2^49 / 1000

// RoundToGrid of a value RoundToGrid made.
inline double RoundGridValue(double v) { return std::fabs(v) < kGridStableLimit ? v : RoundToGrid(v); }

// The grid step of mode 0 flattening.
constexpr double kGridStep = 0.01;

VKCURVEPOINT Record(short kind) {
    VKCURVEPOINT r{};
    r.kind = kind;
    return r;
}

// Whether all four control points lie within one grid step of each other in x and in y; the curve stays in
// their hull, so such a piece spans less than one grid cell in both directions.
bool FitsInGridStep(const Segment& s) {
    const double xs[] = {s.p0.x, s.p1.x, s.p2.x, s.p3.x};
    const double ys[] = {s.p0.y, s.p1.y, s.p2.y, s.p3.y};
    const auto [xMin, xMax] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [yMin, yMax] = std::minmax_element(std::begin(ys), std::end(ys));
    return *xMax - *xMin < kGridStep && *yMax - *yMin < kGridStep;
}

}  // namespace

double CVkConvertPt::Round3(double v) { return RoundToGrid(v); }

void CVkConvertPt::AppendLinePoint(Point p) {
    VKCURVEPOINT r = Record(kLinePoint);
    r.p1 = ToRecord(p);
    points_.push_back(r);
}

VKCURVEPOINT* CVkConvertPt::ReleaseArray(int* count) {
    const std::size_t n = points_.size();
    if (n > static_cast<std::size_t>(std::numeric_limits<int>::max())) throw std::bad_alloc();
    VKCURVEPOINT* array = nullptr;
    if (n != 0) {
        array = new VKCURVEPOINT[n];
        std::copy(points_.begin(), points_.end(), array);
    }
    *count = static_cast<int>(n);
    points_.clear();
    points_.shrink_to_fit();
    return array;
}

void ReleaseCurveArray(VKCURVEPOINT* points) { delete[] points; }

// The flatness test of one segment: anchors A, B, controls H1 (A's out-handle), H2 (B's in-handle).
//  1. A and B in the same 0.01 grid cell: flat.
//  2. The chord as a line y = m x + c, with m = 0 when A and B share a grid column or row.
//  3. When the controls sit on their anchors in the grid (both axes, or the axis along which the chord does not
//     run), the angle test: the angles at A from H1 to B and at B from H2 to A are both within the tolerance.
//  4. With mode != 0 a passed angle test decides by the chord length alone; otherwise the controls' distances
//     from the chord line must be within the tolerance, and mode 0 is never flat here.
bool CVkConvertPt::IsFlat(const Segment& s) const {
    const Point a = s.p0, h1 = s.p1, h2 = s.p2, b = s.p3;
    const std::int32_t ax = GridCell(a.x), ay = GridCell(a.y), bx = GridCell(b.x), by = GridCell(b.y);
    if (ax == bx && ay == by) return true;

    const bool vertical = ax == bx, horizontal = ay == by;
    const double m = (vertical || horizontal) ? 0.0 : (b.y - a.y) / (b.x - a.x);
    const double c = b.y - m * b.x;

    const std::int32_t h1x = GridCell(h1.x), h1y = GridCell(h1.y), h2x = GridCell(h2.x), h2y = GridCell(h2.y);
    const bool handlesOnAnchors = (h1x == ax && h1y == ay && h2x == bx && h2y == by) ||
                                  (!horizontal && h1x == ax && h2x == bx) || (!vertical && h1y == ay && h2y == by);
    const bool anglePassed = handlesOnAnchors && std::fabs(AngleAt(a, h1, b)) <= tolerance_ &&
                             std::fabs(AngleAt(b, h2, a)) <= tolerance_;

    const double length = Distance(a, b);
    if (mode_ != 0 && anglePassed) return length < maxLength_;

    const double norm = std::sqrt(m * m + 1.0);
    if (std::fabs(m * h1.x - h1.y + c) / norm > tolerance_ || std::fabs(m * h2.x - h2.y + c) / norm > tolerance_)
        return false;
    if (mode_ == 0) return false;
    return length < maxLength_;
}

bool CVkConvertPt::OnlyGridEndsFlattening() const { return mode_ == 0 || !(maxLength_ > 0.0) || tolerance_ < 0.0; }

// Halves the segment until its pieces are flat. Four bounds make every input terminate: a piece that can
// only end by equal grid cells is also accepted once it spans less than one grid step (a piece straddling a
// grid line would otherwise be halved down to neighbouring doubles and then forever); a piece with a
// non-finite coordinate is taken as it is, since halving cannot make it finite; no piece is halved more
// than kMaxSplitDepth times; and once the conversion holds kMaxConversionRecords records nothing is halved.
void CVkConvertPt::Flatten(const Segment& segment, int depth) {
    if (IsFlat(segment) || depth >= kMaxSplitDepth || points_.size() >= kMaxConversionRecords ||
        !segment.IsFinite() || (OnlyGridEndsFlattening() && FitsInGridStep(segment))) {
        AppendLinePoint(segment.p3);
        return;
    }
    const Segment::Split half = segment.SplitHalf();
    Flatten(Segment::FirstPart(half, segment.p0), depth + 1);
    Flatten(Segment::SecondPart(half, segment.p3), depth + 1);
}

void CVkConvertPt::CurvesToPoints(const VKBEZIERPOINT* points, int count) {
    for (int i = 0; i + 1 < count; ++i) {
        AppendLinePoint(ToPoint(points[i].anchor));
        Flatten(SegmentOf(points[i], points[i + 1]), 0);
    }
}

namespace {

// The two handles of an arc node on the tangent at distance k, one on either side. With q = (cy - y) / (x - cx)
// the tangent has slope q, so a handle moved by e in y moves by q e in x, and e = sqrt(k^2 / (q^2 + 1)) puts
// it at distance k. Which side is which follows from the turning sense: the out-handle lies ahead of the node
// in the arc's sense, the in-handle behind it. A node straight above or below the centre has a horizontal
// tangent and its handles move along x only.
void ArcHandles(Point node, Point centre, double k, bool counterClockwise, VKPOINT& in, VKPOINT& out) {
    const double x = node.x, y = node.y, cx = centre.x, cy = centre.y;
    // Moving ahead counter-clockwise, or behind clockwise, is the same direction along the tangent: the
    // out-handle moves that way when counter-clockwise, the in-handle when clockwise.
    if (x == cx) {
        auto side = [&](bool ahead) { return VKPOINT{(ahead ? y > cy : y < cy) ? x - k : x + k, y}; };
        in = side(!counterClockwise);
        out = side(counterClockwise);
        return;
    }
    const double q = (cy - y) / (x - cx);
    const double e = std::sqrt(k * k / (q * q + 1.0));
    auto side = [&](bool ahead) {
        const double hy = (ahead ? cx > x : x > cx) ? y - e : y + e;
        return VKPOINT{x + q * (hy - y), hy};
    };
    in = side(!counterClockwise);
    out = side(counterClockwise);
}

}  // namespace

namespace {

// The sweep an arc is drawn with: a non-finite one as zero (no turning can be read from it), one of more than
// kMaxArcTurns turns as that many turns plus its remainder.
double DrawnSweep(const VKARCPOINT& arc) {
    double sweep = std::fabs(arc.sweep);
    if (!std::isfinite(sweep)) sweep = 0.0;
    const double maxSweep = 360.0 * kMaxArcTurns;
    if (sweep > maxSweep) {
        const double rest = std::fmod(sweep, 360.0);
        sweep = maxSweep - 360.0 + (rest == 0.0 ? 360.0 : rest);
    }
    return sweep;
}

int ArcPieces(double sweep) {
    return static_cast<int>(std::floor(sweep / 60.0)) + (std::fmod(sweep, 60.0) != 0.0 ? 1 : 0);
}

}  // namespace

std::size_t ArcCurveCount(const VKARCPOINT& arc) { return static_cast<std::size_t>(ArcPieces(DrawnSweep(arc))) + 1; }

void WriteArcCurves(const VKARCPOINT& arc, VKCURVEPOINT* out) { WriteArcCurves(arc, out, ArcCurveCount(arc)); }

// An arc of |sweep| degrees in n pieces of at most 60 degrees. The nodes lie on the circle, rounded to the
// 0.001 grid (the first and last are the arc's own start and end); each piece's handles lie on the tangents
// at distance k = tan(theta / 4) * 4r / 3, the cubic that matches a circular arc of angle theta at its ends
// and its midpoint. The nodes are written straight into the records, so a conversion allocates nothing.
VK_ROUNDING_CLONES void WriteArcCurves(const VKARCPOINT& arc, VKCURVEPOINT* out, std::size_t count) {
    const double sweep = DrawnSweep(arc);
    const int pieces = static_cast<int>(count) - 1;

    const Point start = ToPoint(arc.start), end = ToPoint(arc.end), centre = ToPoint(arc.center);
    const double r = Distance(start, centre);
    const double dx = start.x - centre.x, dy = start.y - centre.y;
    double v;
    if (dx != 0.0) {
        v = std::atan(dy / dx) + (start.x < centre.x ? kPi : 0.0);
    } else {
        v = dy > 0.0 ? kPi / 2.0 : (dy < 0.0 ? -kPi / 2.0 : 0.0);  // a start on the centre: angle 0
    }
    const double theta = pieces > 0 ? (sweep / 180.0 * kPi) / pieces : 0.0;
    const bool ccw = arc.direction == 1;

    out[0].p1 = {RoundToGrid(start.x), RoundToGrid(start.y)};
    for (int i = 1; i < pieces; ++i) {
        const double phi = ccw ? v + i * theta : v - i * theta;
        out[i].p1 = {RoundToGrid(centre.x + r * std::cos(phi)), RoundToGrid(centre.y + r * std::sin(phi))};
    }
    out[pieces].p1 = {RoundToGrid(end.x), RoundToGrid(end.y)};  // with no pieces this is the only node

    // Every point of a record is rounded to the grid; the node was rounded once already, and rounding it
    // again mostly gives it back (RoundGridValue).
    const double k = std::tan(theta / 4.0) * 4.0 * r / 3.0;
    for (int i = 0; i <= pieces; ++i) {
        const VKPOINT node = out[i].p1;
        VKPOINT in{}, outHandle{};
        ArcHandles(Point{node.x, node.y}, centre, k, ccw, in, outHandle);
        const VKPOINT anchor{RoundGridValue(node.x), RoundGridValue(node.y)};
        VKCURVEPOINT p = Record(kBezierRecord);
        p.p1 = anchor;
        // The ends keep their anchor as their outer handle.
        p.p2 = i == 0 ? anchor : VKPOINT{RoundToGrid(in.x), RoundToGrid(in.y)};
        p.p3 = i == pieces ? anchor : VKPOINT{RoundToGrid(outHandle.x), RoundToGrid(outHandle.y)};
        out[i] = p;
    }
}

void CVkConvertPt::ArcToCurves(const VKARCPOINT& arc) {
    const std::size_t first = points_.size();
    const std::size_t count = ArcCurveCount(arc);
    points_.resize(first + count);
    WriteArcCurves(arc, points_.data() + first, count);
}

}  // namespace vk::geom
