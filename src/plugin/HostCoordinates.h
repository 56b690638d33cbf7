// Model points in host coordinates: millimetres divided into points and rounded to single precision, the
// precision the host keeps. Inline: the drawer converts every point of a drawing.
#ifndef VK_PLUGIN_HOSTCOORDINATES_H
#define VK_PLUGIN_HOSTCOORDINATES_H

#include <vk/VkTypes.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/HostInterface.h"

namespace vkplugin {

// Host coordinates are points: a model coordinate in millimetres is divided by this and rounded to single
// precision.
constexpr double kMillimetresPerPoint = 0.35277829;

// Rounds to single precision. GCC 12's vectoriser folds a narrowing followed by a widening away for some
// groups of statements, which would hand the host unrounded coordinates, so the rounded value is hidden from
// the optimiser: on x86-64 by an empty instruction that claims to change the register holding it, elsewhere
// by a volatile float (a store and a load).
inline float Single(double x) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    float f = static_cast<float>(x);
    __asm__("" : "+x"(f));
    return f;
#else
    volatile float f = static_cast<float>(x);
    return f;
#endif
}

inline double ToHostCoordinate(double millimetres) {
    const double points = millimetres / kMillimetresPerPoint;
    // Narrowing a finite double beyond the float range is undefined: saturate to the infinity that rounding
    // would give, so such a point still fails the canvas test.
    if (std::isnan(points)) return points;
    if (points > FLT_MAX) return std::numeric_limits<double>::infinity();
    if (points < -FLT_MAX) return -std::numeric_limits<double>::infinity();
    return Single(points);
}

inline vkhost::HostPoint ToHostPoint(const VKPOINT& p) { return {ToHostCoordinate(p.x), ToHostCoordinate(p.y)}; }

// A direction point that is exactly its anchor (as on every line point) converts to the anchor's host point.
inline vkhost::HostPoint ToHostPoint(const VKPOINT& p, const VKPOINT& anchor, const vkhost::HostPoint& hostAnchor) {
    return std::memcmp(&p, &anchor, sizeof p) == 0 ? hostAnchor : ToHostPoint(p);
}

}  // namespace vkplugin

#endif
