// Arc, circle, wedge and rectangle commands of both dialects: true arcs, chords, straight fallbacks.
#include "interpreter/RecordingSink.h"

#include <gtest/gtest.h>

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

struct ArcCase {
    const char* name;
    int dialect;
    std::string text;
    Lines expected;  // every hand-over: "A start c=centre e=end sweep direction", lines "D"/"U"
};

class ArcHandOver : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcHandOver, GivesExactlyTheseHandOvers) {
    const ArcCase& c = GetParam();
    EXPECT_EQ(AllBy(c.text, c.dialect), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hpgl, ArcHandOver,
    ::testing::Values(
        // Start direction (0,-1) turned counter-clockwise by 90 degrees ends at (100,100).
        ArcCase{"AbsoluteCentre", 0, "PU0,0;PD;AA0,100,90;", {"U 0,0 0,0", "A 0,0 c=0,100 e=100,100 90 1"}},
        ArcCase{"Clockwise", 0, "PD;AA0,100,-90;", {"A 0,0 c=0,100 e=-100,100 90 -1"}},
        ArcCase{"ZeroSweep", 0, "PD;AA0,100,0;", {"A 0,0 c=0,100 e=0,0 0 0"}},
        ArcCase{"FullTurnEndsAtPen", 0, "PD;AA0,100,360;", {"A 0,0 c=0,100 e=0,0 360 1"}},
        ArcCase{"CentreAtPenDrawsNothing", 0, "PD;AA0,0,90;", {}},
        ArcCase{"RelativeCentre", 0, "PU10,0;PD;AR-10,0,180;", {"U 0,0 10,0", "A 10,0 c=0,0 e=-10,0 180 1"}},
        ArcCase{"TooFewParameters", 0, "PD;AA0,100;", {}},
        // S (0,0), M (100,100), E (200,0): centre (100,0); S in quadrant 3, M in 2, E in 1: clockwise, and
        // the raw sweep 0 - 180 keeps its sign.
        ArcCase{"ThreePoint", 0, "PD;AT100,100,200,0;", {"A 0,0 c=100,0 e=200,0 -180 -1"}},
        // Below the chord: S in 3, M (0,-100) in 4, E in 1: counter-clockwise, -180 + 360.
        ArcCase{"ThreePointCounterClockwise", 0, "PD;AT100,-100,200,0;", {"A 0,0 c=100,0 e=200,0 180 1"}},
        ArcCase{"ThreePointRelative", 0, "PU100,100;PD;RT100,100,200,0;",
                {"U 0,0 100,100", "A 100,100 c=200,100 e=300,100 -180 -1"}},
        ArcCase{"ThreePointCollinear", 0, "PD;AT50,0,100,0;", {"D 0,0 0,0", "D 0,0 100,0"}},
        ArcCase{"ThreePointMiddleAtStart", 0, "PD;AT0,0,100,0;", {"D 0,0 0,0", "D 0,0 100,0"}},
        // End at the pen: a full circle around the midpoint of S and M, starting on the axis towards S.
        ArcCase{"ThreePointFullCircle", 0, "PD;AT100,0,0,0;", {"A 0,0 c=50,0 e=0,0 360 1"}},
        // A middle point 0.001 off the chord of length 2000 puts the centre about 5e8 units away.
        ArcCase{"ThreePointCentreTooFar", 0, "PD;AT1000,0.001,2000,0;",
                {"D 0,0 0,0", "D 0,0 1000,0", "D 1000,0 2000,0"}},
        ArcCase{"ThreePointChords", 0, "PD;AT100,100,200,0,90;", {"D 0,0 100,100", "D 100,100 200,0", "D 200,0 200,0"}},
        // ZC lowers the pen for the arc and puts it back up; the pen-up state shows on the next move.
        ArcCase{"ZcLowersPenForArc", 0, "ZC100,100,200,0;PU;PA5,5;", {"A 0,0 c=100,0 e=200,0 -180 -1", "U 200,0 5,5"}},
        // CI moves to the start with the pen up and returns to the centre without drawing.
        ArcCase{"Circle", 0, "PU0,0;CI10;", {"U 0,0 0,0", "U 0,0 10,0", "A 10,0 c=0,0 e=10,0 360 1"}},
        ArcCase{"CircleNegativeRadius", 0, "CI-10;", {"U 0,0 -10,0", "A -10,0 c=0,0 e=-10,0 360 1"}},
        // Chorded circle of 120-degree chords: (10,0) -> (-5, 8.66) -> (-5, -8.66) -> (10,0), then back.
        ArcCase{"CircleChords", 0, "CI10,120;", {"U 0,0 10,0", "D 10,0 -5,9", "D -5,9 -5,-9", "D -5,-9 10,0",
                                                 "D 10,0 10,0", "U 10,0 0,0"}},
        // Wedge: radius out, three chords (87,50) (50,87) (0,100), the end again, radius back.
        ArcCase{"Wedge", 0, "EW100,0,90,30;", {"D 0,0 100,0", "D 100,0 87,50", "D 87,50 50,87", "D 50,87 0,100",
                                               "D 0,100 0,100", "D 0,100 0,0"}},
        ArcCase{"WedgeStartAngleAndNegativeRadius", 0, "EW-100,-270,90,90;",
                {"D 0,0 0,-100", "D 0,-100 100,0", "D 100,0 100,0", "D 100,0 0,0"}},
        ArcCase{"RectangleAbsolute", 0, "EA10,5;", {"D 0,0 10,0", "D 10,0 10,5", "D 10,5 0,5", "D 0,5 0,0"}},
        ArcCase{"RectangleRelative", 0, "PU5,5;ER10,5;PA0,0;",
                {"U 0,0 5,5", "D 5,5 15,5", "D 15,5 15,10", "D 15,10 5,10", "D 5,10 5,5", "U 5,5 0,0"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Gpgl, ArcHandOver,
    ::testing::Values(
        // With the factor 1,1,1 and equal radii W is one true full-circle arc.
        ArcCase{"CircleAfterFactor", 2, "&1,1,1W0,0,100,100,0,3600\x03",
                {"U 0,0 100,0", "A 100,0 c=0,0 e=100,0 360 1"}},
        ArcCase{"ArcAfterFactor", 2, "&1,1,1W0,0,100,100,0,-900\x03", {"U 0,0 100,0", "A 100,0 c=0,0 e=0,-100 90 -1"}},
        ArcCase{"EqualAnglesDrawNothing", 2, "&1,1,1W0,0,100,100,450,450\x03", {}},
        ArcCase{"ArcFromPen", 2, "]100,100,0,900\x03", {"A 0,0 c=-100,0 e=-100,100 90 1"}},
        // k = 1 is clockwise: from (100,0) to (0,100) the long way, 360 - 90.
        ArcCase{"ArcByPoints", 2, "*1,100,0,0,100,0,0\x03", {"U 0,0 100,0", "A 100,0 c=0,0 e=0,100 270 -1"}},
        // The sweep is a difference of vector angles, 90 x 57.29577950560105 / (180 / pi) = 89.9999999941.
        ArcCase{"ArcByPointsCounterClockwise", 2, "*-1,100,0,0,100,0,0\x03",
                {"U 0,0 100,0", "A 100,0 c=0,0 e=0,100 89.99999999 1"}},
        ArcCase{"ArcByPointsFullTurn", 2, "M100,0*1,100,0,100,0,0,0\x03",
                {"U 0,0 100,0", "A 100,0 c=0,0 e=100,0 360 -1"}},
        ArcCase{"ArcByPointsBadDirection", 2, "*2,100,0,0,100,0,0\x03", {}},
        // The move to the start is compared in whole units: a pen at 100.4 already stands on the start 100 and
        // is not moved, one at 99.6 is.
        ArcCase{"PenInsideTheStartUnitStays", 2, "M100.4,0&1,1,1W0,0,100,100,0,900\x03",
                {"U 0,0 100,0", "A 100,0 c=0,0 e=0,100 90 1"}},
        ArcCase{"PenOutsideTheStartUnitMoves", 2, "M99.6,0&1,1,1W0,0,100,100,0,900\x03",
                {"U 0,0 100,0", "U 100,0 100,0", "A 100,0 c=0,0 e=0,100 90 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArcCommands, GpglCircleWithoutFactorIsChorded) {
    Plotter p(2);
    p.Feed("W0,0,100,100,0,3600\x03");
    // Pen-up move to the start, then 7200 automatic chords of 0.05 degrees plus the repeated end.
    ASSERT_EQ(p.sink.events.size(), 1u + 7201u);
    EXPECT_EQ(p.sink.events.front().Text(), "U 0,0 100,0");
    EXPECT_EQ(p.sink.events.back().Text(), "D 100,0 100,0");
}

TEST(ArcCommands, GpglSpiralWalksTheRadius) {
    Plotter p(2);
    p.Feed("W0,0,100,200,0,3600\x03");
    ASSERT_EQ(p.sink.events.size(), 1u + 7201u);
    // Halfway round (3600 of 7200 chords) the radius is 150: the point lies at (-150, 0).
    EXPECT_EQ(p.sink.events[3600].Text(), "D -150,0 -150,0");
    EXPECT_EQ(p.sink.events.back().Text(), "D 200,0 200,0");
}

TEST(ArcCommands, FullWedgeDrawsNoRadii) {
    Plotter p;
    p.Feed("EW100,0,360;");
    ASSERT_EQ(p.sink.events.size(), 7203u);
    EXPECT_EQ(p.sink.events.front().Text(), "U 0,0 100,0");
    EXPECT_EQ(p.sink.events.back().Text(), "U 100,0 0,0");
}

TEST(ArcCommands, WrongParameterCountsRecordErrorTwo) {
    for (const char* text : {"AA1,2;", "AR1;", "EW5,0;", "EA5;", "ZC1,1,2,2,5;"}) {
        Plotter p;
        p.Feed(text);
        EXPECT_EQ(p.state->lastError, 2) << text;
    }
}

}  // namespace
}  // namespace vk::test
