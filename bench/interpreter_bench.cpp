// Interpreter throughput: generated HP-GL, PE (polyline-encoded) and GP-GL polyline files and an HP-GL file of
// arcs and circles, about 10 MB each, fed through the scanner, command set and drawing primitives into a sink
// that only counts.
#include "foundation/Guard.h"
#include "interpreter/Interpreter.h"
#include "interpreter/PLTFirmState.h"
#include "interpreter/PlotSink.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// Generates its input text in memory and then times resetting the interpreter, detecting the
// dialect and feeding the text through. A Make function adds runs until the target size is
// reached, a function with a static string keeps the result for the life of the process, and Run
// passes it to a PLTFirmState whose sink is an object of this class. The sink accepts every call
// by returning 0, and it adds up x1 so that the computed coordinates have a use.
class CountingSink : public vk::PlotSink {
public:
    unsigned long AddLine(double, double, double x1, double, int, int) override {
        ++lines;
        sum += x1;
        return 0;
    }
    unsigned long AddArc(double, double, double, double, double, double, double, int, int, int) override {
        ++arcs;
        return 0;
    }
    std::uint64_t lines = 0, arcs = 0;
    double sum = 0;
};

constexpr std::size_t kTargetBytes = 10u << 20;

// The generators' numbers: a linear congruential sequence from a seed of each generator's own, so that every
// run makes the same file. next(range) is in 0..range-1; next() in the 0..40000 of the coordinates.
class Numbers {
public:
    explicit Numbers(std::uint32_t seed) : seed_(seed) {}
    int operator()(int range = 40000) {
        seed_ = seed_ * 1103515245u + 12345u;
        return static_cast<int>((seed_ >> 8) % static_cast<std::uint32_t>(range));
    }

private:
    std::uint32_t seed_;
};

// Polylines of 50 points with integer coordinates: PU to the start, PD, then PA with the pairs.
std::string MakeHpgl() {
    std::string out = "IN;SP1;";
    out.reserve(kTargetBytes + 4096);
    Numbers next(12345);
    while (out.size() < kTargetBytes) {
        out += "PU" + std::to_string(next()) + "," + std::to_string(next()) + ";PD;PA";
        for (int i = 0; i < 50; ++i) {
            if (i) out += ',';
            out += std::to_string(next()) + "," + std::to_string(next());
        }
        out += ";";
    }
    return out;
}

// One PE value in 8-bit mode: base-64 digits, least significant first, the last one from 191.
void AppendPolylineValue(std::string& out, int n) {
    // The lowest bit carries the sign: 3 becomes 6 and -3 becomes 7. For 400, v is 800, written as
    // digit 32 (byte 95) and then the last digit 12 (byte 203).
    unsigned v = n < 0 ? static_cast<unsigned>(-2 * n + 1) : static_cast<unsigned>(2 * n);
    while (v >= 64) {
        out += static_cast<char>(63 + (v & 63u));
        v >>= 6;
    }
    // Earlier digits use bytes 63 to 126 and the last one 191 to 254, so a value shows its own end
    // and needs no separator.
    out += static_cast<char>(191 + v);
}

// PE runs of 50 points: an absolute pen-up start within 0..40000, then 49 relative pen-down steps of at most
// 400 units (two bytes a value).
std::string MakePolylineEncoded() {
    std::string out = "IN;SP1;";
    out.reserve(kTargetBytes + 4096);
    Numbers next(777);
    while (out.size() < kTargetBytes) {
        out += "PE<=";
        AppendPolylineValue(out, next(40000));
        AppendPolylineValue(out, next(40000));
        for (int i = 1; i < 50; ++i) {
            AppendPolylineValue(out, next(801) - 400);
            AppendPolylineValue(out, next(801) - 400);
        }
        out += ";\n";
    }
    return out;
}

// Paths of one arc or circle each, as the whole-program benchmark's file of arcs: a pen-up move, then AA, AR
// with a line back, a circle (CI), or an arc through three points of a circle (AT).
std::string MakeArcs() {
    std::string out = "IN;SP1;";
    out.reserve(kTargetBytes + 4096);
    Numbers next(2024);
    auto number = [](double v) { return std::to_string(static_cast<long>(std::lround(v))); };
    while (out.size() < kTargetBytes) {
        const int x = next(40000), y = next(40000);
        out += "PU;PA" + std::to_string(x) + "," + std::to_string(y) + ";PD;";
        switch (next(4)) {
        case 0:
            out += "AA" + std::to_string(next(40000)) + "," + std::to_string(next(40000)) + "," +
                   std::to_string(next(720) - 360) + ";";
            break;
        case 1:
            out += "AR" + std::to_string(next(2000) - 1000) + "," + std::to_string(next(2000) - 1000) + "," +
                   std::to_string(next(360)) + ";PA" + std::to_string(x) + "," + std::to_string(y) + ";";
            break;
        case 2: out += "PU;CI" + std::to_string(next(5000) + 1) + ";"; break;
        default: {
            const double r = 200 + next(4800), a = next(6283) / 1000.0, b = a + 0.5 + next(2500) / 1000.0,
                         c = b + 0.5 + next(2500) / 1000.0;
            const double cx = x - r * std::cos(a), cy = y - r * std::sin(a);
            out += "AT" + number(cx + r * std::cos(b)) + "," + number(cy + r * std::sin(b)) + "," +
                   number(cx + r * std::cos(c)) + "," + number(cy + r * std::sin(c)) + ";";
        }
        }
        out += "\n";
    }
    return out;
}

std::string MakeGpgl() {
    std::string out = "H\x03";
    out.reserve(kTargetBytes + 4096);
    Numbers next(54321);
    while (out.size() < kTargetBytes) {
        out += "M" + std::to_string(next()) + "," + std::to_string(next()) + "\x03" + "D";
        for (int i = 0; i < 50; ++i) {
            if (i) out += ',';
            out += std::to_string(next()) + "," + std::to_string(next());
        }
        out += "\x03";
    }
    return out;
}

void Run(benchmark::State& bench, const std::string& file, bool perByte) {
    auto state = std::make_unique<vk::PLTFirmState>();
    CountingSink sink;
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    for (auto _ : bench) {
        vk::ResetFirmState(*state);
        state->stepSize = 0.025;
        state->sink = &sink;
        state->dialect = static_cast<std::int16_t>(vk::DetectDialect(bytes, file.size()));
        std::uint32_t code = vk::Guarded([&] {
            if (perByte) {
                for (std::size_t i = 0; i < file.size(); ++i) vk::FeedByte(*state, bytes[i]);
            } else {
                vk::FeedBytes(*state, bytes, file.size());
            }
        });
        benchmark::DoNotOptimize(code);
        benchmark::DoNotOptimize(sink.sum);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) * static_cast<std::int64_t>(file.size()));
    bench.counters["lines"] = static_cast<double>(sink.lines) / static_cast<double>(bench.iterations());
    if (sink.arcs != 0) bench.counters["arcs"] = static_cast<double>(sink.arcs) / static_cast<double>(bench.iterations());
}

const std::string& Hpgl() {
    static const std::string file = MakeHpgl();
    return file;
}
const std::string& PolylineEncoded() {
    static const std::string file = MakePolylineEncoded();
    return file;
}
const std::string& Arcs() {
    static const std::string file = MakeArcs();
    return file;
}
const std::string& Gpgl() {
    static const std::string file = MakeGpgl();
    return file;
}

void BM_HpglPolylines(benchmark::State& s) { Run(s, Hpgl(), false); }
void BM_HpglPolylinesPerByteCall(benchmark::State& s) { Run(s, Hpgl(), true); }
void BM_GpglPolylines(benchmark::State& s) { Run(s, Gpgl(), false); }
void BM_HpglPolylineEncoded(benchmark::State& s) { Run(s, PolylineEncoded(), false); }
void BM_HpglPolylineEncodedPerByteCall(benchmark::State& s) { Run(s, PolylineEncoded(), true); }
void BM_HpglArcs(benchmark::State& s) { Run(s, Arcs(), false); }

BENCHMARK(BM_HpglPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HpglPolylinesPerByteCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpglPolylines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HpglPolylineEncoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HpglPolylineEncodedPerByteCall)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HpglArcs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
