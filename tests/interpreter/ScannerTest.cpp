// Scanner: parameter formats, terminators, split mnemonics, number reading, GP-GL terminators, PE decoding,
// the device-control filter, labels, character codes, the parameter-area bound and dialect detection.
#include "interpreter/RecordingSink.h"

#include "interpreter/CommandTable.h"
#include "interpreter/Commands.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vk::test {
namespace {

using Lines = std::vector<std::string>;

// One row of the three parameterised suites below. The name goes into the test name through the
// lambda, so it may hold only letters, digits and underscores and must be unique within its suite.
struct TextCase {
    const char* name;
    int dialect;
    // A std::string rather than a char pointer, because a plot text may contain a zero byte; such
    // a row passes its length explicitly.
    std::string text;
    Lines expected;  // every hand-over, pen-up moves included
};

// Holds no state of its own: every row gets a fresh Plotter inside AllBy, so rows cannot influence
// one another.
class ScannerHandOver : public ::testing::TestWithParam<TextCase> {};

// Compares the whole list, so order, count and pen state all matter. AllBy drops the code that
// Feed returns, so a raised error would show up here only as missing or different hand-overs.
TEST_P(ScannerHandOver, GivesExactlyTheseHandOvers) {
    const TextCase& c = GetParam();
    EXPECT_EQ(AllBy(c.text, c.dialect), c.expected);
}

// 1.5 and -2.25 as reals: floor(1.5 + 0.5) = 2, floor(-2.25 + 0.5) = -2.
// With the factor 3.2e7 of IP0,0,32000000,32000000;SC0,1,0,1: nine fraction digits of 0.0000000159 keep
// 0.000000015, 0.015e-6 x 3.2e7 = 0.48 -> 0; 0.000000016 x 3.2e7 = 0.512 -> 1.
INSTANTIATE_TEST_SUITE_P(
    Hpgl, ScannerHandOver,
    ::testing::Values(
        TextCase{"RepeatingPairs", 0, "PD;PA10,20,30,40;", {"D 0,0 10,20", "D 10,20 30,40"}},
        TextCase{"OddCountLeavesSingleParameter", 0, "PD;PA10,20,30;PR5,5;", {"D 0,0 10,20", "D 10,20 15,25"}},
        TextCase{"LastCommandNeedsTerminator", 0, "PD;PA100,100", {}},
        TextCase{"FinalTerminatorExecutes", 0, "PD;PA100,100;", {"D 0,0 100,100"}},
        TextCase{"NextMnemonicEndsCommand", 0, "PD10,10PU20,20;", {"D 0,0 10,10", "U 10,10 20,20"}},
        TextCase{"MnemonicSplitBySpaceAndControl", 0, "P U10,10;P\nD20,20;", {"U 0,0 10,10", "D 10,10 20,20"}},
        TextCase{"LowerCaseMnemonics", 0, "pd;pa5,5;", {"D 0,0 5,5"}},
        TextCase{"SignEndsNumber", 0, "PD;PA10-20;", {"D 0,0 10,-20"}},
        TextCase{"RealsRoundHalfUp", 0, "PD;PA1.5,-2.25;", {"D 0,0 2,-2"}},
        TextCase{"EightIntegerDigits", 0, "PD;PA12345678,5;", {"D 0,0 12345678,5"}},
        TextCase{"NineIntegerDigitsDropParameters", 0, "PD;PA123456789,5;PA1,1;", {"D 0,0 1,1"}},
        TextCase{"SecondPointDropsParameters", 0, "PD;PA1.2.3,5;PA1,1;", {"D 0,0 1,1"}},
        TextCase{"OtherByteDropsParameters", 0, "PD;PA1#,5;PA1,1;", {"D 0,0 1,1"}},
        TextCase{"NineFractionDigitsKept", 0, "IN;IP0,0,32000000,32000000;SC0,1,0,1;PD;PA0.0000000159,0;",
                 {"D 0,0 0,0"}},
        TextCase{"FractionDigitsBelowLimit", 0, "IN;IP0,0,32000000,32000000;SC0,1,0,1;PD;PA0.000000016,0;",
                 {"D 0,0 1,0"}},
        TextCase{"UnknownMnemonicSkipped", 0, "PD;XX10,10;PA3,4;", {"D 0,0 3,4"}},
        TextCase{"StrayByteSkipsToTerminator", 0, "PD;#,1,2;PA3,4;", {"D 0,0 3,4"}},
        TextCase{"StrayByteSkipsToCommandByte", 0, "PD;#1PA9,9;", {"D 0,0 9,9"}},
        TextCase{"EscapeWithParametersFiltered", 0, "\x1B.@1000;1:PD;PA5,5;", {"D 0,0 5,5"}},
        TextCase{"ShortEscapeFiltered", 0, "\x1B.(PD;PA5,5;", {"D 0,0 5,5"}},
        TextCase{"LoneEscapeDropped", 0, "\x1BPD;PA5,5;", {"D 0,0 5,5"}},
        TextCase{"LabelRunsToTerminator", 0, "DF;LBPD;PA100,100;\x03PD;PA1,1;", {"D 0,0 1,1"}},
        TextCase{"LabelBeforeDefaultsRunsToZeroByte", 0, std::string("LB;PD;PA9,9;\0PD;PA1,1;", 23), {"D 0,0 1,1"}},
        TextCase{"BangMnemonic", 0, "!PG;PD;PA2,2;", {"D 0,0 2,2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// GP-GL: no terminator needed between commands, one fraction digit (1.25 reads 1.2: 1.2 x 7 = 8.4 -> 8,
// where 1.25 x 7 = 8.75 would give 9).
INSTANTIATE_TEST_SUITE_P(
    Gpgl, ScannerHandOver,
    ::testing::Values(
        TextCase{"NextCommandEndsCommand", 2, "M100,200D300,400", {"U 0,0 100,200"}},
        TextCase{"TerminatorEndsLastCommand", 2, "M100,200D300,400\x03", {"U 0,0 100,200", "D 100,200 300,400"}},
        TextCase{"LineBreaksSeparate", 2, "D10\n20\r\n", {"D 0,0 10,20"}},
        TextCase{"OneFractionDigit", 2, "&7,7,1 D1.25,0\x03", {"D 0,0 8,0"}},
        TextCase{"NewTerminators", 2, "=xyD100,100x", {"D 0,0 100,100"}},
        TextCase{"OtherByteWithoutNewTerminators", 2, "D100,100xD1,1\x03", {"D 0,0 1,1"}},
        TextCase{"LowerCaseIsNoCommand", 2, "d5,5\x03" "D1,1\x03", {"D 0,0 1,1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scanner, ExtraNumberAfterLastParameterIsErrorTwo) {
    Plotter p;
    p.Feed("CI10,2,3");
    // The error is already set by the digit 3, before any terminator arrives, because CI has no
    // place for a third number.
    EXPECT_EQ(p.state->lastError, 2);
    EXPECT_TRUE(p.sink.events.empty()) << "CI waits for the end of the command";
    // State carries over between Feed calls, so this byte completes the command begun above. The
    // extra number does not cancel it.
    p.Feed(";");
    EXPECT_FALSE(p.Drawn().empty()) << "CI ran with radius 10 and chord angle 2";
}

TEST(Scanner, CommandWithoutParametersRunsAtItsSecondLetter) {
    Plotter p;
    p.Feed("IN");
    // ResetFirmState alone leaves labels ending at a zero byte, as the case
    // LabelBeforeDefaultsRunsToZeroByte shows. Finding 0x03 here therefore proves that IN ran,
    // although neither a terminator nor another mnemonic followed.
    EXPECT_EQ(p.state->labelTerm, 0x03);
    EXPECT_EQ(p.state->errorMask, 223);
}

TEST(Scanner, GpglSeventhParameterExecutesAtItsSeparator) {
    Plotter p(2);
    p.Feed("W0,0,100,100,0,900,5,");
    // Taken as a baseline, so that the last check can tell a second run of W from the first.
    std::size_t drawn = p.Drawn().size();
    EXPECT_GT(drawn, 0u) << "W ran at the comma after its seventh number";
    EXPECT_EQ(p.state->lastError, 0);
    // An eighth number has no command left to run: it sets error 2 and must not draw W again.
    p.Feed("7");
    EXPECT_EQ(p.state->lastError, 2);
    EXPECT_EQ(p.Drawn().size(), drawn);
}

// The command takes up to two bytes as new terminators, and a place that is not filled holds 0x03.
// In "=x" followed by 0x03, x becomes the first terminator and the second is 0x03.
TEST(Scanner, TerminatorCommandKeepsWhatIsMissing) {
    struct Case {
        std::string text;
        std::uint8_t term1, term2;
    };
    for (const Case& c : {Case{"=xy", 'x', 'y'}, Case{"=x\x03", 'x', 0x03}, Case{"=\x03", 0x03, 0x03}}) {
        Plotter p(2);
        p.Feed(c.text);
        EXPECT_EQ(p.state->term1, c.term1) << c.text;
        EXPECT_EQ(p.state->term2, c.term2) << c.text;
    }
}

// Integer parameters round differently from the real coordinates of PA. Under PA's floor(v + 0.5),
// -1.5 would give -1 and -2.5 would give -2; here they give -2 and -3.
TEST(Scanner, IntegerParametersRoundHalfAwayFromZero) {
    Plotter p;
    p.Feed("IP1.5,1.4,-1.5,-2.5;");
    EXPECT_EQ(p.state->p1X, 2);
    EXPECT_EQ(p.state->p1Y, 1);
    EXPECT_EQ(p.state->p2X, -2);
    EXPECT_EQ(p.state->p2Y, -3);
}

TEST(Scanner, CharacterCodes) {
    struct Case {
        // Each text stops at the comma, when the number has been read but the command has not
        // ended, so the stored parameter can still be inspected.
        const char* text;
        int count;
        std::uint16_t value;
    };
    // 6566: the digits read as hexadecimal 0x6566, each byte read back as decimal (65, 66), plus 0x2020.
    for (const Case& c : {Case{"JK6566,", 1, 0x6162}, Case{"JK&h41,", 1, 0x41}, Case{"JK&hff,", 1, 0xFF},
                          Case{"JK00065,", 1, 65}, Case{"JK65,", 1, 65}, Case{"JK12345,", 0, 0},
                          Case{"JK00300,", 0, 0}, Case{"JK&12,", 0, 0}}) {
        Plotter p;
        p.Feed(c.text);
        ASSERT_EQ(p.state->paramCount, c.count) << c.text;
        if (c.count == 1) {
            std::uint16_t value;
            // The code lies as a 16-bit value at the start of the raw parameter area; copying it
            // out avoids any assumption about alignment or type.
            std::memcpy(&value, p.state->params, sizeof value);
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(Scanner, NoInputOverrunsTheParameterArea) {
    // No terminator is ever fed, so the numbers pile up in the parameter area instead of being
    // used up by a run of the command.
    std::string spline = "ZS";
    for (int i = 0; i < 300; ++i) spline += std::to_string(i) + ",";
    Plotter p;
    p.Feed(spline);
    EXPECT_EQ(p.state->lastError, 2) << "numbers beyond the 256th are extra numbers";
    // The cursor may stand one past the last byte when the area is full, hence less-or-equal.
    EXPECT_LE(p.state->paramCursor, p.state->params + kParamAreaSize);

    Plotter label;
    // DF comes first so that 0x03 ends the label. The line drawn afterwards shows that the scanner
    // is back in step after 5000 label characters.
    label.Feed("DF;LB" + std::string(5000, 'A') + "\x03PD;PA1,1;");
    EXPECT_EQ(label.Drawn(), (Lines{"D 0,0 1,1"}));
}

TEST(Scanner, ByteBlocksBehaveLikeSingleBytes) {
    const std::string text = "IN;PD;PA10,20,30,40;CI5;AA0,0,45;PU;PA7,7;";
    Plotter single;
    single.Feed(text);
    Plotter block;
    // Feed passes one byte at a time to FeedByte, so the block entry point FeedBytes has to be
    // called directly here.
    std::uint32_t code = Guarded([&] {
        FeedBytes(*block.state, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    });
    EXPECT_EQ(code, 0u);
    // Text() leaves out prevPenDown and newComponent, so this compares kinds, coordinates, sweeps
    // and directions but not those two flags.
    EXPECT_EQ(block.Texts(), single.Texts());
}

// ---- PE ----------------------------------------------------------------------------------------------------

// Encodes values the way PE expects them: v = 2|n| + sign, then base-64 (8-bit) or base-32 (7-bit) digits,
// least significant first, the last one shifted into the terminal range.
std::string EncodePE(std::initializer_list<long> values, bool sevenBit = false) {
    // Continuing digits start at 63 in both forms. Final digits run from 191 to 254 (8-bit) or 95
    // to 126 (7-bit), above the continuing ranges 63 to 126 and 63 to 94, so the last byte of a
    // value is recognisable by itself.
    unsigned bits = sevenBit ? 5 : 6, base = sevenBit ? 95 : 191;
    std::string out;
    for (long n : values) {
        // The sign goes into the lowest bit: 10 becomes 20 and -5 becomes 11.
        unsigned long v = static_cast<unsigned long>(n < 0 ? -n : n) * 2 + (n < 0 ? 1 : 0);
        // 100 becomes 200 in 8-bit form: 200 & 63 = 8 gives byte 71, then the remaining 3 gives
        // the final byte 194. Zero skips the loop and is a single final byte.
        while (v >= (1ul << bits)) {
            out += static_cast<char>(63 + (v & ((1ul << bits) - 1)));
            v >>= bits;
        }
        out += static_cast<char>(base + v);
    }
    return out;
}

// None of these texts contains PD, yet points come out as D lines: PE draws with the pen down
// unless '<' precedes the point. In BadByteIgnoresRest the unpaired 3 is dropped along with
// everything up to the semicolon, and the following PA still draws.
INSTANTIATE_TEST_SUITE_P(
    Polyline, ScannerHandOver,
    ::testing::Values(
        // '<' and '=': the next point is pen-up and absolute (code 79), the following one a plain relative
        // pen-down point (code 80).
        TextCase{"PenUpAbsoluteThenRelative", 0, "PE<=" + EncodePE({100, 100}) + EncodePE({10, -5}) + ";",
                 {"U 0,0 100,100", "D 100,100 110,95"}},
        TextCase{"SevenBit", 0, "PE7<=" + EncodePE({1000, 2000}, true) + EncodePE({-30, 40}, true) + ";",
                 {"U 0,0 1000,2000", "D 1000,2000 970,2040"}},
        TextCase{"LargeValues", 0, "PE=" + EncodePE({5000000, -7000000}) + ";", {"D 0,0 5000000,-7000000"}},
        // '>' 1: values are halves; 201 / 2 = 100.5 rounds to 101.
        TextCase{"FractionBits", 0, "PE>" + EncodePE({1}) + "=" + EncodePE({201, 40}) + ";", {"D 0,0 101,20"}},
        // The first byte after PE is already a complete x value.
        TextCase{"FirstByteIsAValue", 0, "PE" + EncodePE({10, 20}) + ";", {"D 0,0 10,20"}},
        TextCase{"PenSelectionBetweenPoints", 0, "PE" + EncodePE({10, 20}) + ":" + EncodePE({2}) + EncodePE({1, 1}) + ";",
                 {"D 0,0 10,20", "D 10,20 11,21"}},
        TextCase{"SpacesIgnored", 0, "PE " + EncodePE({10}) + " \r\n" + EncodePE({20}) + ";", {"D 0,0 10,20"}},
        TextCase{"BadByteIgnoresRest", 0, "PE" + EncodePE({10, 20}) + EncodePE({3}) + "!" + EncodePE({4, 4}) + ";PA0,0;",
                 {"D 0,0 10,20", "D 10,20 0,0"}},
        TextCase{"BarePolyline", 0, "PE;", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polyline, RestoresRelativeModeAtItsEnd) {
    Plotter p;
    p.Feed("PA;PE" + EncodePE({10, 20}) + ";");
    EXPECT_EQ(p.state->relative, 0) << "PE's relative points do not leave PR mode behind";
    // The opposite direction: '=' makes the point absolute, yet the PR mode set before must be
    // back afterwards.
    p.Feed("PR;PE=" + EncodePE({10, 20}) + ";");
    EXPECT_EQ(p.state->relative, 1);
}

// ---- dialect detection ---------------------------------------------------------------------------------------

// Every two-byte mnemonic, letters or not, finds the first HP-GL entry that has it, or none.
TEST(CommandTable, HpglLookUpFindsTheFirstEntryOfEachMnemonic) {
    int found = 0;
    // The counter is wider than 16 bits on purpose; a std::uint16_t would wrap from 0xFFFF to 0
    // and the loop would never end.
    for (unsigned m = 0; m <= 0xFFFF; ++m) {
        const CommandEntry* expected = nullptr;
        for (int i = 0; i < kBangStart && expected == nullptr; ++i) {
            if (kCommandEntries[i].mnemonic == m) expected = &kCommandEntries[i];
        }
        // Compares addresses, not contents, so for a mnemonic listed twice the look-up must return
        // the earlier entry. ASSERT stops at the first mismatch instead of reporting thousands.
        ASSERT_EQ(FindHpglCommand(static_cast<std::uint16_t>(m)), expected) << std::hex << m;
        if (expected != nullptr) ++found;
    }
    // Without this, an empty table and a look-up returning null throughout would agree and pass.
    EXPECT_GT(found, 90);
}

TEST(DialectDetection, FromTheFirstFifteenBytes) {
    struct Case {
        std::string bytes;
        int dialect;
    };
    // Dialect 0 needs positive evidence, such as a known mnemonic or a leading ESC; when nothing
    // decides, the result is 2. A lone P therefore gives 2, while PU gives 0.
    const Case cases[] = {
        {"IN;PA0,0;", 0},
        {"H\nM100,100", 2},      // the line feed clears the pending H; the digit after M decides
        {"", 2},                 // nothing decided
        {"PU", 0},
        {"P", 2},
        {"\x1B%-12345X", 0},     // ESC first
        {" PU", 2},              // (space, p) is no mnemonic
        {"!g", 0},
        {"!G", 0},
        {"M10,10D20", 2},
        {"1234PA", 0},           // digits with nothing pending are skipped
        {"\r\npd", 0},
        {"\x7F\x80IN", 0},       // bytes above 0x7A clear the pending byte
        {"              IN", 2}, // the first two spaces form a pair that is no mnemonic
        {std::string(15, '\n') + "IN", 2},  // beyond the look-ahead
    };
    for (const Case& c : cases) {
        // The size is passed separately, so the empty case has no byte to examine. The cast to
        // unsigned char keeps bytes such as 0x80 above 0x7A, where a signed char would make them
        // negative.
        EXPECT_EQ(DetectDialect(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()), c.dialect)
            << '"' << c.bytes << '"';
    }
}

}  // namespace
}  // namespace vk::test
