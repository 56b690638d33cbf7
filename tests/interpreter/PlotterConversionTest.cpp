// User units to plotter units at the edges of the rounding and of the 32-bit range: floor(v + 0.5) plus the
// offset, negated for the HP-GL rotation, saturated, NaN as 0; the same numbers reach the sink through DrawTo.
#include "interpreter/RecordingSink.h"

#include "interpreter/Drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vk::test {
namespace {

constexpr std::int32_t kMax = 2147483647;
constexpr std::int32_t kMin = -2147483647 - 1;

struct ConversionCase {
    const char* name;
    int dialect;
    int rotated;       // HP-GL RO90
    std::int32_t ox, oy;  // offsetX/offsetY (HP-GL) or gpOffsetX/gpOffsetY (GP-GL)
    double x, y;
    std::int32_t px, py;
};

class PlotterConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PlotterConversion, RoundsOffsetsAndSaturates) {
    const ConversionCase& c = GetParam();
    Plotter p(c.dialect);
    if (c.dialect == 0) {
        p.state->rotated = static_cast<std::int16_t>(c.rotated);
        p.state->offsetX = c.ox;
        p.state->offsetY = c.oy;
    } else {
        p.state->gpOffsetX = c.ox;
        p.state->gpOffsetY = c.oy;
    }
    PlotterPoint point = ToPlotter(*p.state, c.x, c.y);
    EXPECT_EQ(point.x, c.px);
    EXPECT_EQ(point.y, c.py);

    // DrawTo hands the same point over, in millimetres of step 1, and never as a negative zero.
    p.state->curX = c.x;
    p.state->curY = c.y;
    ASSERT_EQ(Guarded([&] { DrawTo(*p.state, c.x, c.y); }), 0u);
    ASSERT_EQ(p.sink.events.size(), 1u);
    const Recorded& line = p.sink.events[0];
    for (int k : {0, 2}) {
        EXPECT_EQ(line.v[k], c.px);
        EXPECT_EQ(line.v[k + 1], c.py);
        EXPECT_FALSE(std::signbit(line.v[k]) && line.v[k] == 0) << "x of end " << k / 2;
        EXPECT_FALSE(std::signbit(line.v[k + 1]) && line.v[k + 1] == 0) << "y of end " << k / 2;
    }
}

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Edges, PlotterConversion,
    ::testing::Values(
        // floor(2.5 + 0.5) = 3, floor(-2.5 + 0.5) = -2, floor(-2.6 + 0.5) = floor(-2.1) = -3.
        ConversionCase{"HalvesRoundUp", 0, 0, 0, 0, 2.5, -2.5, 3, -2},
        ConversionCase{"NegativeFractionsRoundDown", 0, 0, 0, 0, -2.6, -7.9, -3, -8},
        ConversionCase{"WholeNumbersStay", 0, 0, 0, 0, 40000, -1, 40000, -1},
        // 2147483000 + 1000 lies above 2^31 - 1, -2147483000 - 1000 below -2^31; 2147483747 - 2147483000 = 747
        // and -3e9 + 2147483000 = -852517000 are back inside.
        ConversionCase{"OffsetSumSaturates", 0, 0, 2147483000, -2147483000, 1000, -1000, kMax, kMin},
        ConversionCase{"OffsetSumInRange", 0, 0, 2147483000, -2147483000, 647, -648, kMax, kMin},
        ConversionCase{"OffsetBringsBackIntoRange", 0, 0, -2147483000, 2147483000, 2147483647.0 + 100, -3e9,
                       747, -852517000},
        // Rotated: (X, Y) = (-(Y + offsetX), X + offsetY); -(10 + 5) = -15, 3 + 7 = 10.
        ConversionCase{"Rotated", 0, 1, 5, 7, 3, 10, -15, 10},
        // -(-2^31 + 0) = 2^31 does not fit: it saturates; -(0 + 0) is a plain zero.
        ConversionCase{"RotatedNegationSaturates", 0, 1, 0, 0, 0, -2147483648.0, kMax, 0},
        ConversionCase{"RotatedZero", 0, 1, 0, 0, 0, 0, 0, 0},
        ConversionCase{"BeyondTwoToThe52", 0, 0, 0, 0, 9007199254740993.0, -4503599627370497.0, kMax, kMin},
        ConversionCase{"Infinite", 0, 0, 0, 0, kInf, -kInf, kMax, kMin},
        ConversionCase{"RotatedInfinite", 0, 1, 0, 0, -kInf, kInf, kMin, kMin},
        ConversionCase{"NotANumber", 0, 0, 5, 5, kNaN, kNaN, 0, 0},
        // GP-GL: floor(-0.5 + 0.5) + 10 = 10, floor(1e12 + 0.5) - 3 saturates.
        ConversionCase{"GpglOffset", 2, 0, 10, -3, -0.5, 1e12, 10, kMax},
        ConversionCase{"GpglNotANumber", 2, 0, 10, -3, kNaN, -1e12, 0, kMin}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vk::test
