// The libFuzzer entry of one fuzz target; the build names the target's run function in VK_FUZZ_RUN.
#include "Targets.h"

#include <cstdio>
#include <cstdlib>

#ifndef VK_FUZZ_RUN
#error "VK_FUZZ_RUN names the target's run function"
#endif

[[noreturn]] void vkfuzz::Fail(const char* what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vkfuzz::VK_FUZZ_RUN(data, size);
}
