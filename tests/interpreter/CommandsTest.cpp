// Command set: pen moves, Q moves, IN/DF/IP/SC/RO, CT/ZW/IM, and the GP-GL factor, rotation, offset, home.
#include "interpreter/RecordingSink.h"

#include "interpreter/Commands.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

struct CommandCase {
    const char* name;
    int dialect;
    std::string text;
    Lines expected;  // every hand-over
};

class CommandHandOver : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandHandOver, GivesExactlyTheseHandOvers) {
    const CommandCase& c = GetParam();
    EXPECT_EQ(AllBy(c.text, c.dialect), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hpgl, CommandHandOver,
    ::testing::Values(
        CommandCase{"DrawAndLift", 0, "PD;PA100,100;PU;", {"D 0,0 100,100"}},
        CommandCase{"RelativePairs", 0, "PU100,100;PD;PR50,0,0,50;",
                    {"U 0,0 100,100", "D 100,100 150,100", "D 150,100 150,150"}},
        CommandCase{"PenMovesFollowRelativeMode", 0, "PR;PD10,0;PU0,10;", {"D 0,0 10,0", "U 10,0 10,10"}},
        CommandCase{"QMovesDoNothing", 0, "QA100,100;QD5,5;", {}},
        // The default P1 (0,0) and P2 (1,1): user 50 of 0..100 maps to 0.5, which rounds up to 1.
        CommandCase{"DefaultScalingPoints", 0, "IN;SC0,100,0,100;PD;PA50,50;", {"D 0,0 1,1"}},
        // 50 of 0..100 onto 0..4000.
        CommandCase{"UserScaling", 0, "IN;IP0,0,4000,4000;SC0,100,0,100;PD;PA50,50;", {"D 0,0 2000,2000"}},
        // Scale 4000/100 = 40 and origin 1000 - 0 x 40; the offset 1000 is added to every coordinate, and the
        // pen at plotter (0,0) became the user point -25 so that it stays there: 50 x 40 + 1000 = 3000.
        CommandCase{"ScalingOrigin", 0, "IN;IP1000,1000,5000,5000;SC0,100,0,100;PD;PA50,50;",
                    {"D 0,0 3000,3000"}},
        // scaleX = 1/100: 50 -> 0.5 -> 1, 149 -> 1.49 -> 1, -50 -> -0.5 -> floor(0) = 0.
        CommandCase{"ScaledRounding", 0, "IN;IP0,0,1,1;SC0,100,0,100;PD;PA50,0;PA149,0;PA-50,0;",
                    {"D 0,0 1,0", "D 1,0 1,0", "D 1,0 0,0"}},
        CommandCase{"ScalingOffKeepsPlotterPosition", 0, "IN;IP0,0,4000,4000;SC0,100,0,100;PU50,50;SC;PD;PR10,0;",
                    {"U 0,0 2000,2000", "D 2000,2000 2010,2000"}},
        // RO90 ends the path with a pen-up move; then (100, 0) lands on plotter (0, 100).
        CommandCase{"Rotation", 0, "RO90;PD;PA100,0;", {"U 0,0 0,0", "D 0,0 0,100"}},
        CommandCase{"RotationKeepsPenPlotterPosition", 0, "PU100,0;RO90;PD;PR0,0;",
                    {"U 0,0 100,0", "U 100,0 100,0", "D 100,0 100,0"}},
        CommandCase{"RotationOutOfRange", 0, "RO45;PD;PA100,0;", {"D 0,0 100,0"}},
        CommandCase{"InitialiseTurnsRotationOff", 0, "RO90;IN;PD;PA100,0;", {"U 0,0 0,0", "U 0,0 0,0", "D 0,0 100,0"}},
        // Scale 40 with origin (1000, 2000): the user pen (50, 25) is plotter (3000, 3000). RO90 re-expresses it
        // as x' = (25 x 40 + 2000 - 1000) / 40 = 50, y' = -(50 x 40 + 2000 + 1000) / 40 = -125, which the
        // rotated conversion (-(-5000 + 2000), 2000 + 1000) puts back on (3000, 3000); RO0 turns it back into
        // (50, 25). Every move stays on the same plotter point.
        CommandCase{"ScaledRotationKeepsPenPlotterPosition", 0,
                    "IN;IP1000,2000,5000,6000;SC0,100,0,100;PU50,25;RO90;PD;PR0,0;RO0;PR0,0;",
                    {"U 0,0 3000,3000", "U 3000,3000 3000,3000", "D 3000,3000 3000,3000", "U 3000,3000 3000,3000",
                     "D 3000,3000 3000,3000"}},
        // IN under scaling leaves the pen where it is on the plotter, now in plotter units: (2000, 2000) + 10.
        CommandCase{"InitialiseReexpressesScaledPen", 0, "IN;IP0,0,4000,4000;SC0,100,0,100;PU50,50;IN;PD;PR10,0;",
                    {"U 0,0 2000,2000", "D 2000,2000 2010,2000"}}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Gpgl, CommandHandOver,
    ::testing::Values(
        CommandCase{"FactorDoubles", 2, "&2,2,1D10,10\x03", {"D 0,0 20,20"}},
        CommandCase{"FactorOfEightIgnored", 2, "&10,10,1D10,10\x03", {"D 0,0 10,10"}},
        CommandCase{"FactorPerAxis", 2, "&3,1,2D10,10\x03", {"D 0,0 15,5"}},
        // 90 degrees (900 tenths) about the origin: cos of 90 degrees from pi taken as 3.141592654 is about
        // -1e-10, far below a plotter unit.
        CommandCase{"RotationAboutOrigin", 2, "/0,0,900D100,0\x03", {"D 0,0 0,100"}},
        CommandCase{"RotationAboutCentre", 2, "/100,0,1800D200,0\x03", {"D 200,0 0,0"}},
        // ^10.7,-3.2 truncates to (10, -3); its pen-up move already converts both ends with the new offset.
        CommandCase{"Offset", 2, "^10.7,-3.2E5,5\x03", {"U 10,-3 10,-3", "D 10,-3 15,2"}},
        CommandCase{"DrawToPenPositionIsNothing", 2, "D0,0\x03", {}},
        CommandCase{"RelativeZeroIsASegment", 2, "E0,0\x03", {"D 0,0 0,0"}},
        CommandCase{"Home", 2, "^5,5D100,100\x03H", {"U 5,5 5,5", "D 5,5 105,105", "U 100,100 0,0"}},
        CommandCase{"RelativeMoves", 2, "O10,10E5,0\x03", {"U 0,0 10,10", "D 10,10 15,10"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, ErrorRecordAndMask) {
    struct Case {
        std::string text;
        int lastError;
        unsigned status;
    };
    for (const Case& c : {Case{"QA1,1;", 1, 0}, Case{"IM1;QA1,1;", 1, 1}, Case{"IM2;QA1,1;", 1, 0},
                          Case{"IN;RO45;", 3, 4}, Case{"CT2;", 3, 0}, Case{"SC0,0,0,10;", 3, 0},
                          Case{"IN;RO45;IN;", 0, 4}}) {
        Plotter p;
        p.Feed(c.text);
        EXPECT_EQ(p.state->lastError, c.lastError) << c.text;
        EXPECT_EQ(p.state->errorStatus, c.status) << c.text;
    }
}

TEST(Commands, ScalingPoints) {
    Plotter p;
    p.Feed("IP100,200,300,500;");
    EXPECT_EQ(p.state->p2X, 300);
    p.Feed("IP10,20;");  // P2 keeps its distance from P1
    EXPECT_EQ(p.state->p1X, 10);
    EXPECT_EQ(p.state->p1Y, 20);
    EXPECT_EQ(p.state->p2X, 210);
    EXPECT_EQ(p.state->p2Y, 320);
    p.Feed("IP;");  // the hard-clip corners, all 0, with P2 moved off P1
    EXPECT_EQ(p.state->p1X, 0);
    EXPECT_EQ(p.state->p2X, 1);
    EXPECT_EQ(p.state->p2Y, 1);
}

TEST(Commands, SettingsOfChordsAndDefaults) {
    Plotter p;
    p.Feed("CT1;ZW5,1;");
    EXPECT_EQ(p.state->chordMode, 1);
    EXPECT_EQ(p.state->zwMode, 1);
    EXPECT_DOUBLE_EQ(p.state->zwDivisions, 72.0);  // 360 / 5
    EXPECT_DOUBLE_EQ(p.state->zwLength, 200.0);    // max(1, trunc(1 x 10)) x 20
    p.Feed("ZW5,1,2;");
    EXPECT_EQ(p.state->zwMode, 2);
    EXPECT_DOUBLE_EQ(p.state->zwLength, 400.0);  // 2 x 200
    p.Feed("ZW0,1;");
    EXPECT_EQ(p.state->zwMode, 0);
    p.Feed("IM4;");
    EXPECT_EQ(p.state->errorMask, 4);
    p.Feed("IM300;");
    EXPECT_EQ(p.state->errorMask, 4);
    p.Feed("ZW5,1;PR;DF;");
    EXPECT_EQ(p.state->chordMode, 0);
    EXPECT_EQ(p.state->zwMode, 0);
    EXPECT_EQ(p.state->relative, 0);
    EXPECT_EQ(p.state->errorMask, 223);
    EXPECT_EQ(p.state->labelTerm, 0x03);
}

TEST(Commands, GpglFactorSwitchesScaling) {
    struct Case {
        const char* text;
        int scaling;
        double scaleX, scaleY;
    };
    for (const Case& c : {Case{"&2,2,1\x03", 1, 2, 2}, Case{"&10,10,1\x03", 0, 1, 1}, Case{"&1,1,1\x03", 0, 1, 1},
                          Case{"&0,2,1\x03", 0, 1, 1}, Case{"&-3,6,2\x03", 1, 1.5, 3}}) {
        Plotter p(2);
        p.Feed(c.text);
        EXPECT_EQ(p.state->scaling, c.scaling) << c.text;
        EXPECT_DOUBLE_EQ(p.state->scaleX, c.scaleX) << c.text;
        EXPECT_DOUBLE_EQ(p.state->scaleY, c.scaleY) << c.text;
    }
}

TEST(Commands, SinkErrorEndsTheRun) {
    Plotter p;
    p.sink.failAt = 2;
    p.sink.failCode = 0x09001D01;
    EXPECT_EQ(p.Feed("PD;PA1,1;PA2,2;PA3,3;"), 0x09001D01u);
    EXPECT_EQ(p.sink.events.size(), 2u);
}

// The mover's short way for pen moves with a point (PU, PD, PA, PR and PE's points) executes each as the
// dispatch does, from records in different states: plain, scaled and rotated, relative, continuing at the last
// end of a pen move, and with a true arc still to hand over (which goes first). The hand-overs and the records
// are the same.
TEST(Commands, PointMovesExecuteAsTheDispatchDoes) {
    struct Prefix {
        const char* text;
        const char* last;  // fed without the hand-over of a marked arc
    };
    const Prefix prefixes[] = {{"IN;PU100,200", ";"},
                               {"IN;IP1000,2000,5000,6000;SC0,100,0,100;RO90;PD30,40", ";"},
                               {"IN;PD;PR5,5;PA7,-3", ";"},
                               {"IN;PR;PU3,4", ";"},
                               {"IN;PU100,100;PD;AA0,0,90", ";"}};
    for (const Prefix& prefix : prefixes) {
        for (int code : {2, 3, 4, 5, 77, 78, 79, 80}) {
            ASSERT_TRUE(IsPointMove(code));
            SCOPED_TRACE(std::string(prefix.text) + " then code " + std::to_string(code));
            Plotter dispatched, direct;
            for (Plotter* p : {&dispatched, &direct}) {
                p->Feed(prefix.text);
                for (const char* c = prefix.last; *c != 0; ++c) FeedHpglByte(*p->state, static_cast<unsigned char>(*c));
                p->state->command = static_cast<std::int16_t>(code);
            }
            if (std::string(prefix.text).find("AA") != std::string::npos) {
                ASSERT_EQ(1, direct.state->arcReady);
            }
            const double x = 12.5, y = -7.25;
            PLTFirmState& st = *dispatched.state;
            std::memcpy(st.params, &x, sizeof x);
            std::memcpy(st.params + sizeof x, &y, sizeof y);
            st.paramCursor = st.params + 2 * sizeof x;
            st.paramCount = 2;
            st.ready = 1;
            ExecuteCommand(st);
            ExecutePointMove(*direct.state, code, x, y);
            EXPECT_EQ(dispatched.Texts(), direct.Texts());
            ASSERT_GT(direct.sink.events.size(), 0u);
            EXPECT_EQ(direct.state->params, direct.state->paramCursor);
            // The records are the same but for the parameters' bytes, which only the dispatch wrote.
            PLTFirmState a(*dispatched.state), b(*direct.state);
            a.sink = b.sink = nullptr;
            a.paramCursor = b.paramCursor = nullptr;
            std::memset(a.params, 0, sizeof a.params);
            std::memset(b.params, 0, sizeof b.params);
            EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << "the records differ";
        }
    }
}

}  // namespace
}  // namespace vk::test
