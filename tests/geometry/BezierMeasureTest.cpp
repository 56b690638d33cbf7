// Bezier segment length, division at a parameter and at a length, corner angles and the both-sides test.
#include <gtest/gtest.h>
#include <vk/VkVi.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kQuarterHandle = 4.0 / 3.0 * std::tan(kPi / 8);  // cubic quarter circle of radius 1

VKBEZIERPOINT Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, {}}; }
VKBEZIERPOINT Smooth(VKPOINT anchor, VKPOINT in, VKPOINT out) { return {anchor, in, out, {}}; }

double Length(const VKBEZIERPOINT& a, const VKBEZIERPOINT& b) {
    double length = -1;
    VkViGetBezierLength(&a, &b, &length);
    return length;
}

TEST(BezierLength, MeasuresTheFlattenedSegment) {
    const struct {
        const char* name;
        VKBEZIERPOINT start, end;
        double length, eps;
    } cases[] = {
        {"handles on the anchors", Corner(0, 0), Corner(3, 4), 5.0, 1e-12},
        {"handles along the chord", Smooth({0, 0}, {0, 0}, {30, 0}), Smooth({100, 0}, {70, 0}, {100, 0}), 100.0, 1e-9},
        // a quarter of the circle of radius 10: 10 pi / 2 = 15.708; the cubic is 0.03 % longer
        {"quarter circle", Smooth({10, 0}, {10, 0}, {10, 10 * kQuarterHandle}),
         Smooth({0, 10}, {10 * kQuarterHandle, 10}, {0, 10}), 5 * kPi, 0.01},
        {"a point", Corner(2, 2), Corner(2, 2), 0.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(Length(c.start, c.end), c.length, c.eps) << c.name;
}

TEST(DivideBezier, SplitsAtTheParameterInPlace) {
    const VKBEZIERPOINT start = Smooth({0, 0}, {-1, -1}, {0, 8}), end = Smooth({8, 8}, {8, 0}, {9, 9});
    for (double t : {0.0, 0.25, 0.5, 1.0, 1.5}) {
        SCOPED_TRACE(t);
        VKBEZIERPOINT s = start, e = end, m{};
        std::memset(m.extra, 0xAB, sizeof m.extra);
        ASSERT_EQ(VkViDivideBezier(&s, &e, t, &m), 0UL);
        const double u = 1 - t;
        // anchor u^3 P0 + 3u^2 t P1 + 3u t^2 P2 + t^3 P3 with P0 (0, 0), P1 (0, 8), P2 (8, 0), P3 (8, 8)
        EXPECT_NEAR(m.anchor.x, 3 * u * t * t * 8 + t * t * t * 8, 1e-12);
        EXPECT_NEAR(m.anchor.y, 3 * u * u * t * 8 + t * t * t * 8, 1e-12);
        EXPECT_NEAR(m.inHandle.x, t * t * 8, 1e-12);           // u^2 P0 + 2ut P1 + t^2 P2
        EXPECT_NEAR(m.outHandle.y, u * u * 8 + t * t * 8, 1e-12);  // u^2 P1 + 2ut P2 + t^2 P3
        EXPECT_NEAR(s.outHandle.y, t * 8, 1e-12);               // u P0 + t P1
        EXPECT_NEAR(e.inHandle.x, 8, 1e-12);                    // u P2 + t P3
        EXPECT_NEAR(e.inHandle.y, t * 8, 1e-12);
        // Only the handles next to the cut move, and the middle keeps its extra bytes.
        EXPECT_EQ(s.inHandle.x, -1.0);
        EXPECT_EQ(s.anchor.x, 0.0);
        EXPECT_EQ(e.outHandle.x, 9.0);
        EXPECT_EQ(m.extra[7], 0xAB);
        if (t == 0.0) {
            EXPECT_EQ(s.outHandle.x, s.anchor.x);
            EXPECT_EQ(s.outHandle.y, s.anchor.y);
            EXPECT_EQ(m.anchor.x, start.anchor.x);
            EXPECT_EQ(m.anchor.y, start.anchor.y);
        }
        if (t >= 0.0 && t <= 1.0) {
            EXPECT_NEAR(Length(s, m) + Length(m, e), Length(start, end), 0.01);
        }
    }
}

TEST(DivideBezierByLength, FirstPartIsWithinOneMillimetre) {
    const struct {
        const char* name;
        VKBEZIERPOINT start, end;
        double length;   // requested
        double wanted;   // what the first part must come within 1 mm of
    } cases[] = {
        {"line, 30 of 100", Corner(0, 0), Corner(100, 0), 30, 30},
        {"line, 99.5 of 100", Corner(0, 0), Corner(100, 0), 99.5, 99.5},
        {"zero length", Corner(0, 0), Corner(100, 0), 0, 0},
        {"negative length counts as 0", Corner(0, 0), Corner(100, 0), -5, 0},
        {"NaN length counts as 0", Corner(0, 0), Corner(100, 0), std::numeric_limits<double>::quiet_NaN(), 0},
        {"curve", Smooth({0, 0}, {0, 0}, {0, 400}), Smooth({800, 0}, {800, 400}, {800, 0}), 555, 555},
        {"longer than the segment extrapolates", Corner(0, 0), Corner(10, 0), 12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VKBEZIERPOINT s = c.start, e = c.end, m{};
        std::memset(m.extra, 0xAB, sizeof m.extra);
        VkViDivideBezierByLength(&s, &e, c.length, &m);
        EXPECT_NEAR(Length(s, m), c.wanted, 1.0);
        EXPECT_EQ(s.anchor.x, c.start.anchor.x);
        EXPECT_EQ(e.anchor.x, c.end.anchor.x);
        EXPECT_EQ(m.extra[0], 0);  // the middle is written whole
        if (c.wanted < Length(c.start, c.end)) {  // without extrapolation the two parts make the whole
            EXPECT_NEAR(Length(s, m) + Length(m, e), Length(c.start, c.end), 0.05);
        }
    }
}

TEST(DivideBezierByLength, ASearchThatCannotLandEndsWithTheClosestSplit) {
    // A segment of length 0 can never reach 5 mm: the search gives up and keeps a split of the point.
    VKBEZIERPOINT s = Corner(3, 3), e = Corner(3, 3), m{};
    VkViDivideBezierByLength(&s, &e, 5, &m);
    EXPECT_NEAR(m.anchor.x, 3.0, 1e-6);
    EXPECT_NEAR(m.anchor.y, 3.0, 1e-6);

    // 10 km sought on an arch of 200 mm: every split is measured on the extrapolated cubic in up to 2^18
    // points, and the 1.5 / 0.5 steps would need about one try per 3 mm to land. The search ends within its
    // budget of measured points and keeps the closest split, which is no worse than its first try at t = 0.5.
    const VKBEZIERPOINT archStart = Smooth({0, 0}, {0, 0}, {0, 100}), archEnd = Smooth({100, 0}, {100, 100}, {100, 0});
    const double sought = 1e7;
    VKBEZIERPOINT s0 = archStart, e0 = archEnd, m0{};
    ASSERT_EQ(VkViDivideBezier(&s0, &e0, 0.5, &m0), 0UL);
    s = archStart;
    e = archEnd;
    VkViDivideBezierByLength(&s, &e, sought, &m);
    EXPECT_LE(std::fabs(Length(s, m) - sought), std::fabs(Length(s0, m0) - sought));
    EXPECT_EQ(s.anchor.x, 0.0);
    EXPECT_EQ(e.anchor.x, 100.0);
    EXPECT_TRUE(std::isfinite(m.anchor.x) && std::isfinite(m.anchor.y));
}

TEST(CornerAngle, TurnsFromTheIncomingToTheOutgoingDirection) {
    const struct {
        const char* name;
        VKBEZIERPOINT prev, point, next;
        double angle;
    } cases[] = {
        {"straight through handles", Corner(-10, 0), Smooth({0, 0}, {-1, 0}, {1, 0}), Corner(10, 0), kPi},
        // Handles on the anchor: the curve is sampled at t = 0.9 before and t = 0.1 after the corner,
        // (-0.28, 0) and (0, 0.28); from the first to the second turns by -pi / 2, i.e. 3 pi / 2.
        {"left turn of corners", Corner(-10, 0), Corner(0, 0), Corner(0, 10), 3 * kPi / 2},
        {"right turn of corners", Corner(-10, 0), Corner(0, 0), Corner(0, -10), kPi / 2},
        {"handle within the grid cell counts as none", Corner(-10, 0), Smooth({0, 0}, {0.004, 0.0}, {0, 0}),
         Corner(0, -10), kPi / 2},
        {"handles give the directions", Corner(-10, 0), Smooth({0, 0}, {1, -1}, {1, 1}), Corner(10, 0), kPi / 2},
    };
    for (const auto& c : cases) {
        const double angle = VkViCalcAngleOfBezier(&c.point, &c.prev, &c.next);
        EXPECT_NEAR(angle, c.angle, 1e-6) << c.name;
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 2 * kPi);
    }
}

TEST(BothSidesCutLine, ComparesStrictlyWithTheLimitOnTheFlaggedSide) {
    const struct {
        double angle, limit;
        int inside, clockwise, result;
    } cases[] = {
        {-0.5, 0.5, 1, 1, 0}, {-0.6, 0.5, 1, 1, 1}, {0.6, 0.5, 1, 1, 0}, {-0.6, 0.5, 0, 0, 1},
        {0.6, 0.5, 0, 1, 1},  {0.5, 0.5, 0, 1, 0},  {-0.6, 0.5, 1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VkViIsBothSidesCutLine(c.angle, c.limit, c.inside, c.clockwise), c.result)
            << c.angle << " " << c.limit << " " << c.inside << " " << c.clockwise;
    }
}

}  // namespace
