// Feeding a block of bytes at once (FeedBytes, with its fast reading of number parameters) against feeding
// the same bytes one at a time (FeedByte): every hand-over and the scanner and plotter state must come out the
// same, wherever the blocks are cut.
#include "interpreter/RecordingSink.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vk::test {
namespace {

struct BlockCase {
    const char* name;
    int dialect;
    std::string text;
};

// The state a later byte or command can see. The parameter cursor is compared as an offset.
void ExpectSameState(const PLTFirmState& a, const PLTFirmState& b, const std::string& where) {
#define VK_SAME(field) EXPECT_EQ(a.field, b.field) << #field << " " << where
    VK_SAME(scanState);
    VK_SAME(escState);
    VK_SAME(ready);
    VK_SAME(mnemonicState);
    VK_SAME(mnemonic);
    VK_SAME(format);
    VK_SAME(command);
    VK_SAME(paramType);
    VK_SAME(numStarted);
    VK_SAME(pointSeen);
    VK_SAME(sign);
    VK_SAME(nextSign);
    VK_SAME(intDigitCount);
    VK_SAME(fracDigitCount);
    VK_SAME(digitValue);
    VK_SAME(paramCount);
    VK_SAME(term1);
    VK_SAME(term2);
    VK_SAME(peState);
    VK_SAME(peCharCount);
    VK_SAME(pePenDown);
    VK_SAME(peRelative);
    VK_SAME(peSevenBit);
    VK_SAME(peFracBits);
    VK_SAME(curX);
    VK_SAME(curY);
    VK_SAME(penDown);
    VK_SAME(relative);
    VK_SAME(scaling);
    VK_SAME(rotated);
    VK_SAME(lastError);
    VK_SAME(errorStatus);
    VK_SAME(arcReady);
    VK_SAME(prevPenDown);
    VK_SAME(newComponent);
#undef VK_SAME
    EXPECT_EQ(a.paramCursor - a.params, b.paramCursor - b.params) << "paramCursor " << where;
    EXPECT_EQ(std::memcmp(a.params, b.params, static_cast<std::size_t>(a.paramCursor - a.params)), 0)
        << "params " << where;
}

// Hand-overs compared bit for bit (the text form rounds to ten digits).
void ExpectSameEvents(const std::vector<Recorded>& a, const std::vector<Recorded>& b, const std::string& where) {
    ASSERT_EQ(a.size(), b.size()) << where;
    for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].kind, b[k].kind) << where << " hand-over " << k;
        EXPECT_EQ(std::memcmp(a[k].v, b[k].v, sizeof a[k].v), 0) << where << " hand-over " << k << ": "
                                                                   << a[k].Text() << " vs " << b[k].Text();
        EXPECT_EQ(a[k].direction, b[k].direction) << where << " hand-over " << k;
        EXPECT_EQ(a[k].prevPenDown, b[k].prevPenDown) << where << " hand-over " << k;
        EXPECT_EQ(a[k].newComponent, b[k].newComponent) << where << " hand-over " << k;
    }
}

class ByteBlocks : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ByteBlocks, BehaveLikeSingleBytesWhereverCut) {
    const BlockCase& c = GetParam();
    Plotter single(c.dialect);
    ASSERT_EQ(single.Feed(c.text), 0u);
    const auto* bytes = reinterpret_cast<const unsigned char*>(c.text.data());
    // Cut 0 is the whole text as one block; cut n feeds bytes [0, n), which must leave the state that as many
    // single bytes leave, and then the rest.
    for (std::size_t cut = 0; cut < c.text.size(); ++cut) {
        Plotter prefix(c.dialect);
        prefix.Feed(c.text.substr(0, cut));
        Plotter blocks(c.dialect);
        const std::string where = "cut at " + std::to_string(cut);
        EXPECT_EQ(Guarded([&] { FeedBytes(*blocks.state, bytes, cut); }), 0u) << where;
        ExpectSameEvents(prefix.sink.events, blocks.sink.events, where + ", first block");
        ExpectSameState(*prefix.state, *blocks.state, where + ", first block");
        EXPECT_EQ(Guarded([&] { FeedBytes(*blocks.state, bytes + cut, c.text.size() - cut); }), 0u) << where;
        ExpectSameEvents(single.sink.events, blocks.sink.events, where);
        ExpectSameState(*single.state, *blocks.state, where);
    }
    // And in blocks of three bytes, so that every number is cut at several places at once.
    Plotter threes(c.dialect);
    Guarded([&] {
        for (std::size_t at = 0; at < c.text.size(); at += 3) {
            FeedBytes(*threes.state, bytes + at, std::min<std::size_t>(3, c.text.size() - at));
        }
    });
    ExpectSameEvents(single.sink.events, threes.sink.events, "blocks of three");
    ExpectSameState(*single.state, *threes.state, "blocks of three");
}

INSTANTIATE_TEST_SUITE_P(
    Hpgl, ByteBlocks,
    ::testing::Values(
        BlockCase{"Polylines", 0, "IN;SP1;PU120,3400;PD;PA1,22,333,4444,55555,666666,7777777,88888888;PU0,0;"},
        BlockCase{"SignsAndPoints", 0, "PD;PA-10,+20,10-20,-1.5-2.25,.5,-.5,1.,2;PR+3.75,-0.125;"},
        BlockCase{"LoneSignsAndPoints", 0, "PD;PA-,5,+,6;PR.,7;PR+;PA8,-;PA.;PA9,9;"},
        BlockCase{"FractionDigitsBeyondNine", 0, "IN;IP0,0,32000000,32000000;SC0,1,0,1;PD;PA0.0000000159123,0.5;"},
        BlockCase{"NinthIntegerDigit", 0, "PD;PA123456789,5;PA12345678,1;PA1,1234567890;PA7,7;"},
        BlockCase{"SecondPointAndStrayBytes", 0, "PD;PA1.2.3,5;PA1#,5;PA2,2;PA3,3;"},
        // Bytes next to '0'..'9' in value or in low nibble end a digit run: '/', ':', '?', 0xB4, 0xF9, 0x00.
        BlockCase{"ByteNeighboursOfDigits", 0,
                  std::string("PD;PA12:3,4;PA56/7,8;PA9?1,2;PA3\xB4,5;PA1234567\xF9,6;PA8\0,1;PA7,7;", 62)},
        BlockCase{"SeparatorsAndControlBytesInside", 0, "PD;PA ,,10 , 20,\r\n30\n,4\t0;PA5 5;"},
        BlockCase{"EscapeInsideParameters", 0, "PD;PA10,\x1B.@1000;1:20;PA5,5;"},
        BlockCase{"RelativeAndPenCommands", 0, "PU;PR100,100;PD50,0,0,50,-50,0;PU0,-50PD0,0;PA7,7"},
        BlockCase{"MixedTypesAndFixedCounts", 0, "CT1;ZD2,1.5;LT1.5,2.5;IP1.5,1.4,-1.5,-2.5;CI10,2,3;PD;PA1,1;"},
        BlockCase{"ArcsBetweenLines", 0, "PD;PA10,10;AA0,100,90;PA0,0;AR10,0,45,5;PR1,1;"},
        BlockCase{"ScaledAndRotated", 0, "IN;IP0,0,4000,4000;SC0,100,0,100;PD;PA50,50,-25.5,12.25;RO90;PA10,20;"},
        BlockCase{"ManyParameters", 0, "PD;ZS0,0,10,10,20,0,30,10,40,0,50,10,60,0,70,10,80,0,90,10,100,0;"},
        BlockCase{"PolylineEncodedBetween", 0, "PD;PA1,1;PE=\xC4\xC8<\xC2\xC6;PA2,2;"},
        BlockCase{"PolylineRuns", 0, std::string("IN;PD;PE<=O\xDE_\xFD\xCA\xCDW\xC8X\xC8<O\xC0P\xC0\x3FQ\xFB" "b^~\xC3;PA0,0;", 39)},
        BlockCase{"PolylineSevenBitPenAndFraction", 0, std::string("PE7<=GeOkfg:c>est;PE:\xC1\xC9\xCB;", 25)},
        BlockCase{"PolylineLongValueAndErrors", 0, std::string("PE\x3F\x3F\x3F\x3F\x3F\x3F\x3F\x3F\x3F\xBF\xC1;PE=\x3F\x3F\x3F\x3F\x3F\x3F\xDF@\x3F\x3F\x3F\x3F\x3F\xDF\xD1\xBB\xC1\xC1;PE\xC5\xC7;", 41)},
        BlockCase{"PolylineSeparatorsAndEscape", 0, std::string("PE c\xC0\x0D\x0Aw\xC0 K\xC1\x1B.@1000;1:_\xC1s\xC1\x00u\xC1;SP2;PE<\xC1\xC3\xC0;", 41)},
        // Bytes of 128 to 190 inside values (an ignored one, one that ends the polyline's reading), the longest
        // value and one a byte too long, each far enough from both ends for whole values within a block.
        BlockCase{"PolylineOddBytesInValues", 0,
                  "IN;PD;PE=O_\x85\xC8Oa\xC9OOOOOOOO;PE=Q\xBEo\xC3OOOOOOOOO;PE=OOOOOOOOO\xC1OOOOOOOOOO;"
                  "PE=OOOOOOOO\xC1\xC2Ox\x9F\xD0_\xE0OO\xC5OOOOOOOO;PA0,0;"},
        BlockCase{"PolylineUnfinishedAtTheEnd", 0, std::string("PD;PE=\xD3\xE7\xFB" "FP", 11)},
        BlockCase{"LabelAfterNumbers", 0, "DF;PA10,10;LB12,34;\x03PD;PA1,1;"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Gpgl, ByteBlocks,
    ::testing::Values(BlockCase{"Polylines", 2, "H\x03M100,200\x03" "D300,400,5,6,77777,88888888\x03M0,0\x03"},
                      BlockCase{"OneFractionDigitAndSigns", 2, "&7,7,1 D1.25,-3.75,+2,-0.05\x03" "E-1-1\x03"},
                      BlockCase{"NinthDigitAndStrayBytes", 2, "D123456789,1\x03" "D1,2\x03" "D5a,6\x03" "D7,7\x03"},
                      BlockCase{"LineBreaksAndNoTerminators", 2, "D10\n20\r\n30,40M5,5D6,6\x03"},
                      BlockCase{"DigitsAsTerminators", 2, "=59D100,100,51,5D9,9\x03"},
                      // ']' and '*' execute at the separator after their last parameter and mark a true arc.
                      BlockCase{"TrueArcs", 2, "M0,0\x03]100,100,0,900,5,\x03*1,0,0,100,100,0,100,D1,1\x03"},
                      BlockCase{"CircleAndOffset", 2, "^10.7,-3.2\x03W0,0,100,100,0,900,5,\x03" "D1,1\x03"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vk::test
