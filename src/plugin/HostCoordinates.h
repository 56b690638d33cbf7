// Model points in host coordinates: millimetres divided into points and rounded to single precision, the
// precision the host keeps. Inline: the drawer converts every point of a drawing.
#ifndef VK_PLUGIN_HOSTCOORDINATES_H
#define VK_PLUGIN_HOSTCOORDINATES_H

#include <vk/VkTypes.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Converts `count` points as ToHostPoint does and tells whether every one of them is an ordinary point (its
// host coordinates within the float range, neither a NaN) lying strictly inside `canvas`. When it is not so,
// what went into `out` is not to be used: the caller converts and checks point by point. On x86-64 a point
// takes one division and one rounding of both coordinates at once; the results are the same bits.
inline bool ToHostPointsInside(const VKPOINT* in, std::size_t count, vkhost::HostPoint* out,
                               const vkhost::HostRect& canvas) {
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    static_assert(sizeof(VKPOINT) == 2 * sizeof(double) && sizeof(vkhost::HostPoint) == 2 * sizeof(double),
                  "points are two doubles, x (h) first");
    const __m128d unit = _mm_set1_pd(kMillimetresPerPoint);
    const __m128d largest = _mm_set1_pd(FLT_MAX), lowest = _mm_set1_pd(-FLT_MAX);
    const __m128d low = _mm_set_pd(canvas.bottom, canvas.left), high = _mm_set_pd(canvas.top, canvas.right);
    __m128d ok = _mm_cmpeq_pd(unit, unit);  // all ones
    for (std::size_t i = 0; i < count; ++i) {
        const __m128d points = _mm_div_pd(_mm_loadu_pd(&in[i].x), unit);
        ok = _mm_and_pd(ok, _mm_and_pd(_mm_cmple_pd(points, largest), _mm_cmpge_pd(points, lowest)));
        __m128 single = _mm_cvtpd_ps(points);
        __asm__("" : "+x"(single));  // as in Single: the rounding must not be folded away
        const __m128d host = _mm_cvtps_pd(single);
        ok = _mm_and_pd(ok, _mm_and_pd(_mm_cmplt_pd(low, host), _mm_cmplt_pd(host, high)));
        _mm_storeu_pd(&out[i].h, host);
    }
    return _mm_movemask_pd(ok) == 3;
#else
    // Here a coordinate beyond the float range converts to an infinity and a NaN stays one: neither lies
    // strictly inside any canvas, so the canvas test covers them.
    bool ok = true;
    for (std::size_t i = 0; i < count; ++i) {
        out[i] = ToHostPoint(in[i]);
        const double h = out[i].h, v = out[i].v;
        ok = ok && canvas.left < h && h < canvas.right && canvas.bottom < v && v < canvas.top;
    }
    return ok;
#endif
}

}  // namespace vkplugin

#endif
