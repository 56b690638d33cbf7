// Replays the inputs the fuzzers found (fuzz/regressions/<target>/*) through the targets' run functions:
// each must run to its end with every property of its target intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "Targets.h"

// In the test suite a broken property fails the replayed input instead of stopping the process.
[[noreturn]] void vkfuzz::Fail(const char* what) { throw std::runtime_error(what); }

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* name;
    int (*run)(const std::uint8_t*, std::size_t);
};

class RegressionReplay : public ::testing::TestWithParam<Target> {};

std::vector<fs::path> InputsOf(const char* target) {
    std::vector<fs::path> inputs;
    const fs::path dir = fs::path(VK_FUZZ_DIR) / "regressions" / target;
    if (fs::is_directory(dir)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

TEST_P(RegressionReplay, EveryKeptInputRunsCleanly) {
    const Target target = GetParam();
    for (const fs::path& input : InputsOf(target.name)) {
        SCOPED_TRACE(input.string());
        std::ifstream file(input, std::ios::binary);
        ASSERT_TRUE(file) << "cannot read the kept input";
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        try {
            EXPECT_EQ(0, target.run(bytes.data(), bytes.size()));
        } catch (const std::runtime_error& broken) {
            ADD_FAILURE() << broken.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, RegressionReplay,
                         ::testing::Values(Target{"import", vkfuzz::RunImport}, Target{"geometry", vkfuzz::RunGeometry},
                                           Target{"api_sequence", vkfuzz::RunApiSequence}),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });

}  // namespace
