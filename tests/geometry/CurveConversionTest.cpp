// The curve conversions: arcs to Bezier points, polyline flattening, arc fitting, spline pieces, and the
// sampled interpolating spline.
#include <gtest/gtest.h>
#include <vk/VkVi.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "geometry/CVkConvertPt.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Handle length that makes a cubic match a quarter circle of radius 1: 4/3 tan(90 deg / 4).
const double kQuarterHandle = 4.0 / 3.0 * std::tan(kPi / 8);

// Owns a returned array and releases it the only way the caller may.
struct Curve {
    VKCURVEPOINT* points = nullptr;
    int count = -1;
    ~Curve() { VkViFreePoints(points); }
    const VKCURVEPOINT& operator[](int i) const { return points[i]; }
};

VKBEZIERPOINT Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, {}}; }
VKBEZIERPOINT Smooth(VKPOINT anchor, VKPOINT in, VKPOINT out) { return {anchor, in, out, {}}; }

// The quarter circle of radius r around the origin from (r, 0) to (0, r) as one segment.
std::vector<VKBEZIERPOINT> QuarterCircle(double r, double startHandle = kQuarterHandle,
                                         double endHandle = kQuarterHandle) {
    return {Smooth({r, 0}, {r, 0}, {r, startHandle * r}), Smooth({0, r}, {endHandle * r, r}, {0, r})};
}

double Radius(VKPOINT p, VKPOINT c = {0, 0}) { return std::hypot(p.x - c.x, p.y - c.y); }

// The point at t = 1/2 of the piece from a to b.
VKPOINT PieceMiddle(const VKCURVEPOINT& a, const VKCURVEPOINT& b) {
    return {(a.p1.x + 3 * a.p3.x + 3 * b.p2.x + b.p1.x) / 8, (a.p1.y + 3 * a.p3.y + 3 * b.p2.y + b.p1.y) / 8};
}

// ---------------------------------------------------------------------------------------------------------
// Arc to curves

struct ArcCase {
    const char* name;
    VKARCPOINT arc;
    int points;          // sweep / 60 rounded up, plus one
    double pieceDegrees;  // |sweep| / pieces
};

TEST(ArcToCurves, PieceCountsHandlesAndNodesFollowTheSweep) {
    const VKPOINT o{0, 0};
    const ArcCase cases[] = {
        {"quarter ccw", {{10, 0}, {0, 10}, o, 90, 1}, 3, 45},
        {"quarter cw", {{10, 0}, {0, -10}, o, 90, -1}, 3, 45},
        {"negative sweep like its magnitude", {{10, 0}, {0, 10}, o, -90, 1}, 3, 45},
        {"exactly 60", {{10, 0}, {5, 10 * std::sqrt(0.75)}, o, 60, 1}, 2, 60},
        {"just above 60", {{10, 0}, {10 * std::cos(1.0472), 10 * std::sin(1.0472)}, o, 60.0001, 1}, 3, 30.00005},
        {"full circle", {{15, 5}, {15, 5}, {5, 5}, 360, 1}, 7, 60},
        {"start above the centre", {{0, 10}, {-10, 0}, o, 90, 1}, 3, 45},
        {"start below the centre, cw", {{0, -10}, {-10, 0}, o, 90, -1}, 3, 45},
        {"direction 0 turns clockwise", {{10, 0}, {0, -10}, o, 90, 0}, 3, 45},
        {"two turns", {{10, 0}, {10, 0}, o, 720, 1}, 13, 60},
        {"a turn and a quarter", {{10, 0}, {0, 10}, o, 450, 1}, 9, 56.25},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        Curve curve;
        ASSERT_EQ(VkViArcToCurves(&c.arc, &curve.points, &curve.count), 0UL);
        ASSERT_EQ(curve.count, c.points);
        const VKPOINT centre = c.arc.center;
        const double r = Radius(c.arc.start, centre);
        // k = tan(theta / 4) * 4r / 3; for the quarter of radius 10: tan(11.25 deg) * 40 / 3 = 2.652
        const double k = std::tan(c.pieceDegrees / 4 * kPi / 180) * 4 * r / 3;
        // The end nodes are the arc's own start and end on the 0.001 grid.
        EXPECT_NEAR(curve[0].p1.x, c.arc.start.x, 0.0005);
        EXPECT_NEAR(curve[0].p1.y, c.arc.start.y, 0.0005);
        EXPECT_NEAR(curve[c.points - 1].p1.x, c.arc.end.x, 0.0005);
        EXPECT_NEAR(curve[c.points - 1].p1.y, c.arc.end.y, 0.0005);
        EXPECT_EQ(curve[0].p2.x, curve[0].p1.x);  // no handle before the first node
        EXPECT_EQ(curve[c.points - 1].p3.y, curve[c.points - 1].p1.y);
        const double sense = c.arc.direction == 1 ? 1.0 : -1.0;
        for (int i = 0; i < c.points; ++i) {
            const VKCURVEPOINT& p = curve[i];
            EXPECT_EQ(p.kind, 2);
            EXPECT_NEAR(Radius(p.p1, centre), r, 0.001);
            if (i + 1 < c.points) {
                EXPECT_NEAR(Radius(p.p3, p.p1), k, 0.0015);
                EXPECT_NEAR(Radius(curve[i + 1].p2, curve[i + 1].p1), k, 0.0015);
                // The out-handle leads in the arc's sense: it lies on the turning side of the radius.
                const double cross = (p.p1.x - centre.x) * (p.p3.y - p.p1.y) - (p.p1.y - centre.y) * (p.p3.x - p.p1.x);
                EXPECT_GT(cross * sense, 0.0) << "piece " << i;
                // The piece's midpoint lies on the circle within the cubic's error and the 0.001 grid.
                EXPECT_NEAR(Radius(PieceMiddle(p, curve[i + 1]), centre), r, 0.002) << "piece " << i;
            }
        }
    }
}

TEST(ArcToCurves, QuarterHandleOfRadiusTen) {
    const VKARCPOINT arc{{10, 0}, {0, 10}, {0, 0}, 90, 1};
    Curve curve;
    ASSERT_EQ(VkViArcToCurves(&arc, &curve.points, &curve.count), 0UL);
    ASSERT_EQ(curve.count, 3);
    // Node 0 at (10, 0) leaves upwards: (10, 0 + k), k = tan(11.25 deg) * 40 / 3 = 2.6521... -> 2.652 on the grid.
    EXPECT_DOUBLE_EQ(curve[0].p3.x, 10.0);
    EXPECT_DOUBLE_EQ(curve[0].p3.y, 2.652);
    // Node 1 at 45 degrees: (7.0710678, 7.0710678) -> 7.071.
    EXPECT_DOUBLE_EQ(curve[1].p1.x, 7.071);
    EXPECT_DOUBLE_EQ(curve[1].p1.y, 7.071);
}

TEST(ArcToCurves, DegenerateSweepsAndCentres) {
    const struct {
        const char* name;
        VKARCPOINT arc;
        int points;
    } cases[] = {
        {"zero sweep is the end point alone", {{10, 0}, {10, 0}, {0, 0}, 0, 0}, 1},
        {"NaN sweep likewise", {{10, 0}, {10, 0}, {0, 0}, kNaN, 1}, 1},
        {"infinite sweep likewise", {{10, 0}, {10, 0}, {0, 0}, HUGE_VAL, 1}, 1},
        {"start on the centre", {{3, 4}, {3, 4}, {3, 4}, 90, 1}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Curve curve;
        ASSERT_EQ(VkViArcToCurves(&c.arc, &curve.points, &curve.count), 0UL);
        ASSERT_EQ(curve.count, c.points);
        for (int i = 0; i < curve.count; ++i) {
            for (VKPOINT p : {curve[i].p1, curve[i].p2, curve[i].p3}) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            }
        }
        EXPECT_EQ(curve[curve.count - 1].p1.x, c.arc.end.x);
        EXPECT_EQ(curve[curve.count - 1].p1.y, c.arc.end.y);
    }
}

TEST(ArcToCurves, HugeSweepIsBoundedAndKeepsItsEndAngle) {
    // 1e9 degrees: 1e9 = 2777777 turns + 280 degrees; drawn with 999 turns plus the 280 degrees.
    const VKARCPOINT arc{{10, 0}, {10 * std::cos(280 * kPi / 180), 10 * std::sin(280 * kPi / 180)}, {0, 0}, 1e9, 1};
    Curve curve;
    ASSERT_EQ(VkViArcToCurves(&arc, &curve.points, &curve.count), 0UL);
    // (999 * 360 + 280) / 60 = 5998.67 -> 5999 pieces, 6000 points
    EXPECT_EQ(curve.count, 6000);
    const VKPOINT beforeLast = curve[curve.count - 2].p1;
    // The last piece spans (359920 / 5999) degrees = 59.997 degrees and ends at 280 degrees.
    const double pieceAngle = 359920.0 / 5999 * kPi / 180;
    EXPECT_NEAR(beforeLast.x, 10 * std::cos(280 * kPi / 180 - pieceAngle), 0.001);
    EXPECT_NEAR(beforeLast.y, 10 * std::sin(280 * kPi / 180 - pieceAngle), 0.001);
}

TEST(Round3, NodesLieOnTheThousandthGrid) {
    const struct {
        VKPOINT start, end;
        VKPOINT roundedStart, roundedEnd;
    } cases[] = {
        {{1.00049, -1.00051}, {-2.00049, 0.00049}, {1.0, -1.001}, {-2.0, 0.0}},
        {{1.00051, 2.4996}, {-0.0004, -7.12345}, {1.001, 2.5}, {0.0, -7.123}},
    };
    for (const auto& c : cases) {
        const VKARCPOINT arc{c.start, c.end, {0, 0}, 10, 1};  // one piece: the two end nodes only
        Curve curve;
        ASSERT_EQ(VkViArcToCurves(&arc, &curve.points, &curve.count), 0UL);
        ASSERT_EQ(curve.count, 2);
        EXPECT_DOUBLE_EQ(curve[0].p1.x, c.roundedStart.x);
        EXPECT_DOUBLE_EQ(curve[0].p1.y, c.roundedStart.y);
        EXPECT_DOUBLE_EQ(curve[1].p1.x, c.roundedEnd.x);
        EXPECT_DOUBLE_EQ(curve[1].p1.y, c.roundedEnd.y);
    }
}

// The arc conversion rounds each node once and takes it as already rounded from then on: rounding a value on
// the grid must give back the same double, up to 2^49 / 1000.
TEST(Round3, RoundingAGridValueGivesItBack) {
    using vk::geom::CVkConvertPt;
    const double bound = 562949953421312.0 / 1000.0;
    std::vector<double> values = {0.0, -0.0, 0.0005, -0.0005, 0.0015, 2.5005, -2.5005, 1e6 + 0.0005, bound * 0.999};
    for (double v : {0.0005, 2.5005, 123456.7895, 9.9995e9, 5.6e11})
        for (double w : {v, -v}) {
            values.push_back(std::nextafter(w, 0.0));
            values.push_back(std::nextafter(w, 2 * w));
        }
    std::uint64_t state = 20241224;
    for (int i = 0; i < 200000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
        const double magnitude = std::pow(10.0, -4 + 15.7 * static_cast<double>(i % 97) / 96);
        values.push_back((i % 2 ? -1 : 1) * unit * magnitude);
    }
    for (double v : values) {
        const double once = CVkConvertPt::Round3(v);
        if (!(std::fabs(once) < bound)) continue;
        const double twice = CVkConvertPt::Round3(once);
        ASSERT_EQ(std::memcmp(&once, &twice, sizeof once), 0) << "v = " << v << ": " << once << " became " << twice;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Polyline

Curve Flatten(const std::vector<VKBEZIERPOINT>& points, double maxLength, double tolerance, int mode) {
    Curve curve;
    EXPECT_EQ(VkViCurvesToPoints(points.data(), static_cast<int>(points.size()), maxLength, tolerance, &curve.points,
                                 &curve.count, mode),
              0UL);
    return curve;
}

TEST(CurvesToPoints, StraightSegmentsKeepTheirAnchorsAndRepeatInnerOnes) {
    const struct {
        const char* name;
        std::vector<VKBEZIERPOINT> points;
        double maxLength;
        std::vector<VKPOINT> expected;
    } cases[] = {
        {"one straight segment", {Corner(0, 0), Corner(10, 0)}, 31000, {{0, 0}, {10, 0}}},
        {"inner anchor twice", {Corner(0, 0), Corner(10, 0), Corner(10, 5)}, 31000, {{0, 0}, {10, 0}, {10, 0}, {10, 5}}},
        // Handles at the thirds make the line's parameter uniform: 100 mm is halved until the pieces are shorter
        // than 30 mm, four of 25 mm.
        {"maximum length", {Smooth({0, 0}, {0, 0}, {100.0 / 3, 0}), Smooth({100, 0}, {200.0 / 3, 0}, {100, 0})}, 30,
         {{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}},
        {"chord exactly the maximum is split", {Corner(0, 0), Corner(0, 8)}, 8, {{0, 0}, {0, 4}, {0, 8}}},
        {"same grid cell is flat at once", {Corner(0.001, 0.001), Smooth({0.009, 0.002}, {5, 5}, {0, 0})}, 31000,
         {{0.001, 0.001}, {0.009, 0.002}}},
        // A chord within one grid column is measured as the level line through its end: controls 5 mm to the
        // side but within 0.042 of y = 0.03 leave the piece flat.
        {"vertical chord against the level of its end",
         {Smooth({0, 0}, {0, 0}, {5, 0}), Smooth({0, 0.03}, {5, 0.03}, {0, 0.03})}, 31000, {{0, 0}, {0, 0.03}}},
        {"single point", {Corner(1, 1)}, 31000, {}},
        {"no points", {}, 31000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Curve curve = Flatten(c.points, c.maxLength, 0.042, 1);
        ASSERT_EQ(curve.count, static_cast<int>(c.expected.size()));
        if (c.expected.empty()) {
            EXPECT_EQ(curve.points, nullptr);
        }
        for (int i = 0; i < curve.count; ++i) {
            EXPECT_EQ(curve[i].kind, 0);
            EXPECT_NEAR(curve[i].p1.x, c.expected[i].x, 1e-12);
            EXPECT_NEAR(curve[i].p1.y, c.expected[i].y, 1e-12);
        }
    }
}

TEST(CurvesToPoints, CurvedSegmentStaysWithinTheTolerance) {
    for (double tolerance : {0.5, 0.042, 0.001}) {
        SCOPED_TRACE(tolerance);
        Curve curve = Flatten(QuarterCircle(10), 31000, tolerance, 1);
        ASSERT_GE(curve.count, 3);
        EXPECT_DOUBLE_EQ(curve[0].p1.x, 10.0);
        EXPECT_DOUBLE_EQ(curve[curve.count - 1].p1.y, 10.0);
        for (int i = 0; i < curve.count; ++i) EXPECT_NEAR(Radius(curve[i].p1), 10.0, 0.003);  // cubic's own error
        for (int i = 1; i < curve.count; ++i) {
            const VKPOINT a = curve[i - 1].p1, b = curve[i].p1;
            // The chord's middle falls inside the circle by its sagitta, at most the tolerance.
            EXPECT_GT(Radius({(a.x + b.x) / 2, (a.y + b.y) / 2}), 10.0 - tolerance - 0.003);
        }
    }
}

TEST(CurvesToPoints, FlatteningEndsForInputsThatCannotBecomeFlat) {
    const struct {
        const char* name;
        std::vector<VKBEZIERPOINT> points;
        double maxLength, tolerance;
        int mode;
        bool gridFine;  // consecutive points less than one 0.01 step apart in each axis
    } cases[] = {
        {"mode 0 flattens to the grid", QuarterCircle(10), 31000, 0.042, 0, true},
        {"mode 0 on a diagonal line", {Corner(0, 0), Corner(3, 3)}, 31000, 0.042, 0, true},
        {"zero maximum length", QuarterCircle(10), 0, 0.042, 1, true},
        {"negative maximum length", {Corner(0, 0), Corner(5, 1)}, -1, 0.042, 1, true},
        {"NaN maximum length", {Corner(0, 0), Corner(5, 1)}, kNaN, 0.042, 1, true},
        {"negative tolerance", QuarterCircle(10), 31000, -0.1, 1, true},
        {"huge coordinates", {Corner(0, 0), Smooth({1e300, 1e300}, {1e300, 0}, {1e300, 1e300})}, 31000, 0.042, 1,
         false},
        {"10 km away with a negative tolerance reaches the depth bound",
         {Corner(0, 0), Smooth({1e7, 1e7}, {1e7, 0}, {1e7, 1e7})}, 31000, -1, 1, false},
        {"NaN coordinates", {Corner(0, 0), Corner(kNaN, 5)}, 31000, 0.042, 1, false},
        {"infinite coordinates", {Corner(0, 0), Smooth({HUGE_VAL, 5}, {1, 1}, {0, 0})}, 31000, 0.042, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Curve curve = Flatten(c.points, c.maxLength, c.tolerance, c.mode);
        ASSERT_GE(curve.count, 2);
        EXPECT_LE(curve.count, (1 << 18) + 1);  // one segment: the start and at most 2^18 pieces
        EXPECT_EQ(curve[curve.count - 1].p1.y, c.points.back().anchor.y);
        if (c.gridFine) {
            for (int i = 1; i < curve.count; ++i) {
                EXPECT_LT(std::fabs(curve[i].p1.x - curve[i - 1].p1.x), 0.01) << i;
                EXPECT_LT(std::fabs(curve[i].p1.y - curve[i - 1].p1.y), 0.01) << i;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Arc fitting

Curve FitArcs(const std::vector<VKBEZIERPOINT>& points, double scale) {
    Curve curve;
    EXPECT_EQ(VkViCurvesToArc(points.data(), static_cast<int>(points.size()), 31000, 0.042, &curve.points,
                              &curve.count, scale),
              0UL);
    return curve;
}

TEST(CurvesToArc, QuarterCircleIsOneArc) {
    Curve curve = FitArcs(QuarterCircle(10), 2.0);
    ASSERT_EQ(curve.count, 1);
    const VKCURVEPOINT& arc = curve[0];
    EXPECT_EQ(arc.kind, 1);
    // Start (10, 0), end (0, 10), midpoint (7.0711, 7.0711), centre (0, 0), all divided by the scale 2.
    EXPECT_NEAR(arc.p1.x, 5.0, 1e-6);
    EXPECT_NEAR(arc.p1.y, 0.0, 1e-6);
    EXPECT_NEAR(arc.p2.x, 0.0, 1e-6);
    EXPECT_NEAR(arc.p2.y, 5.0, 1e-6);
    EXPECT_NEAR(arc.p3.x, 10 * std::sqrt(0.5) / 2, 1e-3);
    EXPECT_NEAR(arc.p3.y, 10 * std::sqrt(0.5) / 2, 1e-3);
    EXPECT_NEAR(arc.p4.x, 0.0, 0.005);
    EXPECT_NEAR(arc.p4.y, 0.0, 0.005);
    EXPECT_EQ(arc.direction, -1);  // the sense test of the fitting gives -1 for this counter-clockwise quarter
}

TEST(CurvesToArc, PiecesThatAreNotCircularAreSplitOrFlattened) {
    // Unequal handles: the two centre estimates disagree by more than 0.1 % of the radius.
    Curve lopsided = FitArcs(QuarterCircle(10, 0.9, 0.2), 1.0);
    ASSERT_GE(lopsided.count, 2);
    // The pieces run from the start to the end without a gap.
    const VKCURVEPOINT& first = lopsided[0];
    EXPECT_NEAR(first.p1.x, 10.0, 1e-6);
    EXPECT_NEAR(first.p1.y, 0.0, 1e-6);
    const VKCURVEPOINT& last = lopsided[lopsided.count - 1];
    const VKPOINT end = last.kind == 1 ? last.p2 : last.p1;
    EXPECT_NEAR(end.x, 0.0, 1e-6);
    EXPECT_NEAR(end.y, 10.0, 1e-6);

    // A short straight segment is a polyline: start, flattening points, end again, unscaled.
    Curve straight = FitArcs({Corner(1, 1), Corner(3, 1)}, 10.0);
    ASSERT_EQ(straight.count, 3);
    const double xs[] = {1, 3, 3};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(straight[i].kind, 0);
        EXPECT_DOUBLE_EQ(straight[i].p1.x, xs[i]);
    }
}

TEST(CurvesToArc, OnlyTheLastSegmentCountsAndDegenerateInputEnds) {
    std::vector<VKBEZIERPOINT> three = {Corner(-50, -50)};
    for (const VKBEZIERPOINT& p : QuarterCircle(10)) three.push_back(p);
    Curve curve = FitArcs(three, 1.0);
    ASSERT_EQ(curve.count, 1);
    EXPECT_EQ(curve[0].kind, 1);

    EXPECT_EQ(FitArcs({Corner(1, 1)}, 1.0).count, 0);
    for (const auto& points : {std::vector<VKBEZIERPOINT>{Corner(0, 0), Smooth({kNaN, 1}, {3, 3}, {0, 0})},
                               std::vector<VKBEZIERPOINT>{Smooth({0, 0}, {0, 0}, {1e300, 0}), Corner(1e300, 1e300)},
                               std::vector<VKBEZIERPOINT>{Smooth({0, 0}, {0, 0}, {2e6, 0}), Corner(2e6, 2e6)}}) {
        Curve ended = FitArcs(points, 1.0);
        EXPECT_GE(ended.count, 1);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Spline pieces

TEST(CurvesToSpline, StraightSegmentHasItsHandlesRetracted) {
    // Handles along the chord, one of them 0.05 degree off it: still straight (limit 0.1 degree).
    std::vector<VKBEZIERPOINT> points = {
        Smooth({0, 0}, {-1, 0}, {3, 3 * std::tan(0.05 * kPi / 180)}), Smooth({10, 0}, {7, 0}, {12, 0})};
    Curve curve;
    ASSERT_EQ(VkViCurvesToSpline(points.data(), 2, 31000, 0.042, &curve.points, &curve.count, 1.0), 0UL);
    for (const VKBEZIERPOINT& p : points) {
        EXPECT_EQ(p.inHandle.x, p.anchor.x);
        EXPECT_EQ(p.outHandle.x, p.anchor.x);
        EXPECT_EQ(p.outHandle.y, p.anchor.y);
    }
    ASSERT_EQ(curve.count, 2);  // fewer than three flattened points stay kind-0 points
    EXPECT_EQ(curve[0].kind, 0);
    EXPECT_EQ(curve[1].p1.x, 10.0);

    std::vector<VKBEZIERPOINT> bent = {Smooth({0, 0}, {0, 0}, {3, 0.1}), Corner(10, 0)};  // 1.9 degrees off
    Curve bentCurve;
    ASSERT_EQ(VkViCurvesToSpline(bent.data(), 2, 31000, 0.042, &bentCurve.points, &bentCurve.count, 1.0), 0UL);
    EXPECT_EQ(bent[0].outHandle.y, 0.1);
}

// The pieces are (q0, q1, q2), then (q(i-3), q(i-1), q(i)) for i = 4, 6, ... below m, divided by the scale,
// and q(m-1) alone when m is even; q is the flattening of the same segment.
void ExpectSplinePieces(std::vector<VKBEZIERPOINT> points, double maxLength, double scale) {
    Curve pieces;
    ASSERT_EQ(VkViCurvesToSpline(points.data(), 2, maxLength, 0.042, &pieces.points, &pieces.count, scale), 0UL);
    Curve q = Flatten(points, maxLength, 0.042, 1);
    const int m = q.count;
    ASSERT_GE(m, 3);
    ASSERT_EQ(pieces.count, (m - 1) / 2 + (m % 2 == 0 ? 1 : 0));
    int record = 0;
    for (int i = 2; i < m; i += 2, ++record) {
        const VKCURVEPOINT& r = pieces[record];
        EXPECT_EQ(r.kind, 3);
        const VKPOINT first = q[i == 2 ? 0 : i - 3].p1, middle = q[i - 1].p1, last = q[i].p1;
        EXPECT_DOUBLE_EQ(r.p1.x, first.x / scale);
        EXPECT_DOUBLE_EQ(r.p1.y, first.y / scale);
        EXPECT_DOUBLE_EQ(r.p2.x, middle.x / scale);
        EXPECT_DOUBLE_EQ(r.p2.y, middle.y / scale);
        EXPECT_DOUBLE_EQ(r.p3.x, last.x / scale);
        EXPECT_DOUBLE_EQ(r.p3.y, last.y / scale);
    }
    if (m % 2 == 0) {
        EXPECT_EQ(pieces[record].kind, 0);
        EXPECT_EQ(pieces[record].p1.x, points[1].anchor.x);
        EXPECT_EQ(pieces[record].p1.y, points[1].anchor.y);
    }
}

TEST(CurvesToSpline, PiecesTakeThreeFlattenedPointsEach) {
    {
        SCOPED_TRACE("10 mm line below 3 mm: 0, 1.5625, 3.164, 5, 6.836, 8.4375, 10");
        ExpectSplinePieces({Corner(0, 0), Corner(10, 0)}, 3, 2.0);
    }
    {
        SCOPED_TRACE("quarter circle");
        ExpectSplinePieces(QuarterCircle(10), 31000, 1.0);
    }
    {
        SCOPED_TRACE("quarter circle, fine");
        ExpectSplinePieces(QuarterCircle(10), 0.9, 4.0);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Sampled spline

// Runs the spline over points stored from index 1 on, as the function reads them.
std::vector<VKPOINT> Spline(const std::vector<VKPOINT>& points) {
    std::vector<VKPOINT> in = {{kNaN, kNaN}};  // index 0 is never read
    in.insert(in.end(), points.begin(), points.end());
    const int n = static_cast<int>(points.size());
    std::vector<VKPOINT> out(static_cast<std::size_t>(n > 1 ? 21 * (n - 1) : 1));
    int count = -1;
    EXPECT_EQ(VkViSplineToPoints(in.data(), n, out.data(), &count), 0UL);
    EXPECT_GE(count, 0);
    out.resize(static_cast<std::size_t>(count));
    return out;
}

TEST(SplineToPoints, CollinearPointsGiveTwentyOneSamplesPerChord) {
    // Chords of 10 mm: 3 x 10 = 30 samples, clamped to 21; the line stays a line and ends at p4.
    const std::vector<VKPOINT> out = Spline({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    ASSERT_EQ(out.size(), 63u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i].y, 0.0, 1e-12);
        if (i > 0) {
            EXPECT_GT(out[i].x, out[i - 1].x);
        }
    }
    EXPECT_NEAR(out[20].x, 10.0, 1e-12);
    EXPECT_NEAR(out[41].x, 20.0, 1e-12);
    EXPECT_NEAR(out[62].x, 30.0, 1e-12);
}

TEST(SplineToPoints, SampleCountsAndPassingThroughThePoints) {
    const struct {
        const char* name;
        std::vector<VKPOINT> points;
        std::vector<int> samples;  // per chord
    } cases[] = {
        {"short chords sample once", {{0, 0}, {0.5, 0}, {0.5, 0.9}, {1, 1}}, {1, 1, 1}},
        {"3 per millimetre", {{0, 0}, {2, 0}, {2, 3.5}, {5, 7.5}, {6, 7.5}}, {6, 9, 15, 3}},
        {"three points sample half as many again", {{0, 0}, {2, 0}, {2, 3}}, {9, 13}},  // 6 * 1.5, 9 * 1.5 = 13.5
        {"two points", {{1, 1}, {4, 5}}, {15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<VKPOINT> out = Spline(c.points);
        std::size_t at = 0;
        for (std::size_t k = 0; k < c.samples.size(); ++k) {
            at += static_cast<std::size_t>(c.samples[k]);
            ASSERT_LE(at, out.size());
            EXPECT_NEAR(out[at - 1].x, c.points[k + 1].x, 1e-9);
            EXPECT_NEAR(out[at - 1].y, c.points[k + 1].y, 1e-9);
        }
        EXPECT_EQ(at, out.size());
    }
}

TEST(SplineToPoints, TwoPointsAreAStraightLine) {
    const std::vector<VKPOINT> out = Spline({{1, 1}, {4, 5}});
    ASSERT_EQ(out.size(), 15u);
    for (std::size_t j = 0; j < out.size(); ++j) {
        const double s = static_cast<double>(j + 1) / 15;  // tangents equal the direction: uniform in s
        EXPECT_NEAR(out[j].x, 1 + 3 * s, 1e-12);
        EXPECT_NEAR(out[j].y, 1 + 4 * s, 1e-12);
    }
}

TEST(SplineToPoints, DegenerateInputsAreCopiedOrEmpty) {
    EXPECT_TRUE(Spline({}).empty());
    EXPECT_TRUE(Spline({{1, 2}}).empty());

    // A zero chord has no direction: the points come back as given.
    const std::vector<VKPOINT> repeated = {{0, 0}, {1, 1}, {1, 1}, {2, 0}};
    const std::vector<VKPOINT> out = Spline(repeated);
    ASSERT_EQ(out.size(), repeated.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].x, repeated[i].x);
        EXPECT_EQ(out[i].y, repeated[i].y);
    }
}

TEST(SplineToPoints, MoreThan199PointsAreSampled) {
    // 300 points on a circle of radius 100: chords of 2.1 mm give 6 samples each and the spline hugs the circle.
    std::vector<VKPOINT> circle;
    for (int i = 0; i < 300; ++i) circle.push_back({100 * std::cos(i * 0.021), 100 * std::sin(i * 0.021)});
    const std::vector<VKPOINT> out = Spline(circle);
    ASSERT_EQ(out.size(), 299u * 6u);
    for (const VKPOINT& p : out) EXPECT_NEAR(Radius(p), 100.0, 0.01);
    EXPECT_NEAR(out.back().x, circle.back().x, 1e-9);
    EXPECT_NEAR(out.back().y, circle.back().y, 1e-9);
}

}  // namespace
