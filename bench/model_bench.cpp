// Appending Bezier points to one component through the store operation the importer uses, and the resident
// memory the points take. Reports nanoseconds per point and resident bytes per point (a point is 56 bytes).
#include <benchmark/benchmark.h>
#include <vk/Vk.h>

#include "model/CVkDataAccess.h"

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// Resident set size of this process in bytes, from /proc/self/status (VmRSS, in kB).
long ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) return std::stol(line.substr(6)) * 1024;
    }
    return -1;
}

void* FreshComponent() {
    VkGiDeleteAllDocuments();
    short index = 0;
    void* layer = nullptr;
    void* path = nullptr;
    void* bezier = nullptr;
    if (VkGiCreateDocument(0, &index) != 0 || VkGiCreateLayer(1, nullptr, &layer) != 0 ||
        VkGiCreateArt(4, 3, nullptr, &path) != 0 || VkGiCreateArt(2, 5, path, &bezier) != 0)
        return nullptr;
    return bezier;
}

// Appends `count` points per iteration; reports ns and resident bytes per point.
void RunAppends(benchmark::State& state) {
    const long count = state.range(0);
    CVkDataAccess& store = *CVkDataAccess::GetInstance();
    double residentPerPoint = 0;
    for (auto _ : state) {
        state.PauseTiming();
        void* bezier = FreshComponent();
        if (bezier == nullptr) {
            state.SkipWithError("could not build the document");
            return;
        }
        const long before = ResidentBytes();
        VKBEZIERPOINT point{};
        state.ResumeTiming();
        for (long i = 0; i < count; ++i) {
            point.anchor.x = point.inHandle.x = point.outHandle.x = static_cast<double>(i);
            if (store.SetBezierPoint(bezier, &point) != 0) {
                state.SkipWithError("append failed");
                return;
            }
        }
        state.PauseTiming();
        residentPerPoint = static_cast<double>(ResidentBytes() - before) / static_cast<double>(count);
        VkGiDeleteAllDocuments();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["ns_per_point"] =
        benchmark::Counter(static_cast<double>(state.iterations() * count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["resident_bytes_per_point"] = residentPerPoint;
}

// Fresh memory for every fill: includes the kernel's first touch of every page the points occupy.
void AppendBezierPoints(benchmark::State& state) { RunAppends(state); }

// The allocator keeps freed memory (glibc: no mmap blocks, no trimming) and a fill outside the timing has
// touched the pages once, so the time is that of the store operation and the storage alone. Resident bytes
// are then not measurable (the pages are already resident) and read 0.
void AppendBezierPointsWarm(benchmark::State& state) {
    static const bool prepared = [] {
        mallopt(M_MMAP_MAX, 0);
        mallopt(M_TRIM_THRESHOLD, -1);
        return true;
    }();
    (void)prepared;
    void* bezier = FreshComponent();
    VKBEZIERPOINT point{};
    CVkDataAccess& store = *CVkDataAccess::GetInstance();
    for (long i = 0; i < state.range(0) && bezier != nullptr; ++i) store.SetBezierPoint(bezier, &point);
    VkGiDeleteAllDocuments();
    RunAppends(state);
}

BENCHMARK(AppendBezierPoints)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(AppendBezierPointsWarm)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
