// The curve converter's fitting of circular arcs and of three-point spline pieces to a Bezier segment.
#include <cfloat>
#include <cmath>

#include "geometry/CVkConvertPt.h"
#include "geometry/PlaneMeasure.h"

namespace vk::geom {

namespace {

using PointF = Vec2<float>;
using SegmentF = Cubic<float>;

// After this many accepted pieces, or once the conversion holds kMaxConversionRecords records, the rest of the
// segment is taken as one polyline: 2^18 pieces of at least 0.7 mm cover some 180 m of curve, and only
// absurdly long segments go further.
constexpr int kMaxArcPieces = 1 << 18;

// Single precision of a double: out-of-range magnitudes become infinities explicitly, since converting them
// is undefined.
float ToFloat(double v) {
    if (v > FLT_MAX) return HUGE_VALF;
    if (v < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(v);
}

// The 0.001 grid of the fitting: (float)(integer part of (v x 1000 + 0.5)) / 1000.
float FitGrid(double v) { return ToFloat(std::trunc(v * 1000.0 + 0.5)) / 1000.0f; }
PointF FitGrid(const VKPOINT& p) { return {FitGrid(p.x), FitGrid(p.y)}; }

Point Widen(PointF p) { return {p.x, p.y}; }
Segment Widen(const SegmentF& s) { return {Widen(s.p0), Widen(s.p1), Widen(s.p2), Widen(s.p3)}; }

// A circular arc that stands for a piece: its centre and the sense recorded with it.
struct FittedArc {
    PointF centre;
    short direction;
};

// Tests whether the piece is close enough to a circular arc. The circle through the start P0, the midpoint M
// and the end P3 has radius R = c / (2 sin psi), psi being the angle at M (inscribed-angle theorem). The
// centre is then estimated twice, by going R from P0 perpendicular to its handle and from P3 perpendicular to
// its handle; the piece is an arc when the two estimates agree to 0.1 % of R. Both handles must bend to the
// same side of the chord.
bool FitArc(const SegmentF& s, PointF m, float a, float b, float c, float h0, float h3, FittedArc& fitted) {
    const PointF chord = s.p3 - s.p0;
    if (!(Cross(chord, s.p1 - s.p0) * Cross(chord, s.p2 - s.p0) > 0.0f)) return false;
    const float psi = std::acos((b * b + a * a - c * c) / (2.0f * a * b));
    if (!(psi >= 0.0f && psi <= 3.14159265f)) return false;
    const float radius = c / (2.0f * std::sin(psi));
    const short direction = ((m.x - s.p0.x) / (m.y - s.p0.y) <= (s.p3.x - s.p0.x) / (s.p3.y - s.p0.y)) ? 1 : -1;
    const PointF normal0{-(s.p0.y - s.p1.y), s.p0.x - s.p1.x};
    const PointF normal3{-(s.p2.y - s.p3.y), s.p2.x - s.p3.x};
    const PointF offset0 = (radius / h0) * normal0, offset3 = (radius / h3) * normal3;
    const PointF c0 = direction == 1 ? s.p0 + offset0 : s.p0 - offset0;
    const PointF c3 = direction == 1 ? s.p3 + offset3 : s.p3 - offset3;
    if (!(Distance(c0, c3) < radius * 0.001f)) return false;
    fitted = {c0, direction};
    return true;
}

}  // namespace

// Fits the last segment of the input, in single precision, from its start on: the current piece is halved
// (keeping its first half) until it is short (a < 0.7, or both handles shorter than 0.35) or fits an arc; it
// is emitted, and the rest of the segment becomes the current piece. Short pieces become polylines (start,
// flattening points, end again), arcs one kind-1 record divided by scale. The halving and piece bounds, and
// a parameter that no longer advances in single precision, end the fitting with the rest as one polyline.
void CVkConvertPt::CurvesToArc(const VKBEZIERPOINT* points, int count, double scale) {
    if (count < 2) return;
    mode_ = 1;
    const VKBEZIERPOINT& first = points[count - 2];
    const VKBEZIERPOINT& last = points[count - 1];
    const SegmentF whole{FitGrid(first.anchor), FitGrid(first.outHandle), FitGrid(last.inHandle),
                         FitGrid(last.anchor)};

    auto emitPolyline = [this](const SegmentF& piece) {
        AppendLinePoint(Widen(piece.p0));
        Flatten(Widen(piece), 0);
        AppendLinePoint(Widen(piece.p3));
    };
    auto restFrom = [&whole](float t) { return SegmentF::SecondPart(whole.SplitAt(t), whole.p3); };

    SegmentF current = whole;
    float t0 = 0.0f, t1 = 1.0f;
    int halvings = 0, pieces = 0;
    for (;;) {
        const PointF m = current.SplitHalf().middle;
        const float c = Distance(current.p0, current.p3);
        const float a = Distance(current.p0, m);
        const float b = Distance(m, current.p3);
        const float h0 = Distance(current.p0, current.p1);
        const float h3 = Distance(current.p2, current.p3);

        FittedArc arc{};
        const bool isShort = (h0 < 0.35f && h3 < 0.35f) || a < 0.7f;
        if (!isShort && !FitArc(current, m, a, b, c, h0, h3, arc)) {
            const float half = t0 + (t1 - t0) / 2.0f;
            if (halvings == kMaxArcHalvings || !(half > t0)) {
                emitPolyline(restFrom(t0));
                return;
            }
            const SegmentF::Split split = current.SplitHalf();
            current = SegmentF::FirstPart(split, current.p0);
            t1 = half;
            ++halvings;
            continue;
        }

        if (isShort) {
            emitPolyline(current);
        } else {
            VKCURVEPOINT r{};
            r.kind = kArcRecord;
            r.p1 = {current.p0.x / scale, current.p0.y / scale};
            r.p2 = {current.p3.x / scale, current.p3.y / scale};
            r.p3 = {m.x / scale, m.y / scale};
            r.p4 = {arc.centre.x / scale, arc.centre.y / scale};
            r.direction = arc.direction;
            points_.push_back(r);
        }
        if (t1 >= 1.0f) return;
        if (++pieces == kMaxArcPieces || points_.size() >= kMaxConversionRecords) {
            emitPolyline(restFrom(t1));
            return;
        }
        current = restFrom(t1);
        t0 = t1;
        t1 = 1.0f;
        halvings = 0;
    }
}

// Three-point pieces through the flattened first segment q0 .. q(m-1): (q0, q1, q2), then (q(i-3), q(i-1),
// q(i)) for i = 4, 6, ..., divided by scale, and the last point alone when m is even. A segment whose handles
// leave its anchors along the chord within 0.1 degree counts as straight, and its handles are retracted onto
// the anchors in the caller's array first.
void CVkConvertPt::CurvesToSpline(VKBEZIERPOINT* points, int count, double scale) {
    if (count < 2) return;
    mode_ = 1;
    VKBEZIERPOINT& p0 = points[0];
    VKBEZIERPOINT& p1 = points[1];
    const Point a0 = ToPoint(p0.anchor), a1 = ToPoint(p1.anchor);
    const double straightLimit = static_cast<double>(0.0017453293f);
    if (std::fabs(AngleAt(a0, ToPoint(p0.outHandle), a1)) <= straightLimit &&
        std::fabs(AngleAt(a1, ToPoint(p1.inHandle), a0)) <= straightLimit) {
        p0.inHandle = p0.outHandle = p0.anchor;
        p1.inHandle = p1.outHandle = p1.anchor;
    }

    const std::size_t begin = points_.size();
    AppendLinePoint(a0);
    Flatten(SegmentOf(p0, p1), 0);
    std::vector<Point> q;
    q.reserve(points_.size() - begin);
    for (std::size_t i = begin; i < points_.size(); ++i) q.push_back(ToPoint(points_[i].p1));
    points_.resize(begin);
    q.front() = a0;
    q.back() = a1;

    const std::size_t m = q.size();
    if (m < 3) {
        for (Point p : q) AppendLinePoint(p);
        return;
    }
    auto scaled = [scale](Point p) { return VKPOINT{p.x / scale, p.y / scale}; };
    std::size_t i = 2;
    for (; i < m; i += 2) {
        VKCURVEPOINT r{};
        r.kind = kSplinePiece;
        r.p1 = scaled(i == 2 ? q[0] : q[i - 3]);
        r.p2 = scaled(q[i - 1]);
        r.p3 = scaled(q[i]);
        points_.push_back(r);
    }
    if (i == m) AppendLinePoint(q[m - 1]);
}

}  // namespace vk::geom
