// A plain replay entry for the fuzz targets, built without sanitizers or instrumentation: runs each input
// file given on the command line (or every file of a given folder) once through the target and prints its
// time, so that the time an input takes in an ordinary optimised build can be measured. Exits with 1 when any
// input took longer than the limit in seconds given with --limit (default 1).
#include "Targets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

[[noreturn]] void vkfuzz::Fail(const char* what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    double limit = 1.0;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--limit") == 0 && i + 1 < argc) {
            limit = std::atof(argv[++i]);
        } else if (fs::is_directory(argv[i])) {
            for (const auto& entry : fs::directory_iterator(argv[i]))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else {
            inputs.emplace_back(argv[i]);
        }
    }
    double slowest = 0.0;
    std::string slowestName;
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const auto start = std::chrono::steady_clock::now();
        vkfuzz::VK_FUZZ_RUN(bytes.data(), bytes.size());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (seconds > slowest) {
            slowest = seconds;
            slowestName = input.string();
        }
    }
    std::printf("%zu inputs, slowest %.3f s (%s)\n", inputs.size(), slowest, slowestName.c_str());
    return slowest > limit ? 1 : 0;
}
