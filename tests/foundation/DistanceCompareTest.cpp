// The distance comparisons must answer exactly as comparing std::hypot with the limit does, including at
// the limit itself, on either side of it by an ulp, and for infinite and NaN differences.
#include "foundation/DistanceCompare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void ExpectAsHypot(double dx, double dy, double limit) {
    EXPECT_EQ(vk::DistanceExceeds(dx, dy, limit), std::hypot(dx, dy) > limit) << dx << ", " << dy << " vs " << limit;
    EXPECT_EQ(vk::DistanceWithin(dx, dy, limit), std::hypot(dx, dy) <= limit) << dx << ", " << dy << " vs " << limit;
}

TEST(DistanceCompare, EdgeCasesAnswerAsHypot) {
    const double limit = 0.1;
    const double cases[][2] = {
        {0, 0},           {0.1, 0},         {0, -0.1},          {0.06, 0.08},      {-0.06, 0.08},
        {std::nextafter(0.1, 1.0), 0},      {std::nextafter(0.1, 0.0), 0},         {1e-300, 1e-300},
        {1e200, 0},       {1e200, 1e200},   {kInf, 0},          {0, -kInf},        {kNaN, 0},
        {kNaN, kInf},     {kInf, kNaN},     {kNaN, kNaN},       {5e-324, 0},       {1e154, 1e154},
    };
    for (const auto& c : cases) {
        ExpectAsHypot(c[0], c[1], limit);
        ExpectAsHypot(c[0], c[1], 14000.0);
    }
    // A limit of zero or a NaN is left to hypot entirely.
    ExpectAsHypot(0, 0, 0.0);
    ExpectAsHypot(1, 0, kNaN);
}

TEST(DistanceCompare, DifferencesAroundTheLimitAnswerAsHypot) {
    // Points on and near the circle of the limit's radius, where the square alone cannot decide, and further
    // out, where it must decide on its own.
    std::mt19937_64 random(20240601);
    std::uniform_real_distribution<double> angle(0.0, 6.283185307179586);
    std::uniform_real_distribution<double> spread(-1e-9, 1e-9);
    for (double limit : {0.1, 14000.0}) {
        for (int i = 0; i < 200000; ++i) {
            const double a = angle(random);
            const double r = limit * (1.0 + (i % 4 == 0 ? 1e3 * spread(random) : spread(random)));
            double dx = r * std::cos(a), dy = r * std::sin(a);
            if (i % 7 == 0) dx = std::nextafter(dx, i % 2 ? kInf : -kInf);
            ExpectAsHypot(dx, dy, limit);
            if (HasFailure()) return;
        }
    }
}

}  // namespace
