// Spline and ellipse commands: ZD settings, ZS point handling and sampling, ZE shape, direction and steps.
#include "interpreter/RecordingSink.h"

#include "interpreter/Commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

// Runs one command's handler directly with the given real parameters (for parameter counts the scanner's
// format never delivers).
void ExecuteWithReals(Plotter& p, int code, std::initializer_list<double> values) {
    PLTFirmState& st = *p.state;
    st.paramCount = 0;
    for (double v : values) {
        std::memcpy(st.params + 8 * st.paramCount, &v, sizeof v);
        ++st.paramCount;
    }
    st.paramCursor = st.params + 8 * st.paramCount;
    st.command = static_cast<std::int16_t>(code);
    ASSERT_EQ(Guarded([&] { ExecuteCommand(st); }), 0u);
}

TEST(Spline, StepSettings) {
    struct Case {
        const char* text;
        int mode;
        double step;
    };
    for (const Case& c : {Case{"ZD0,1;", 1, 200.0},     // trunc(1 x 10) x 20
                          Case{"ZD1,0.5;", 2, 0.005},   // trunc(0.5 x 10) / 1000
                          Case{"ZD0,0.01;", 1, 20.0},   // at least 1 x 20
                          Case{"ZD1,1;ZD0,0;", 0, 0.0},
                          Case{"ZD1,1;ZD2,5;", 2, 0.01},  // mode 2 is no mode: unchanged
                          Case{"ZD0,1;DF;", 0, 200.0}}) {
        Plotter p;
        p.Feed(c.text);
        EXPECT_EQ(p.state->zdMode, c.mode) << c.text;
        EXPECT_DOUBLE_EQ(p.state->zdStep, c.step) << c.text;
    }
}

// Points on a line at equal spacing: the natural spline is the line itself, x(s) = s - 100 on the chord
// length s, from the pen at s = 100 to the last point at 400; sampling stops 10 before the end (s <= 390).
Lines LineSamples(int step) {
    Lines out;
    int previous = 0;
    for (int s = 100; s <= 390; s += step) {
        out.push_back("D " + std::to_string(previous) + ",0 " + std::to_string(s - 100) + ",0");
        previous = s - 100;
    }
    out.push_back("D " + std::to_string(previous) + ",0 300,0");
    return out;
}

struct SplineCase {
    const char* name;
    std::string text;
    Lines expected;  // the lines drawn
};

class SplineDrawing : public ::testing::TestWithParam<SplineCase> {};

TEST_P(SplineDrawing, DrawsExactly) { EXPECT_EQ(DrawnBy(GetParam().text), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Zs, SplineDrawing,
    ::testing::Values(
        SplineCase{"TwoPairsDrawALine", "PD;ZS0,0,100,0;", {"D 0,0 100,0"}},
        // A repeated pair leaves three points: straight lines through the given pairs.
        SplineCase{"ThreePointsDrawLines", "PD;ZS-5,0,100,0,100,0;", {"D 0,0 100,0", "D 100,0 100,0"}},
        // Without ZD the step rule gives no step; 16 units are taken.
        SplineCase{"DefaultStep", "PD;ZS-100,0,100,0,200,0,300,0;", LineSamples(16)},
        // A leading pair equal to the pen is replaced by the reflection of the first point: (-100, 0).
        SplineCase{"LeadingPairAtPenIsReflected", "PD;ZS0,0,100,0,200,0,300,0;", LineSamples(16)},
        SplineCase{"RepeatedPairsSkipped", "PD;ZS-100,0,100,0,100,0,200,0,200,0,300,0;", LineSamples(16)},
        SplineCase{"FixedStep", "ZD0,1;PD;ZS-100,0,100,0,200,0,300,0;", LineSamples(200)},
        // Scaled by 2 in both axes: the pairs become the points of the cases above; ZD0,0.5 steps 100 units.
        SplineCase{"Scaled", "IN;IP0,0,2,2;SC0,1,0,1;ZD0,0.5;PD;ZS-50,0,50,0,100,0,150,0;",
                   {"D 0,0 0,0", "D 0,0 100,0", "D 100,0 200,0", "D 200,0 300,0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Spline, CurveThroughItsPointsEndsAtTheLastPair) {
    Plotter p;
    p.Feed("PD;ZS-100,0,100,100,200,0,300,100,400,0;");
    Lines drawn = p.Drawn();
    ASSERT_GT(drawn.size(), 20u);
    EXPECT_EQ(drawn.front(), "D 0,0 0,0") << "the first sample lies at the pen position";
    const Recorded& last = p.sink.events.back();
    EXPECT_EQ(last.v[2], 400);
    EXPECT_EQ(last.v[3], 0);
    EXPECT_EQ(p.state->curX, 400);
    EXPECT_EQ(p.state->penDown, 1);
    // Every sample stays near the polygon's band: the curve overshoots little.
    for (const Recorded& e : p.sink.events) {
        EXPECT_GE(e.v[3], -25) << e.Text();
        EXPECT_LE(e.v[3], 125) << e.Text();
    }
}

TEST(Spline, FullTablesAndHugeCurves) {
    // 128 distinct pairs: the leading pair, the pen and 127 more points, plus the closing copy.
    std::string full = "PD;ZS";
    for (int i = 0; i < 128; ++i) full += std::to_string(i * 50 - 50) + "," + std::to_string((i % 2) * 40) + ",";
    full.back() = ';';
    Plotter p;
    p.Feed(full);
    ASSERT_FALSE(p.sink.events.empty());
    EXPECT_EQ(p.sink.events.back().v[2], 127 * 50 - 50);
    EXPECT_EQ(p.state->cappedFigures, 0u);

    // Four segments of 10^8 units at 16 units per sample would be 2.5e7 samples.
    Plotter huge;
    huge.Feed("PD;ZS-99999999,0,0,0,99999999,0,99999999,99999999,0,99999999;");
    EXPECT_EQ(huge.state->cappedFigures, 1u);
    EXPECT_LE(huge.sink.events.size(), static_cast<std::size_t>(kMaxChordsPerFigure) + kSplineMaxPoints + 2);
    EXPECT_EQ(huge.sink.events.back().v[2], 0);
    EXPECT_EQ(huge.sink.events.back().v[3], 99999999);
}

// ---- ZE ------------------------------------------------------------------------------------------------------

TEST(Ellipse, FullEllipseAroundThePen) {
    Plotter p;
    p.Feed("ZE1000,500;");
    const auto& ev = p.sink.events;
    ASSERT_GT(ev.size(), 3u);
    EXPECT_EQ(ev.front().Text(), "U 0,0 1000,0");
    EXPECT_EQ(ev.back().Text(), "U 1000,0 0,0");
    EXPECT_EQ(ev[ev.size() - 2].Text(), "D 1000,0 1000,0") << "the end point twice";
    // Every chord point lies on the ellipse within the rounding to plotter units.
    for (std::size_t i = 1; i + 1 < ev.size(); ++i) {
        double x = ev[i].v[2], y = ev[i].v[3];
        EXPECT_NEAR(std::hypot(x / 1000.0, y / 500.0), 1.0, 0.002) << ev[i].Text();
    }
}

TEST(Ellipse, ScaledAxesAndCentre) {
    // Scale (2, 1): the pen (10, 20) is the centre (20, 20) on the plotter, the axes become 100 x 2 = 200 and
    // 50 x 1 = 50, and after the figure the pen is back on the centre in user units: PR1,0 ends on (22, 20).
    Plotter p;
    p.Feed("IN;IP0,0,2,1;SC0,1,0,1;PU10,20;ZE100,50;PR1,0;");
    const auto& ev = p.sink.events;
    ASSERT_GT(ev.size(), 5u);
    EXPECT_EQ(ev[1].Text(), "U 20,20 220,20");
    EXPECT_EQ(ev.back().Text(), "U 20,20 22,20");
    for (std::size_t i = 2; i + 2 < ev.size(); ++i) {
        double x = ev[i].v[2] - 20, y = ev[i].v[3] - 20;
        EXPECT_NEAR(std::hypot(x / 200.0, y / 50.0), 1.0, 0.02) << ev[i].Text();
    }
}

TEST(Ellipse, AxesInEitherOrderGiveTheSameEllipse) { EXPECT_EQ(AllBy("ZE10,5;"), AllBy("ZE5,10;")); }

TEST(Ellipse, ChordCounts) {
    struct Case {
        const char* text;
        std::size_t drawn;
    };
    // B/A = 0.8: the automatic angle 0 becomes 1 degree, 360 chords plus the repeated end.
    // B/A = 0.5 takes the zone rule: with k = 4 x 0.5^2 = 1 the first-quadrant bounds lie at about 60, 80,
    // 86.67, 88.89 and 90 degrees; 60 / 1 = 60 steps in the first zone and ceil(60 x f) = 40, 14, 5, 3 in the
    // others (steps 0.5, 0.476, 0.444, 0.370 degrees, all below 1): 122 per quadrant, 488 in all, so 487
    // points plus the end twice.
    for (const Case& c : {Case{"ZE100,80;", 361}, Case{"ZE100,50;", 489}, Case{"ZE100,80,30;", 361}}) {
        Plotter p;
        p.Feed(c.text);
        std::size_t drawn = 0;
        for (const Recorded& e : p.sink.events) drawn += e.kind == 'D';
        EXPECT_EQ(drawn, c.drawn) << c.text;
    }
}

TEST(Ellipse, RotationTurnsTheMajorAxis) {
    Plotter p;
    p.Feed("ZE1000,500,90;");
    EXPECT_EQ(p.sink.events.front().Text(), "U 0,0 0,1000");
}

TEST(Ellipse, FourthNumberIsAnExtraNumber) {
    Plotter p;
    p.Feed("ZE10,5,0,30;");
    EXPECT_EQ(p.state->lastError, 2);
    EXPECT_EQ(p.sink.events.front().Text(), "U 0,0 10,0") << "the ellipse is drawn from the first three";
}

TEST(Ellipse, NegativeSweepWalksClockwise) {
    Plotter p;
    ExecuteWithReals(p, 31, {1000, 800, 0, 0, -90});
    const auto& ev = p.sink.events;
    ASSERT_GT(ev.size(), 4u);
    EXPECT_EQ(ev[0].Text(), "U 0,0 1000,0");
    EXPECT_LT(ev[1].v[3], 0) << "the first chord goes below the major axis";
    EXPECT_EQ(ev[ev.size() - 2].Text(), "D 0,-800 0,-800");
    EXPECT_EQ(p.state->curX, 0);
}

TEST(Ellipse, FlatArcStartingInsideAZone) {
    // From 30 to 100 degrees of a flat ellipse: the walk starts inside the first zone and ends inside the
    // mirrored fifth zone of the second quadrant; every point stays on the ellipse.
    Plotter p;
    ExecuteWithReals(p, 31, {2000, 400, 0, 30, 70});
    const auto& ev = p.sink.events;
    ASSERT_GT(ev.size(), 4u);
    for (std::size_t i = 1; i + 1 < ev.size(); ++i) {
        double x = ev[i].v[2], y = ev[i].v[3];
        EXPECT_NEAR(std::hypot(x / 2000.0, y / 400.0), 1.0, 0.003) << ev[i].Text();
        EXPECT_GT(y, 0) << "30 to 100 degrees lie above the major axis";
    }
    EXPECT_EQ(p.state->cappedFigures, 0u);
}

}  // namespace
}  // namespace vk::test
