// Measurements shared by the geometry functions: the signed angle at a vertex, the 0.01 mm grid cell of a
// coordinate, and the conversion of doubles to integers without undefined behaviour.
#ifndef VK_GEOMETRY_PLANEMEASURE_H
#define VK_GEOMETRY_PLANEMEASURE_H

#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/Cubic.h"

namespace vk::geom {

constexpr double kPi = 3.14159265358979323846;

// The signed angle at o that turns the direction o->p into o->q, in (-pi, pi]: atan2 of the cross product over
// the dot product of u = p - o and v = q - o. Positive when q lies counter-clockwise from p. A vertex that
// coincides with either end, or two equal ends, gives 0.
inline double AngleAt(Point o, Point p, Point q) {
    if (p == o || q == o || p == q) return 0.0;
    const Point u = p - o, v = q - o;
    return std::atan2(Cross(u, v), Dot(u, v));
}

// Truncates towards zero into a 32-bit integer, saturating at the integer's limits; NaN gives 0. A plain cast
// of an out-of-range double is undefined.
inline std::int32_t SaturatingTruncate(double v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// The 0.01 mm grid cell of a coordinate: v x 100 truncated towards zero. Coordinates beyond about 21 km all
// land in the outermost cell.
inline std::int32_t GridCell(double v) { return SaturatingTruncate(v * 100.0); }

inline bool SameGridCell(Point p, Point q) { return GridCell(p.x) == GridCell(q.x) && GridCell(p.y) == GridCell(q.y); }

}  // namespace vk::geom

#endif
