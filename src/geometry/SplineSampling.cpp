// Samples a smooth interpolating spline through a list of points (a cubic Hermite curve per chord with
// tangents that make the curve twice continuously differentiable, natural at both ends).
#include <vk/VkVi.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/Guard.h"
#include "geometry/Cubic.h"

using vk::geom::Point;
using vk::geom::ToPoint;

namespace {

// Every chord is sampled at least once and at most this many times.
constexpr int kMaxSamplesPerChord = 21;

// Samples of a chord: three per whole millimetre of its length, half as many again for a spline of exactly
// three points, clamped to 1 .. 21. Worked out in doubles so that no length converts out of range.
int SampleCount(double length, int pointCount) {
    double m = 3.0 * std::trunc(length);
    if (pointCount == 3) m = std::trunc(m * 1.5);
    if (!(m >= 1.0)) return 1;
    if (m > kMaxSamplesPerChord) return kMaxSamplesPerChord;
    return static_cast<int>(m);
}

}  // namespace

// The points p1 .. pn sit at indices 1 .. n of the caller's array. With chords d_k = p(k+1) - p(k), lengths
// L_k and unit directions u_k, the unit-parameter tangents T_k solve the tridiagonal system
//   2 T1 + T2 = 3 u1
//   L_k T(k-1) + 2 (L(k-1) + L_k) T_k + L(k-1) T(k+1) = 3 (L_k u(k-1) + L(k-1) u_k),   k = 2 .. n-1
//   T(n-1) + 2 Tn = 3 u(n-1)
// (strictly diagonally dominant, so elimination without pivoting is stable), and chord k is the Hermite cubic
//   p_k + L_k (T_k s + (3 u_k - 2 T_k - T(k+1)) s^2 + (T_k + T(k+1) - 2 u_k) s^3),   s in (0, 1],
// which ends at p(k+1) for s = 1. The working storage grows with the input, so any count is accepted.
// Fewer than two points have no chord and give no samples; a chord of length zero has no direction, and then
// the points p1 .. pn are returned unchanged.
extern "C" unsigned long VkViSplineToPoints(const VKPOINT* points, int count, VKPOINT* out, int* outCount) {
    return vk::Guarded([&] {
        *outCount = 0;
        const int n = count;
        if (n < 2) return;
        for (int k = 1; k < n; ++k) {
            if (points[k].x == points[k + 1].x && points[k].y == points[k + 1].y) {
                for (int i = 1; i <= n; ++i) out[i - 1] = points[i];
                *outCount = n;
                return;
            }
        }

        const auto size = static_cast<std::size_t>(n) + 1;  // 1-based like the input
        std::vector<double> length(size);
        std::vector<Point> dir(size), tangent(size), rhs(size);
        std::vector<double> sub(size), diag(size), super(size);
        for (int k = 1; k < n; ++k) {
            const Point d = ToPoint(points[k + 1]) - ToPoint(points[k]);
            length[k] = std::sqrt(d.x * d.x + d.y * d.y);
            dir[k] = (1.0 / length[k]) * d;
        }
        diag[1] = 2.0;
        super[1] = 1.0;
        rhs[1] = 3.0 * dir[1];
        for (int k = 2; k < n; ++k) {
            sub[k] = length[k];
            diag[k] = 2.0 * (length[k - 1] + length[k]);
            super[k] = length[k - 1];
            rhs[k] = 3.0 * (length[k] * dir[k - 1] + length[k - 1] * dir[k]);
        }
        sub[n] = 1.0;
        diag[n] = 2.0;
        rhs[n] = 3.0 * dir[n - 1];

        // Forward elimination leaves an upper bidiagonal system with unit diagonal, then back substitution.
        super[1] /= diag[1];
        rhs[1] = (1.0 / diag[1]) * rhs[1];
        for (int k = 2; k <= n; ++k) {
            const double pivot = diag[k] - sub[k] * super[k - 1];
            super[k] = k < n ? super[k] / pivot : 0.0;
            rhs[k] = (1.0 / pivot) * (rhs[k] - sub[k] * rhs[k - 1]);
        }
        tangent[n] = rhs[n];
        for (int k = n - 1; k >= 1; --k) tangent[k] = rhs[k] - super[k] * tangent[k + 1];

        std::int64_t written = 0;  // up to 21 per chord, which can pass the range of int
        for (int k = 1; k < n; ++k) {
            const Point p = ToPoint(points[k]), t0 = tangent[k], t1 = tangent[k + 1], u = dir[k];
            const Point c2 = 3.0 * u - 2.0 * t0 - t1;
            const Point c3 = t0 + t1 - 2.0 * u;
            const int m = SampleCount(length[k], n);
            for (int j = 1; j <= m; ++j) {
                const double s = static_cast<double>(j) / m;
                const Point offset = s * t0 + (s * s) * c2 + (s * s * s) * c3;
                out[written++] = {p.x + length[k] * offset.x, p.y + length[k] * offset.y};
            }
        }
        *outCount = static_cast<int>(written);
    });
}
