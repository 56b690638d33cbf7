// Whole-import throughput and memory: a generated 100 MB HP-GL file of polylines and a 10 MB file of arcs and
// circles, imported with VkImPLTToVIF (file reading, interpretation and model building), reporting MB/s and
// the peak resident memory against the bytes of the points stored (56 bytes a Bezier point).
//
// Cold: before each import the previous document is deleted and its memory handed back to the system, so the
// import pays the first touch of every page it fills, as the first import of a process does. Warm: the
// allocator keeps the freed memory, as in a process that has imported before; the figures then show the work
// of the importer itself. Peak memory is measured on the cold runs.
#include <vk/Vk.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>

namespace {

constexpr std::size_t kPolylineBytes = 100u * 1000 * 1000;
constexpr std::size_t kArcBytes = 10u * 1000 * 1000;
constexpr int kRunPoints = 50;

struct Lcg {
    std::uint32_t seed;
    int Next(int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    }
};

// Writes `make(out, rng)` chunks into `path` until `target` bytes are written.
template <class Make>
void WriteFile(const std::string& path, std::size_t target, const char* head, Make make) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::string chunk = head;
    std::size_t written = 0;
    Lcg rng{20240601u};
    while (written + chunk.size() < target) {
        make(chunk, rng);
        if (chunk.size() >= (1u << 20)) {
            written += std::fwrite(chunk.data(), 1, chunk.size(), file);
            chunk.clear();
        }
    }
    written += std::fwrite(chunk.data(), 1, chunk.size(), file);
    std::fclose(file);
}

// Pen-up move to the start, then the other 49 points of the run with the pen down: 50 points a path.
void Polyline(std::string& out, Lcg& rng) {
    out += "PU" + std::to_string(rng.Next(40000)) + "," + std::to_string(rng.Next(40000)) + ";PD";
    for (int i = 1; i < kRunPoints; ++i) {
        if (i > 1) out += ',';
        out += std::to_string(rng.Next(40000)) + "," + std::to_string(rng.Next(40000));
    }
    out += ";";
}

// True arcs and circles: centre-absolute and relative arcs, circles, three-point arcs.
void ArcsAndCircles(std::string& out, Lcg& rng) {
    const std::string x = std::to_string(rng.Next(40000)), y = std::to_string(rng.Next(40000));
    out += "PU" + x + "," + y + ";PD;";
    switch (rng.Next(4)) {
        case 0:
            out += "AA" + std::to_string(rng.Next(40000)) + "," + std::to_string(rng.Next(40000)) + "," +
                   std::to_string(rng.Next(720) - 360) + ";";
            break;
        case 1:
            out += "AR" + std::to_string(rng.Next(2000) - 1000) + "," + std::to_string(rng.Next(2000) - 1000) + "," +
                   std::to_string(rng.Next(360)) + ";PA" + x + "," + y + ";";
            break;
        case 2:
            out += "PU;CI" + std::to_string(rng.Next(5000) + 1) + ";";
            break;
        default:
            out += "AT" + std::to_string(rng.Next(40000)) + "," + std::to_string(rng.Next(40000)) + "," +
                   std::to_string(rng.Next(40000)) + "," + std::to_string(rng.Next(40000)) + ";";
            break;
    }
}

// Peak resident memory in bytes: VmHWM, which /proc/self/clear_refs can reset; getrusage otherwise.
std::size_t PeakResident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * 1024;
}

std::size_t CurrentResident() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

void ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct Stored {
    std::uint64_t paths = 0, points = 0, arcs = 0;
};

Stored CountLayerZero() {
    Stored s;
    void* layer = nullptr;
    if (VkGiGetLayer(&layer, 0) != 0) return s;
    void* path = nullptr;
    for (VkGiGetArtFirstChild(layer, &path); path != nullptr; VkGiGetArtSibling(path, &path)) {
        ++s.paths;
        void* part = nullptr;
        for (VkGiGetArtFirstChild(path, &part); part != nullptr; VkGiGetArtSibling(part, &part)) {
            short type = 0;
            long count = 0;
            VkGiGetArtType(part, &type);
            VkGiGetPathSegmentCount(part, &count);
            (type == 2 ? s.points : s.arcs) += static_cast<std::uint64_t>(count);
        }
    }
    return s;
}

std::string g_polylineFile, g_arcFile;

void ImportFile(benchmark::State& state, const std::string& path, bool cold) {
    const std::uintmax_t bytes = std::filesystem::file_size(path);
    Stored stored;
    std::size_t peak = 0, base = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VkGiDeleteAllDocuments();
        if (cold) malloc_trim(0);  // hand the previous document's memory back: each import starts from the base
        ResetPeakResident();
        base = CurrentResident();
        state.ResumeTiming();
        short index = -1;
        double step = 0.025;
        const unsigned long rc = VkImPLTToVIF(path.c_str(), 0, &index, &step);
        if (rc != 0) {
            state.SkipWithError(("import failed: " + std::to_string(rc)).c_str());
            break;
        }
        state.PauseTiming();
        peak = PeakResident();
        stored = CountLayerZero();
        state.ResumeTiming();
    }
    VkGiDeleteAllDocuments();
    malloc_trim(0);
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    const double pointBytes = 56.0 * static_cast<double>(stored.points);
    state.counters["paths"] = static_cast<double>(stored.paths);
    state.counters["points"] = static_cast<double>(stored.points);
    state.counters["arcs"] = static_cast<double>(stored.arcs);
    if (!cold) return;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["import_MB"] = static_cast<double>(peak - base) / 1e6;
    if (stored.paths > 0) {
        state.counters["B/path"] = static_cast<double>(peak - base) / static_cast<double>(stored.paths);
    }
    if (pointBytes > 0) {
        state.counters["peak/points"] = static_cast<double>(peak) / pointBytes;
        state.counters["import/points"] = static_cast<double>(peak - base) / pointBytes;
    }
}

void BM_ImportPolylines100MB_Cold(benchmark::State& state) { ImportFile(state, g_polylineFile, true); }
void BM_ImportArcs10MB_Cold(benchmark::State& state) { ImportFile(state, g_arcFile, true); }

// The warm runs keep the heap: no trimming of freed memory at the top of the heap between imports, and the
// first, cold iteration is left out by a warm-up import.
void BM_ImportPolylines100MB_Warm(benchmark::State& state) { ImportFile(state, g_polylineFile, false); }
void BM_ImportArcs10MB_Warm(benchmark::State& state) { ImportFile(state, g_arcFile, false); }

void WarmUp(const benchmark::State&) {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    for (const std::string* file : {&g_polylineFile, &g_arcFile}) {
        short index = -1;
        double step = 0.025;
        VkImPLTToVIF(file->c_str(), 0, &index, &step);
        VkGiDeleteAllDocuments();
    }
}

void BackToDefaultTrim(const benchmark::State&) { mallopt(M_TRIM_THRESHOLD, 128 * 1024); }

BENCHMARK(BM_ImportPolylines100MB_Cold)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportArcs10MB_Cold)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_ImportPolylines100MB_Warm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime()
    ->Setup(WarmUp)
    ->Teardown(BackToDefaultTrim);
BENCHMARK(BM_ImportArcs10MB_Warm)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime()
    ->Setup(WarmUp)
    ->Teardown(BackToDefaultTrim);

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    g_polylineFile = (dir / "vk_import_bench_polylines.plt").string();
    g_arcFile = (dir / "vk_import_bench_arcs.plt").string();
    WriteFile(g_polylineFile, kPolylineBytes, "IN;", Polyline);
    WriteFile(g_arcFile, kArcBytes, "IN;", ArcsAndCircles);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(g_polylineFile);
    std::filesystem::remove(g_arcFile);
    return 0;
}
