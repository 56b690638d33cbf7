// The number formatter against the C++ library's own shortest formatting (std::to_chars), which it must
// match byte for byte: every float of whole binades, random bit patterns of both widths, powers of ten and
// two with their neighbours, subnormals, and the points where plain notation gives way to the exponent form.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "NumberFormat.h"

namespace {

using plotimport::AppendTwoDecimals;
using plotimport::FormatShortest;

template <class T>
std::string Library(T v) {
    char text[64];
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

template <class T>
std::string Ours(T v) {
    char text[plotimport::kShortestChars];
    return std::string(text, FormatShortest(text, v));
}

// Counts mismatches and reports the first few, so that one fault does not flood the log.
class Comparison {
public:
    template <class T>
    void Check(T v) {
        const std::string want = Library(v), got = Ours(v);
        if (want == got) return;
        if (++failures_ <= 10) ADD_FAILURE() << std::hexfloat << static_cast<double>(v) << ": " << got << ", want " << want;
    }
    ~Comparison() { EXPECT_EQ(failures_, 0u); }

private:
    std::size_t failures_ = 0;
};

float FloatFromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}
double DoubleFromBits(std::uint64_t b) {
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

TEST(NumberFormat, EveryFloatOfTwoBinadesAndEverySeventhSubnormal) {
    Comparison c;
    // [1, 4): the binades of most coordinates, up to rounding, at every exponent alike.
    for (std::uint32_t b = 0x3f800000u; b < 0x40800000u; ++b) c.Check(FloatFromBits(b));
    for (std::uint32_t b = 0; b < 0x00800000u; b += 7) c.Check(FloatFromBits(b));
    for (std::uint32_t b = 0x00800000u; b < 0x00800000u + 100000u; ++b) c.Check(FloatFromBits(b));  // lowest normals
}

TEST(NumberFormat, RandomBitPatterns) {
    Comparison c;
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 1000000; ++i) {
        const std::uint64_t bits = random();
        c.Check(FloatFromBits(static_cast<std::uint32_t>(bits)));
        c.Check(-FloatFromBits(static_cast<std::uint32_t>(bits >> 32)));
        c.Check(DoubleFromBits(bits));
    }
    // Coordinates as the import makes them: millimetres over the point size, rounded to single precision.
    for (int i = 0; i < 1000000; ++i) {
        const double mm = static_cast<double>(random() % 100000000) / 1000.0;
        c.Check(static_cast<float>(mm / 0.35277829));
        c.Check(mm / 0.35277829);
    }
}

TEST(NumberFormat, PowersAndTheirNeighbours) {
    Comparison c;
    for (int e = -330; e <= 310; ++e) {
        const double d = std::pow(10.0, e);
        for (double v : {d, std::nextafter(d, 0.0), std::nextafter(d, HUGE_VAL), -d}) c.Check(v);
        const float f = static_cast<float>(d);
        for (float v : {f, std::nextafter(f, 0.0f), std::nextafter(f, HUGE_VALF)}) c.Check(v);
        // 1, 12, 123... times the power: where plain notation ties with and then loses to the exponent form.
        std::uint64_t digits = 0;
        for (int n = 1; n <= 17; ++n) {
            digits = digits * 10 + static_cast<std::uint64_t>(n % 10);
            c.Check(static_cast<double>(digits) * d);
            c.Check(static_cast<float>(static_cast<double>(digits) * d));
        }
    }
    for (int e = -1074; e <= 1023; ++e) {
        const double d = std::ldexp(1.0, e);
        for (double v : {d, std::nextafter(d, 0.0), std::nextafter(d, HUGE_VAL)}) c.Check(v);
    }
    for (int e = -149; e <= 127; ++e) {
        const float f = std::ldexp(1.0f, e);
        for (float v : {f, std::nextafter(f, 0.0f), std::nextafter(f, HUGE_VALF)}) c.Check(v);
    }
    // Integers at and beyond the last exactly spaced ones.
    for (std::uint64_t base : {std::uint64_t{1} << 24, std::uint64_t{1} << 53, std::uint64_t{1} << 63})
        for (std::uint64_t k = 0; k < 2000; ++k) {
            c.Check(static_cast<float>(base + k * 3));
            c.Check(static_cast<double>(base + k * 3));
        }
}

TEST(NumberFormat, SpecialValues) {
    Comparison c;
    for (double v : {0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::numeric_limits<double>::quiet_NaN(),
                     -std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min()}) {
        c.Check(v);
        c.Check(static_cast<float>(v));
    }
    c.Check(std::numeric_limits<float>::max());
    c.Check(std::numeric_limits<float>::denorm_min());
}

std::string LibraryTwoDecimals(double v) {
    char text[400];
    const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
    const char* end = r.ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    return std::string(static_cast<const char*>(text), end);
}

TEST(NumberFormat, TwoDecimalsMatchTheLibraryRoundedAndTrimmed) {
    std::mt19937_64 random(7);
    std::size_t failures = 0;
    auto check = [&](double v) {
        std::string got;
        AppendTwoDecimals(got, v);
        const std::string want = LibraryTwoDecimals(v);
        if (got != want && ++failures <= 10) ADD_FAILURE() << std::hexfloat << v << ": " << got << ", want " << want;
    };
    for (int i = 0; i < 300000; ++i) {
        // Page sides as the writer makes them (hundredths), eighths (exact halves of a hundredth: ties), and
        // any finite double.
        check(std::floor((static_cast<double>(random() % 2000000001) - 1e9) / 7.0) / 100);
        check(std::ldexp(static_cast<double>(random() % 100000), -3) - 3000);
        const double any = DoubleFromBits(random());
        if (std::isfinite(any)) check(any);
    }
    for (double v : {0.0, -0.0, -0.001, 0.005, 0.015, 0.125, 0.375, 1e22, 9007199254740993.0, 1.7976931348623157e308,
                     HUGE_VAL, -HUGE_VAL, std::numeric_limits<double>::quiet_NaN()})
        check(v);
    EXPECT_EQ(failures, 0u);
}

}  // namespace
