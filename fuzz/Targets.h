// The fuzz targets: each takes one input and runs it through the library's exported functions. The fuzzers
// (FuzzMain.cpp) and the ordinary test suite's regression replay (tests/fuzz) call the same functions, so a
// kept input reproduces exactly what the fuzzer saw.
#ifndef VK_FUZZ_TARGETS_H
#define VK_FUZZ_TARGETS_H

#include <cstddef>
#include <cstdint>

namespace vkfuzz {

// The plot file's bytes through the import driver of VkImPLTToVIF, then the new document walked through the
// document API and its arcs converted as the plug-in shell converts them.
int RunImport(const std::uint8_t* data, std::size_t size);

// Matrices, Bezier measurement and division, the curve conversions and the orientation, containment and
// start-segment tests, on doubles decoded from the input (non-finite values included).
int RunGeometry(const std::uint8_t* data, std::size_t size);

// A short sequence of document API calls decoded from the input, on handles the sequence itself obtained.
int RunApiSequence(const std::uint8_t* data, std::size_t size);

// Stops the process with a message when a property that every input must keep is broken, so that the fuzzer
// reports the input (and the replay test fails on it) even without a sanitizer report.
[[noreturn]] void Fail(const char* what);
inline void Check(bool ok, const char* what) {
    if (!ok) Fail(what);
}

}  // namespace vkfuzz

#endif
