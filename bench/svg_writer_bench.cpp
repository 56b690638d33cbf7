// The SVG writer and its number formatter. The drawing is a random walk of polylines the size of the 100 MB
// benchmark file's (8.7 million points in runs of 500, coordinates whole plotter units within 0..40000 at the
// default step, in single-precision host points); the writer writes it to /dev/null on one thread and on
// as many as it takes by itself, in both flavours. The formatter is timed against the C++ library's shortest
// std::to_chars on the same single-precision coordinates.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "NumberFormat.h"
#include "SvgWriter.h"

namespace {

constexpr double kStepMm = 0.025;
constexpr std::size_t kPaths = 17340;
constexpr std::size_t kRun = 500;

struct Walk {
    std::uint32_t seed = 20240601;
    int x = 20000, y = 20000;
    int Step() {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % 401) - 200;
    }
    static int Reflect(int v) { return v < 0 ? -v : v > 40000 ? 80000 - v : v; }
    double Point(int units) const {
        return static_cast<double>(static_cast<float>(units * kStepMm / plotimport::kMillimetresPerPoint));
    }
};

const plotimport::PathList& Polylines() {
    static const plotimport::PathList drawing = [] {
        plotimport::PathList list;
        Walk walk;
        for (std::size_t i = 0; i < kPaths; ++i) {
            plotimport::DrawnPath p;
            p.stroke = {true, {0, 0, 0}};
            p.strokeWidth = 0.25 / plotimport::kMillimetresPerPoint;
            p.anchors.reserve(kRun + 1);
            for (std::size_t k = 0; k <= kRun; ++k) {
                if (k != 0) {
                    walk.x = Walk::Reflect(walk.x + walk.Step());
                    walk.y = Walk::Reflect(walk.y + walk.Step());
                }
                const plotimport::Point at{walk.Point(walk.x), walk.Point(walk.y)};
                p.anchors.push_back({at, at, at});
            }
            list.paths.push_back(std::move(p));
        }
        return list;
    }();
    return drawing;
}

void WriteSvg(benchmark::State& state, plotimport::SvgFlavour flavour) {
    const plotimport::PathList& drawing = Polylines();
    plotimport::SvgOptions options;
    options.flavour = flavour;
    options.threads = static_cast<unsigned>(state.range(0));
    std::FILE* out = std::fopen("/dev/null", "wb");
    if (out == nullptr) {
        state.SkipWithError("no /dev/null");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(plotimport::WriteSvg(drawing, out, options));
    std::fclose(out);
    state.counters["points"] = static_cast<double>(kPaths * (kRun + 1));
}

void BM_WriteSvgPlain(benchmark::State& state) { WriteSvg(state, plotimport::SvgFlavour::kPlain); }
void BM_WriteSvgInkscape(benchmark::State& state) { WriteSvg(state, plotimport::SvgFlavour::kInkscape); }
// 1: one thread; 0: as many as the writer takes by itself.
BENCHMARK(BM_WriteSvgPlain)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteSvgInkscape)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::vector<float>& Coordinates() {
    static const std::vector<float> values = [] {
        std::vector<float> v;
        Walk walk;
        for (int i = 0; i < 1 << 20; ++i) {
            walk.x = Walk::Reflect(walk.x + walk.Step());
            v.push_back(static_cast<float>(walk.Point(walk.x)));
        }
        return v;
    }();
    return values;
}

void BM_FormatShortestFloat(benchmark::State& state) {
    char text[plotimport::kShortestChars];
    for (auto _ : state)
        for (float v : Coordinates()) benchmark::DoNotOptimize(plotimport::FormatShortest(text, v));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Coordinates().size()));
}
void BM_LibraryToCharsFloat(benchmark::State& state) {
    char text[64];
    for (auto _ : state)
        for (float v : Coordinates()) benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, v).ptr);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Coordinates().size()));
}
BENCHMARK(BM_FormatShortestFloat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryToCharsFloat)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
