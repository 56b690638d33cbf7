// Conversions per second of the two curve conversions on the hot paths: arcs to Bezier points (every arc the
// host drawing shows) and Bezier segments to polylines (every segment the orientation and containment tests
// and the length measurement walk).
#include <benchmark/benchmark.h>
#include <vk/VkVi.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

void ArcToCurves(benchmark::State& state) {
    const double sweep = static_cast<double>(state.range(0));
    const double r = 25.0;
    const VKARCPOINT arc{{r, 0}, {r * std::cos(sweep * kPi / 180), r * std::sin(sweep * kPi / 180)}, {0, 0}, sweep, 1};
    for (auto _ : state) {
        VKCURVEPOINT* points = nullptr;
        int count = 0;
        benchmark::DoNotOptimize(VkViArcToCurves(&arc, &points, &count));
        benchmark::DoNotOptimize(points);
        VkViFreePoints(points);
    }
    state.counters["conversions/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
}
BENCHMARK(ArcToCurves)->Arg(45)->Arg(90)->Arg(360)->Arg(720);

// A circle of radius 25 mm as four cubic quarters, closed.
std::vector<VKBEZIERPOINT> Circle() {
    const double r = 25.0, k = 4.0 / 3.0 * std::tan(kPi / 8) * r;
    return {{{r, 0}, {r, 0}, {r, k}, {}},      {{0, r}, {k, r}, {-k, r}, {}},
            {{-r, 0}, {-r, k}, {-r, -k}, {}}, {{0, -r}, {-k, -r}, {k, -r}, {}},
            {{r, 0}, {r, -k}, {r, 0}, {}}};
}

// Argument 0: the containment tests' flattening (2.0 mm, 2.0, mode 1); 1: the length measurement's
// (31000 mm, 0.042, mode 1); 2: mode 0, down to the 0.01 mm grid.
void CurvesToPoints(benchmark::State& state) {
    const std::vector<VKBEZIERPOINT> circle = Circle();
    const struct {
        double maxLength, tolerance;
        int mode;
    } settings[] = {{2.0, 2.0, 1}, {31000.0, 0.042, 1}, {31000.0, 0.042, 0}};
    const auto& s = settings[state.range(0)];
    int produced = 0;
    for (auto _ : state) {
        VKCURVEPOINT* points = nullptr;
        benchmark::DoNotOptimize(VkViCurvesToPoints(circle.data(), static_cast<int>(circle.size()), s.maxLength,
                                                    s.tolerance, &points, &produced, s.mode));
        benchmark::DoNotOptimize(points);
        VkViFreePoints(points);
    }
    state.counters["conversions/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate);
    state.counters["points"] = produced;
}
BENCHMARK(CurvesToPoints)->DenseRange(0, 2);

}  // namespace

BENCHMARK_MAIN();
