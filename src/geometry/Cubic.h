// Small value types for the geometry code: a 2-D vector and a cubic Bezier segment, with the de Casteljau
// splits that the measurement, division and conversion functions share. The scalar is a template parameter
// because the arc fitting works in single precision and everything else in double precision.
#ifndef VK_GEOMETRY_CUBIC_H
#define VK_GEOMETRY_CUBIC_H

#include <vk/VkTypes.h>

#include <cmath>
#include <utility>

namespace vk::geom {

template <class T>
struct Vec2 {
    T x, y;

    friend Vec2 operator+(Vec2 p, Vec2 q) { return {p.x + q.x, p.y + q.y}; }
    friend Vec2 operator-(Vec2 p, Vec2 q) { return {p.x - q.x, p.y - q.y}; }
    friend Vec2 operator*(T s, Vec2 p) { return {s * p.x, s * p.y}; }
    friend bool operator==(Vec2 p, Vec2 q) { return p.x == q.x && p.y == q.y; }
    friend bool operator!=(Vec2 p, Vec2 q) { return !(p == q); }
};

template <class T>
T Cross(Vec2<T> u, Vec2<T> v) {
    return u.x * v.y - u.y * v.x;
}
template <class T>
T Dot(Vec2<T> u, Vec2<T> v) {
    return u.x * v.x + u.y * v.y;
}
template <class T>
T Distance(Vec2<T> p, Vec2<T> q) {
    const T dx = q.x - p.x, dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

using Point = Vec2<double>;

inline Point ToPoint(const VKPOINT& p) { return {p.x, p.y}; }
inline VKPOINT ToRecord(Point p) { return {p.x, p.y}; }

// The cubic from p0 (start anchor) with controls p1 (start's out-handle) and p2 (end's in-handle) to p3 (end
// anchor).
template <class T>
struct Cubic {
    Vec2<T> p0, p1, p2, p3;

    // The point at parameter t with the handles of a split there:
    //   anchor    u^3 P0 + 3u^2 t P1 + 3u t^2 P2 + t^3 P3     (u = 1 - t)
    //   in-handle u^2 P0 + 2ut P1 + t^2 P2,   out-handle u^2 P1 + 2ut P2 + t^2 P3
    // and the shortened outer handles u P0 + t P1 (start's out) and u P2 + t P3 (end's in).
    struct Split {
        Vec2<T> startOut, middleIn, middle, middleOut, endIn;
    };

    Split SplitAt(T t) const {
        const T u = T(1) - t;
        const T uuu = u * u * u, uut3 = T(3) * u * u * t, utt3 = T(3) * u * t * t, ttt = t * t * t;
        const T uu = u * u, ut2 = T(2) * u * t, tt = t * t;
        Split s;
        s.startOut = {u * p0.x + t * p1.x, u * p0.y + t * p1.y};
        s.middleIn = {uu * p0.x + ut2 * p1.x + tt * p2.x, uu * p0.y + ut2 * p1.y + tt * p2.y};
        s.middle = {uuu * p0.x + uut3 * p1.x + utt3 * p2.x + ttt * p3.x,
                    uuu * p0.y + uut3 * p1.y + utt3 * p2.y + ttt * p3.y};
        s.middleOut = {uu * p1.x + ut2 * p2.x + tt * p3.x, uu * p1.y + ut2 * p2.y + tt * p3.y};
        s.endIn = {u * p2.x + t * p3.x, u * p2.y + t * p3.y};
        return s;
    }

    // The split at t = 1/2 written with the exact midpoint weights:
    //   M = (P0 + 3P1 + 3P2 + P3) / 8, M's handles (P0 + 2P1 + P2) / 4 and (P1 + 2P2 + P3) / 4,
    //   start's out (P0 + P1) / 2, end's in (P2 + P3) / 2.
    Split SplitHalf() const {
        Split s;
        s.startOut = {(p0.x + p1.x) / T(2), (p0.y + p1.y) / T(2)};
        s.middleIn = {(p0.x + T(2) * p1.x + p2.x) / T(4), (p0.y + T(2) * p1.y + p2.y) / T(4)};
        s.middle = {(p0.x + T(3) * p1.x + T(3) * p2.x + p3.x) / T(8),
                    (p0.y + T(3) * p1.y + T(3) * p2.y + p3.y) / T(8)};
        s.middleOut = {(p1.x + T(2) * p2.x + p3.x) / T(4), (p1.y + T(2) * p2.y + p3.y) / T(4)};
        s.endIn = {(p2.x + p3.x) / T(2), (p2.y + p3.y) / T(2)};
        return s;
    }

    static Cubic FirstPart(const Split& s, Vec2<T> start) { return {start, s.startOut, s.middleIn, s.middle}; }
    static Cubic SecondPart(const Split& s, Vec2<T> end) { return {s.middle, s.middleOut, s.endIn, end}; }

    bool IsFinite() const {
        return std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(p1.x) && std::isfinite(p1.y) &&
               std::isfinite(p2.x) && std::isfinite(p2.y) && std::isfinite(p3.x) && std::isfinite(p3.y);
    }
};

using Segment = Cubic<double>;

// The segment that joins two stored Bezier points.
inline Segment SegmentOf(const VKBEZIERPOINT& start, const VKBEZIERPOINT& end) {
    return {ToPoint(start.anchor), ToPoint(start.outHandle), ToPoint(end.inHandle), ToPoint(end.anchor)};
}

// Writes a split back into the records: start's out-handle, end's in-handle and the middle point's three
// positions (the middle's `extra` is left as it is).
inline void StoreSplit(const Segment::Split& s, VKBEZIERPOINT& start, VKBEZIERPOINT& end, VKBEZIERPOINT& middle) {
    start.outHandle = ToRecord(s.startOut);
    end.inHandle = ToRecord(s.endIn);
    middle.anchor = ToRecord(s.middle);
    middle.inHandle = ToRecord(s.middleIn);
    middle.outHandle = ToRecord(s.middleOut);
}

}  // namespace vk::geom

#endif
