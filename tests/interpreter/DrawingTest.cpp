// Drawing primitives: conversion to plotter units and millimetres, saturation, the arc hand-over, and the
// chord generator's angle rules, counts and cap.
#include "interpreter/RecordingSink.h"

#include "interpreter/Drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

TEST(Drawing, SaturatingConversion) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double in;
        std::int32_t out;
    };
    for (const Case& c : {Case{0.0, 0}, Case{-7.9, -7}, Case{2147483646.5, 2147483646}, Case{3e9, 2147483647},
                          Case{-3e9, -2147483647 - 1}, Case{inf, 2147483647}, Case{-inf, -2147483647 - 1},
                          Case{std::nan(""), 0}}) {
        EXPECT_EQ(SaturateToInt32(c.in), c.out) << c.in;
    }
    EXPECT_EQ(RoundHalfUp(-0.5), 0);
    EXPECT_EQ(RoundHalfUp(2.5), 3);
    EXPECT_EQ(RoundHalfUp(-2.5), -2);
}

TEST(Drawing, AngleRules) {
    struct Case {
        double in, out;
    };
    for (const Case& c : {Case{-90, 270}, Case{-360, 0}, Case{720, 0}, Case{360, 360}, Case{361, 1}, Case{-450, 270},
                          Case{45, 45}}) {
        EXPECT_DOUBLE_EQ(NormalizeAngle(c.in), c.out) << c.in;
    }
    // atan2 in radians times 57.29577950560105 (from pi taken as 3.141592654): -90 becomes -89.9999999883.
    EXPECT_NEAR(AngleOf(0, -1), 270.0, 1e-7);
    EXPECT_DOUBLE_EQ(AngleOf(1, 0), 0.0);
}

struct DrawCase {
    const char* name;
    std::string text;
    Lines expected;  // every hand-over
};

class DrawingHandOver : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawingHandOver, GivesExactlyTheseHandOvers) { EXPECT_EQ(AllBy(GetParam().text), GetParam().expected); }

// The quarter circle around (0,100) from (0,0) starts at 270 degrees. Chord points at 300 and 330 degrees:
// (100 cos 300, 100 + 100 sin 300) = (50, 13.4) -> (50,13); (86.6, 50) -> (87,50); then the end (100,100)
// twice.
const Lines kThreeChords = {"D 0,0 50,13", "D 50,13 87,50", "D 87,50 100,100", "D 100,100 100,100"};

INSTANTIATE_TEST_SUITE_P(
    Chords, DrawingHandOver,
    ::testing::Values(
        DrawCase{"ChordAngle30", "PD;AA0,100,90,30;", kThreeChords},
        DrawCase{"ChordAngle40RoundsToThreeOf30", "PD;AA0,100,90,40;", kThreeChords},  // 90/40 = 2.25 -> 3
        DrawCase{"ChordAngle200BecomesOneChord", "PD;AA0,100,90,200;", {"D 0,0 100,100", "D 100,100 100,100"}},
        DrawCase{"NegativeChordAngleCounts", "PD;AA0,100,90,-30;", kThreeChords},
        DrawCase{"ChordedArcWithPenUpOnlyMoves", "AA0,100,90,200;", {"U 0,0 100,100", "U 100,100 100,100"}},
        // Under scaling the chords are computed in plotter numbers: centre (0,200), radius 200.
        DrawCase{"ChordsUnderScaling", "IN;IP0,0,2,2;SC0,1,0,1;PD;AA0,100,90,200;",
                 {"D 0,0 200,200", "D 200,200 200,200"}},
        DrawCase{"ZeroSweepDrawsNothing", "PD;AA0,100,0,30;", {}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Conversion, DrawingHandOver,
    ::testing::Values(
        DrawCase{"ZeroLengthSegmentHandedOver", "PD;PR0,0;", {"D 0,0 0,0"}},
        // 99999999 x 10^8 lies far beyond 32 bits on both sides.
        DrawCase{"SaturatesBeyond32Bits", "IN;IP0,0,99999999,99999999;SC0,1,0,1;PD;PA99999999,-99999999;",
                 {"D 0,0 2147483647,-2147483648"}},
        // Rotated: X = -(Y + offsetX) = -(-2^31) would overflow; it saturates.
        DrawCase{"SaturatesRotated", "IN;IP0,0,99999999,99999999;SC0,1,0,1;RO90;PD;PA0,-99999999;",
                 {"U 0,0 0,0", "D 0,0 2147483647,0"}},
        // SC before any IN or IP: P1 = P2 = (0,0), the factor is 0 and the pen position becomes 0/0. Values
        // that are not numbers convert to 0.
        DrawCase{"NotANumberConvertsToZero", "SC0,100,0,100;PD;PR10,10;", {"D 0,0 0,0"}},
        // A run's start is the previous end converted as the conversion stands now: a rotation or a scaling
        // between two moves moves the start too.
        // (The rotation moves the pen with the pen up; the scaling keeps the pen where it stands on the paper.)
        DrawCase{"StartFollowsARotationBetweenMoves", "PD;PA10,20,30,40;RO90;PA50,60;",
                 {"D 0,0 10,20", "D 10,20 30,40", "U 30,40 30,40", "D 30,40 -60,50"}},
        DrawCase{"StartFollowsAScalingBetweenMoves", "IN;PD;PA10,20;IP0,0,2,2;SC0,1,0,1;PA30,40;",
                 {"D 0,0 10,20", "D 10,20 60,80"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Drawing, MillimetresFromStepSize) {
    Plotter p(0, 0.025);
    p.Feed("PD;PA100,200;AA100,100,90;");
    ASSERT_EQ(p.sink.events.size(), 2u);
    const Recorded& line = p.sink.events[0];
    EXPECT_DOUBLE_EQ(line.v[2], 100 * 0.025);
    EXPECT_DOUBLE_EQ(line.v[3], 200 * 0.025);
    const Recorded& arc = p.sink.events[1];
    // From (100,200) around (100,100) by 90 degrees to (0,100); the sweep stays in degrees.
    EXPECT_DOUBLE_EQ(arc.v[0], 100 * 0.025);
    EXPECT_DOUBLE_EQ(arc.v[3], 100 * 0.025);
    EXPECT_DOUBLE_EQ(arc.v[4], 0.0);
    EXPECT_DOUBLE_EQ(arc.v[5], 100 * 0.025);
    EXPECT_DOUBLE_EQ(arc.v[6], 90.0);
}

TEST(Drawing, HandOverBookkeeping) {
    struct Step {
        char kind;
        int prevPenDown, newComponent;
    };
    struct Case {
        std::string text;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        // An arc with the pen up is drawn all the same and leaves the pen down: the next line continues.
        {"AA0,100,90;PA0,0;", {{'A', 0, 0}, {'D', 1, 1}}},
        {"PD;PA1,1;AA0,100,90;AA0,0,45;PU5,5;", {{'D', 0, 0}, {'A', 1, 0}, {'A', 1, 1}, {'U', 1, 1}}},
        {"PU5,5;PD;PA6,6;PU;PA7,7;", {{'U', 0, 0}, {'D', 0, 0}, {'U', 1, 0}}},
    };
    for (const Case& c : cases) {
        Plotter p;
        p.Feed(c.text);
        ASSERT_EQ(p.sink.events.size(), c.steps.size()) << c.text;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(p.sink.events[i].kind, c.steps[i].kind) << c.text << " #" << i;
            EXPECT_EQ(p.sink.events[i].prevPenDown, c.steps[i].prevPenDown) << c.text << " #" << i;
            EXPECT_EQ(p.sink.events[i].newComponent, c.steps[i].newComponent) << c.text << " #" << i;
        }
    }
}

// GP-GL ']' ended by H, which runs in the same byte: the arc still leaves before H's pen-up move.
TEST(Drawing, ArcLeavesBeforeTheNextCommandDraws) {
    EXPECT_EQ(AllBy("]100,100,0,900H", 2), (Lines{"A 0,0 c=-100,0 e=-100,100 90 1", "U -100,100 0,0"}));
}

std::size_t CountDrawn(const Plotter& p) {
    std::size_t n = 0;
    for (const Recorded& e : p.sink.events) n += e.kind == 'D';
    return n;
}

TEST(Drawing, ChordCounts) {
    struct Case {
        std::string text;
        std::size_t drawn;  // chords plus the repeated end point
    };
    const Case cases[] = {
        // Automatic chords with ZW off: 0 degrees before the limits, so 0.05: 360 / 0.05 = 7200 chords.
        {"EW100,0,360;", 7201},
        {"PD;CI100,0.05;", 7201},
        // CT1, deviation 2 on radius 100: 2 x angle(98, sqrt(396)) = 23.07 degrees, so 4 chords of 22.5.
        {"CT1;PD;AA0,100,90,2;", 5},
        // A deviation at least the radius takes 5 degrees: 18 chords.
        {"CT1;PD;AA0,100,90,200;", 19},
        // ZW mode 1: at least 360/10 = 36 divisions, chord length 20 x 10 = 200: (100 + 100) pi / 200 = 3.14,
        // so 360 / 36 = 10 degrees, 9 chords on 90 degrees.
        {"ZW10,1;PD;AR0,100,90;", 1},  // a true arc: the ZW setting does not apply
        {"ZW10,1;EW100,0,90;", 9 + 1 + 2},
        // ZW mode 2, deviation 0.5 x 200 = 100 units >= radius 100: 5 degrees.
        {"ZW1,1,0.5;EW100,0,90;", 18 + 1 + 2},
    };
    for (const Case& c : cases) {
        Plotter p;
        p.Feed(c.text);
        EXPECT_EQ(CountDrawn(p) + (p.sink.events.empty() || p.sink.events[0].kind != 'A' ? 0 : 1), c.drawn) << c.text;
        EXPECT_EQ(p.state->cappedFigures, 0u) << c.text;
    }
}

TEST(Drawing, AbsurdChordCountsAreCapped) {
    struct Case {
        std::string text;
        int dialect;
    };
    // 3600000 degrees at 0.05 would be 72 million chords; a W of 9999999.9 degrees likewise.
    for (const Case& c : {Case{"PD;AA0,100,3600000,0.05;", 0}, Case{"W0,0,100,100,0,99999999\x03", 2},
                          Case{"ZE1000,900;", 0}}) {
        Plotter p(c.dialect);
        p.Feed(c.text);
        std::size_t drawn = CountDrawn(p);
        if (c.text.rfind("ZE", 0) == 0) {
            EXPECT_EQ(p.state->cappedFigures, 0u) << "an ordinary ellipse is not capped";
            continue;
        }
        EXPECT_EQ(p.state->cappedFigures, 1u) << c.text;
        EXPECT_EQ(drawn, static_cast<std::size_t>(kMaxChordsPerFigure) + 1) << c.text;
        const Recorded& last = p.sink.events.back();
        EXPECT_EQ(last.v[0], last.v[2]) << "the figure still ends with the repeated end point";
    }
}

}  // namespace
}  // namespace vk::test
