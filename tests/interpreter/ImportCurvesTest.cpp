// End-to-end tests of the curve commands as the document receives them: true arcs (AA, AR, AT, ZC, CI, GP-GL
// W, ] and *), chorded figures (AA and EW with chord angles, EA, ER, W without a factor), splines (ZS, ZD) and
// ellipses (ZE), and the cap on the chords of one figure.
#include "interpreter/ImportTestSupport.h"

#include <cmath>

namespace importtest {
namespace {

constexpr double k = 0.025;  // default millimetres per plotter unit

// One true arc as the builder stores it, in plotter units.
struct ArcCase {
    const char* name;
    std::string bytes;
    std::string outline;
    double sx, sy, cx, cy, ex, ey, sweep;
    short direction;
};

class CurveArc : public ImportTest, public ::testing::WithParamInterface<ArcCase> {};

TEST_P(CurveArc, HandsOverThisArc) {
    const ArcCase& c = GetParam();
    Document doc = ImportOk(c.bytes);
    ASSERT_EQ(c.outline, Outline(doc));
    const VKARCPOINT& arc = doc.paths[0].components.back().arcs.back();
    EXPECT_NEAR(c.sx * k, arc.start.x, 1e-12);
    EXPECT_NEAR(c.sy * k, arc.start.y, 1e-12);
    EXPECT_NEAR(c.cx * k, arc.center.x, 1e-12);
    EXPECT_NEAR(c.cy * k, arc.center.y, 1e-12);
    EXPECT_NEAR(c.ex * k, arc.end.x, 1e-12);
    EXPECT_NEAR(c.ey * k, arc.end.y, 1e-12);
    // Angles come from atan2 in degrees of the firmware's pi (3.141592654), so 180 reads 179.9999999765.
    EXPECT_NEAR(c.sweep, arc.sweep, 1e-7);
    EXPECT_EQ(c.direction, arc.direction);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CurveArc,
    ::testing::Values(
        // Around (0,100) from (0,0): start direction (0,-1) turned by 90 degrees counter-clockwise.
        ArcCase{"AaQuarter", "PU0,0;PD;AA0,100,90;", "O:A1", 0, 0, 0, 100, 100, 100, 90, 1},
        ArcCase{"AaZeroSweep", "PU0,0;PD;AA0,100,0;", "C:A1", 0, 0, 0, 100, 0, 0, 0, 0},
        // Centre (0,0) + (100,0); start direction (-1,0) turned clockwise by 90 degrees is (0,1).
        ArcCase{"ArClockwise", "PU0,0;PD;AR100,0,-90;", "O:A1", 0, 0, 100, 0, 100, 100, 90, -1},
        // End = pen position: the full circle through the middle point around their midpoint.
        ArcCase{"AtFullCircle", "PU0,0;PD;AT100,0,0,0;", "C:A1", 0, 0, 50, 0, 0, 0, 360, 1},
        // S (0,0), M (100,100), E (200,0): centre (100,0), quadrants (3,2,1) turn clockwise and the raw
        // difference 0 - 180 keeps its negative sign.
        ArcCase{"AtClockwiseHalf", "PU0,0;PD;AT100,100,200,0;", "O:A1", 0, 0, 100, 0, 200, 0, -180, -1},
        ArcCase{"ZcLowersThePen", "PU0,0;ZC100,100,200,0;", "O:A1", 0, 0, 100, 0, 200, 0, -180, -1},
        // A negative radius starts at the left, C - (10,0), and still runs counter-clockwise.
        ArcCase{"CiNegativeRadius", "PU100,100;PD;CI-10;", "C:A1", 90, 100, 100, 100, 90, 100, 360, 1},
        ArcCase{"GpglCircleAfterFactor", Etx("M0,0|&1,1,1|W0,0,100,100,0,3600|"), "C:A1", 100, 0, 0, 0, 100, 0,
                360, 1},
        // ] from the pen at (100,0): the centre lies r back along the start angle 0, at (0,0).
        ArcCase{"GpglArcFromPen", Etx("M100,0|]100,100,0,900|"), "O:A1", 100, 0, 0, 0, 0, 100, 90, 1},
        // * with k = 1 turns clockwise: 90 - 0 has the wrong sign, so the sweep is 360 - 90.
        ArcCase{"GpglArcByPoints", Etx("M0,0|*1,100,0,0,100,0,0|"), "O:A1", 100, 0, 0, 0, 0, 100, 270, -1}),
    [](const ::testing::TestParamInfo<ArcCase>& info) { return std::string(info.param.name); });

// Anchors of the first path's first component, plotter units; index < 0 counts from the end.
struct Probe {
    int index;
    double x, y;
};

struct ChordCase {
    const char* name;
    std::string bytes;
    std::string outline;
    std::vector<Probe> probes;
};

class CurveChords : public ImportTest, public ::testing::WithParamInterface<ChordCase> {};

TEST_P(CurveChords, DrawsTheseAnchors) {
    const ChordCase& c = GetParam();
    Document doc = ImportOk(c.bytes);
    ASSERT_EQ(c.outline, Outline(doc));
    const std::vector<VKBEZIERPOINT>& pts = doc.paths[0].components[0].points;
    for (const Probe& p : c.probes) {
        const long i = p.index >= 0 ? p.index : static_cast<long>(pts.size()) + p.index;
        ASSERT_LT(i, static_cast<long>(pts.size()));
        EXPECT_NEAR(p.x * k, pts[i].anchor.x, 1e-12) << c.name << " point " << i;
        EXPECT_NEAR(p.y * k, pts[i].anchor.y, 1e-12) << c.name << " point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CurveChords,
    ::testing::Values(
        // Chords of 30 degrees around (0,100): (100 sin 30, 100 - 100 cos 30) = (50, 13.4) -> (50, 13),
        // (86.6, 50) -> (87, 50), then the end twice.
        ChordCase{"AaChords", "PU0,0;PD;AA0,100,90,30;", "O:B5",
                  {{0, 0, 0}, {1, 50, 13}, {2, 87, 50}, {3, 100, 100}, {4, 100, 100}}},
        ChordCase{"AtCollinear", "PU0,0;PD;AT50,0,100,0;", "O:B3", {{0, 0, 0}, {1, 0, 0}, {2, 100, 0}}},
        // The centre of the circle through these lies about 2 x 10^14 below: straight lines through M.
        ChordCase{"AtCentreBeyondTheLimit", "PU0,0;PD;AT10000000,1,20000000,0;", "O:B4",
                  {{1, 0, 0}, {2, 10000000, 1}, {3, 20000000, 0}}},
        // A full-circle wedge draws no radii: the first anchor is on the circle, not the centre.
        ChordCase{"EwFullCircle", "PU0,0;PD;EW100,0,360,90;", "C:B6",
                  {{0, 100, 0}, {1, 0, 100}, {2, -100, 0}, {3, 0, -100}, {4, 100, 0}, {5, 100, 0}}},
        // A wedge: radius out, chords of 45 degrees ((70.7, 70.7) -> (71, 71)), radius back.
        ChordCase{"EwWedge", "PU0,0;EW100,0,90,45;", "C:B6",
                  {{0, 0, 0}, {1, 100, 0}, {2, 71, 71}, {3, 0, 100}, {4, 0, 100}, {5, 0, 0}}},
        // EA restores the pen state: the pen-up PA afterwards draws nothing.
        ChordCase{"EaRectangle", "PU0,0;EA10,5;PA100,100;", "C:B5",
                  {{0, 0, 0}, {1, 10, 0}, {2, 10, 5}, {3, 0, 5}, {4, 0, 0}}},
        ChordCase{"ErRectangle", "PU10,10;ER-10,5;", "C:B5",
                  {{0, 10, 10}, {1, 0, 10}, {2, 0, 15}, {3, 10, 15}, {4, 10, 10}}},
        // Without a factor W draws chords at the automatic 0.05 degrees: 360 / 0.05 = 7200 chords, the start
        // point, 7199 computed points and the end twice.
        ChordCase{"GpglCircleWithoutFactor", Etx("M0,0|W0,0,100,100,0,3600|"), "C:B7202",
                  {{0, 100, 0}, {-1, 100, 0}}},
        // Different radii make a spiral, chords whatever the factor.
        ChordCase{"GpglSpiral", Etx("M0,0|&1,1,1|W0,0,100,200,0,3600|"), "O:B7202", {{0, 100, 0}, {-1, 200, 0}}},
        // ZS with fewer than four points is a straight line to the last pair.
        ChordCase{"ZsStraight", "PU0,0;ZS0,0,100,0;", "O:B2", {{0, 0, 0}, {1, 100, 0}}},
        // Collinear points spaced 1000 apart: T = 0, 1000, ..., 4000 (the copied last point adds 0). ZD0,1
        // fixes the step at 200: samples at s = 1000 (the pen), 1200, ..., 3800 (stop = 4000 - 10), that is
        // x = 0 to 2800, then the last point. The zero-length first chord is from the pen to the first sample.
        ChordCase{"ZsFixedStep", "PU0,0;ZD0,1;ZS-1000,0,1000,0,2000,0,3000,0;", "O:B17",
                  {{0, 0, 0}, {1, 0, 0}, {2, 200, 0}, {8, 1400, 0}, {15, 2800, 0}, {16, 3000, 0}}}),
    [](const ::testing::TestParamInfo<ChordCase>& info) { return std::string(info.param.name); });

// Shortest distance of the point (x, y) from the ellipse (a cos t, b sin t): the nearest of 720 samples of t,
// refined by ternary search between its neighbours (the distance is unimodal there for any ellipse).
double DistanceFromEllipse(double x, double y, double a, double b) {
    auto at = [&](double t) { return std::hypot(a * std::cos(t) - x, b * std::sin(t) - y); };
    const int samples = 720;
    const double step = 2 * std::acos(-1.0) / samples;
    int best = 0;
    for (int i = 1; i < samples; ++i) {
        if (at(i * step) < at(best * step)) best = i;
    }
    double lo = (best - 1) * step, hi = (best + 1) * step;
    for (int i = 0; i < 100; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (at(m1) < at(m2)) {
            hi = m2;
        } else {
            lo = m1;
        }
    }
    return at((lo + hi) / 2);
}

struct SplineCase {
    const char* name;
    std::string bytes;
    double endX, endY;
};

class CurveSpline : public ImportTest, public ::testing::WithParamInterface<SplineCase> {};

// A spline starts at the pen position, ends at its last pair and never stalls, whatever the step state.
TEST_P(CurveSpline, RunsFromThePenToTheLastPair) {
    const SplineCase& c = GetParam();
    Document doc = ImportOk(c.bytes);
    ASSERT_EQ(1u, doc.paths.size());
    ASSERT_EQ(1u, doc.paths[0].components.size());
    const std::vector<VKBEZIERPOINT>& pts = doc.paths[0].components[0].points;
    ASSERT_GT(pts.size(), 4u);
    EXPECT_NEAR(0, pts.front().anchor.x, 1e-12);
    EXPECT_NEAR(0, pts.front().anchor.y, 1e-12);
    EXPECT_NEAR(c.endX * k, pts.back().anchor.x, 1e-12);
    EXPECT_NEAR(c.endY * k, pts.back().anchor.y, 1e-12);
    // The last 10 units before the end are one straight chord.
    const VKPOINT& before = pts[pts.size() - 2].anchor;
    EXPECT_GE(std::hypot(c.endX * k - before.x, c.endY * k - before.y), 9 * k);
}

std::string ManyPairs(int pairs) {
    std::string text = "PU0,0;ZS-100,0";
    for (int i = 1; i < pairs; ++i) {
        text += "," + std::to_string(100 * i) + "," + std::to_string((i % 2) * 100);
    }
    return text + ";";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CurveSpline,
    ::testing::Values(
        // No ZD before: step 0 in the default mode, which must still advance.
        SplineCase{"DefaultStep", "PU0,0;ZS-100,0,100,100,200,0,300,100;", 300, 100},
        SplineCase{"ZeroStepAfterZd", "PU0,0;ZD0,0;ZS-100,0,100,100,200,0,300,100;", 300, 100},
        SplineCase{"FractionStep", "PU0,0;ZD1,0.5;ZS-100,0,100,100,200,0,300,100;", 300, 100},
        // The leading pair equals the pen position: the curve starts with the reflection of the first pair.
        SplineCase{"LeadingPairAtThePen", "PU0,0;ZS0,0,100,100,200,0,300,100;", 300, 100},
        // 128 distinct pairs, the most one ZS holds (256 numbers): the tables must not overrun.
        SplineCase{"MostPairs", ManyPairs(128), 12700, 100}),
    [](const ::testing::TestParamInfo<SplineCase>& info) { return std::string(info.param.name); });

struct EllipseCase {
    const char* name;
    double a, b;  // semi-axes as given
};

class CurveEllipse : public ImportTest, public ::testing::WithParamInterface<EllipseCase> {};

// ZE around the pen: a closed chain of chords on the ellipse from (A, 0), the pen back at the centre with the
// pen up afterwards (so the next pen-down move starts a new path at the centre).
TEST_P(CurveEllipse, ClosedChordsOnTheEllipse) {
    const EllipseCase& c = GetParam();
    const std::string bytes = "PU0,0;ZE" + std::to_string(static_cast<int>(c.a)) + "," +
                              std::to_string(static_cast<int>(c.b)) + ";PD0,10;";
    Document doc = ImportOk(bytes);
    ASSERT_EQ(2u, doc.paths.size());
    const Path& ellipse = doc.paths[0];
    ASSERT_EQ(1u, ellipse.components.size());
    EXPECT_EQ(1, ellipse.closed);
    const double big = std::max(std::fabs(c.a), std::fabs(c.b)), small = std::min(std::fabs(c.a), std::fabs(c.b));
    const std::vector<VKBEZIERPOINT>& pts = ellipse.components[0].points;
    EXPECT_NEAR(big * k, pts.front().anchor.x, 1e-12);
    EXPECT_NEAR(0, pts.front().anchor.y, 1e-12);
    // Every anchor lies on the ellipse but for the rounding to whole plotter units: at most half a unit per
    // axis, so no further than sqrt(0.5) units from it.
    for (const VKBEZIERPOINT& p : pts) {
        EXPECT_LE(DistanceFromEllipse(p.anchor.x / k, p.anchor.y / k, big, small), std::sqrt(0.5) + 1e-9);
    }
    EXPECT_DOUBLE_EQ(big * k, ellipse.bounds.right);
    EXPECT_DOUBLE_EQ(small * k, ellipse.bounds.top);
    EXPECT_EQ("O:B2", Outline(Document{"", 1, {doc.paths[1]}}));
    EXPECT_NEAR(0, doc.paths[1].components[0].points[0].anchor.x, 1e-12);
    EXPECT_NEAR(0, doc.paths[1].components[0].points[0].anchor.y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Commands, CurveEllipse,
                         ::testing::Values(EllipseCase{"Round", 1000, 800},
                                           // B / A at most 0.5: the zone step rule applies.
                                           EllipseCase{"FlatAtTheBound", 10, 5}, EllipseCase{"Flat", 1000, 100},
                                           EllipseCase{"NegativeAxis", -1000, 800}),
                         [](const ::testing::TestParamInfo<EllipseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ImportTest, EllipseAxesInEitherOrderDrawTheSame) {
    Document wide = ImportOk("PU0,0;ZE1000,800;");
    Document tall = ImportOk("PU0,0;ZE800,1000;");
    ASSERT_EQ(Outline(wide), Outline(tall));
    const std::vector<VKBEZIERPOINT>& a = wide.paths[0].components[0].points;
    const std::vector<VKBEZIERPOINT>& b = tall.paths[0].components[0].points;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].anchor.x, b[i].anchor.x) << i;
        EXPECT_EQ(a[i].anchor.y, b[i].anchor.y) << i;
    }
}

TEST_F(ImportTest, AbsurdChordCountIsCappedAndReported) {
    // A W over 9,999,999.9 degrees would need 2 x 10^8 chords of 0.05 degrees. The figure is drawn with the
    // capped count (360000 chords, evenly spread), the import completes and reports (1,30).
    EXPECT_EQ(gMakeErrCode(1, 30), Import(Etx("M0,0|W0,0,100,100,0,99999999|M0,0|D100,100|")));
    Document doc = ReadActiveDocument();
    ASSERT_EQ("O:B360002 | O:B2", Outline(doc));
    EXPECT_DOUBLE_EQ(100 * k, doc.paths[0].bounds.right);
    EXPECT_DOUBLE_EQ(-100 * k, doc.paths[0].bounds.left);
}

}  // namespace
}  // namespace importtest
