// Comparing a distance with a fixed limit as std::hypot would, mostly without calling it. hypot is accurate
// to within an ulp of the true distance but costs a few dozen cycles; the square dx^2 + dy^2 is within a few
// ulps of the true square. Where that square lies clearly below or above the limit's square (by a relative
// 2^-30, many orders beyond both errors), hypot lies on the same side of the limit, so the answer is known;
// only a distance within a hair of the limit, or one whose square overflows or is not a number, is measured
// with hypot itself. The limits are ordinary positive lengths, far above the range where squares underflow.
#ifndef VK_FOUNDATION_DISTANCECOMPARE_H
#define VK_FOUNDATION_DISTANCECOMPARE_H

#include <cmath>

namespace vk {

namespace detail {
// -1 or 1 when the square settles the comparison of hypot(dx, dy) with limit, 0 when hypot must decide.
inline int SquareSide(double dx, double dy, double limit) {
    const double square = dx * dx + dy * dy;
    const double bound = limit * limit;
    if (!std::isfinite(square) || !(limit > 0.0) || !std::isfinite(bound)) return 0;
    if (square < bound * (1.0 - 0x1p-30)) return -1;
    if (square > bound * (1.0 + 0x1p-30)) return 1;
    return 0;
}
}  // namespace detail

// std::hypot(dx, dy) > limit.
inline bool DistanceExceeds(double dx, double dy, double limit) {
    const int side = detail::SquareSide(dx, dy, limit);
    return side != 0 ? side > 0 : std::hypot(dx, dy) > limit;
}

// std::hypot(dx, dy) <= limit.
inline bool DistanceWithin(double dx, double dy, double limit) {
    const int side = detail::SquareSide(dx, dy, limit);
    return side != 0 ? side < 0 : std::hypot(dx, dy) <= limit;
}

}  // namespace vk

#endif
