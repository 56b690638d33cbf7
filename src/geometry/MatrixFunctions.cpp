// Affine matrices, point transformation and the point and angle measurements of the geometry library.
// A matrix maps (x, y) to (a x + c y + tx, b x + d y + ty); the concatenating operations apply their
// transformation after the one the matrix already holds.
#include <vk/VkVi.h>

#include <cmath>

#include "foundation/Guard.h"
#include "geometry/PlaneMeasure.h"

using vk::geom::Point;
using vk::geom::ToPoint;

namespace {

constexpr unsigned char kGeometryModule = 8;
constexpr unsigned short kSingularMatrix = 25;

VKPOINT Transform(const VKVIFMATRIX& m, const VKPOINT& p) {
    return {m.a * p.x + m.c * p.y + m.tx, m.b * p.x + m.d * p.y + m.ty};
}

}  // namespace

extern "C" unsigned long VkViSetMatrix(VKVIFMATRIX* m, double a, double b, double c, double d, double tx,
                                       double ty) {
    *m = {a, b, c, d, tx, ty};
    return 0;
}

extern "C" unsigned long VkViSetMatrixIdentity(VKVIFMATRIX* m) {
    *m = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    return 0;
}

extern "C" unsigned long VkViSetMatrixTranslate(VKVIFMATRIX* m, double dx, double dy) {
    *m = {1.0, 0.0, 0.0, 1.0, dx, dy};
    return 0;
}

extern "C" unsigned long VkViSetMatrixScale(VKVIFMATRIX* m, double sx, double sy) {
    *m = {sx, 0.0, 0.0, sy, 0.0, 0.0};
    return 0;
}

extern "C" unsigned long VkViSetMatrixRotate(VKVIFMATRIX* m, double angle) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    *m = {cs, sn, -sn, cs, 0.0, 0.0};
    return 0;
}

extern "C" unsigned long VkViConcatMatrixTranslate(VKVIFMATRIX* m, double dx, double dy) {
    m->tx += dx;
    m->ty += dy;
    return 0;
}

// Scaling after the matrix scales every x output (a, c, tx) by sx and every y output (b, d, ty) by sy.
extern "C" unsigned long VkViConcatMatrixScale(VKVIFMATRIX* m, double sx, double sy) {
    m->a *= sx;
    m->c *= sx;
    m->tx *= sx;
    m->b *= sy;
    m->d *= sy;
    m->ty *= sy;
    return 0;
}

// Rotating after the matrix rotates each output column (a, b), (c, d), (tx, ty) by the angle.
extern "C" unsigned long VkViConcatMatrixRotate(VKVIFMATRIX* m, double angle) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    const VKVIFMATRIX o = *m;
    m->a = o.a * cs - o.b * sn;
    m->b = o.a * sn + o.b * cs;
    m->c = o.c * cs - o.d * sn;
    m->d = o.c * sn + o.d * cs;
    m->tx = o.tx * cs - o.ty * sn;
    m->ty = o.tx * sn + o.ty * cs;
    return 0;
}

extern "C" unsigned long VkViIsMatrixIdentity(const VKVIFMATRIX* m, int* identity) {
    *identity = (m->a == 1.0 && m->b == 0.0 && m->c == 0.0 && m->d == 1.0 && m->tx == 0.0 && m->ty == 0.0) ? 1 : 0;
    return 0;
}

extern "C" unsigned long VkViMatrixCalcPoint(const VKVIFMATRIX* m, const VKPOINT* in, VKPOINT* out) {
    *out = Transform(*m, *in);
    return 0;
}

// The four corners are transformed as they are; a rotating matrix gives a quadrilateral, so nothing is
// re-normalised into a rectangle.
extern "C" unsigned long VkViMatrixCalcRect(const VKVIFMATRIX* m, const VKRECT* in, VKPOINT* leftTop,
                                            VKPOINT* leftBottom, VKPOINT* rightTop, VKPOINT* rightBottom) {
    const VKRECT r = *in;
    *leftTop = Transform(*m, {r.left, r.top});
    *leftBottom = Transform(*m, {r.left, r.bottom});
    *rightTop = Transform(*m, {r.right, r.top});
    *rightBottom = Transform(*m, {r.right, r.bottom});
    return 0;
}

// The inverse of [a c tx; b d ty] by the adjugate over det = a d - b c. Only an exactly zero determinant is
// refused, and then the output is left as it was. The input is read completely first, so `in` and `out` may
// be the same matrix.
extern "C" unsigned long VkViSetInvertMatrix(const VKVIFMATRIX* in, VKVIFMATRIX* out) {
    return vk::Guarded([&] {
        const VKVIFMATRIX m = *in;
        const double det = m.a * m.d - m.b * m.c;
        if (det == 0.0) vk::Raise(kGeometryModule, kSingularMatrix);
        *out = {m.d / det, -(m.b / det), -(m.c / det), m.a / det, (m.ty * m.c - m.tx * m.d) / det,
                (m.tx * m.b - m.a * m.ty) / det};
    });
}

extern "C" int VkViPointEqual(const VKPOINT* p, const VKPOINT* q, double tolerance) {
    return (std::fabs(q->x - p->x) <= tolerance && std::fabs(q->y - p->y) <= tolerance) ? 1 : 0;
}

extern "C" double VkViPointLength(const VKPOINT* p, const VKPOINT* q) {
    return vk::geom::Distance(ToPoint(*p), ToPoint(*q));
}

extern "C" double VkViCalcAngleOfThreePoints(const VKPOINT* p, const VKPOINT* o, const VKPOINT* q) {
    return vk::geom::AngleAt(ToPoint(*o), ToPoint(*p), ToPoint(*q));
}

// The angle swept from the arc's start S to a point P of its circle, turning in the arc's sense, found from
// the chord without reading the start angle. For the counter-clockwise angle phi from S to P around the centre
// C on a circle of radius r: g = (C - S) x (P - C) = -r^2 sin(phi) and h = |P - S|^2 = 2 r^2 (1 - cos(phi)), so
// 2g / h = -cot(phi / 2) and 2 atan(2g / h) = phi - pi. Adding pi gives phi (counter-clockwise); subtracting pi
// and taking the magnitude gives 2 pi - phi (clockwise). P = S is a full turn, g = 0 a half turn.
extern "C" double VkViGetCenterAngle(const VKARCPOINT* arc, const VKPOINT* point, int reverse) {
    int dir = arc->direction;
    if (dir == 0) return 0.0;
    if (reverse != 0) dir = -dir;
    const VKPOINT s = arc->start, c = arc->center, p = *point;
    const double h = (p.x - s.x) * (p.x - s.x) + (p.y - s.y) * (p.y - s.y);
    if (h == 0.0) return 2.0 * vk::geom::kPi;
    const double g = (p.y - c.y) * (c.x - s.x) - (c.y - s.y) * (p.x - c.x);
    if (g == 0.0) return vk::geom::kPi;
    return std::fabs(2.0 * std::atan(2.0 * g / h) + dir * vk::geom::kPi);
}
