// The heap prefault thread: it maps the heap's new pages while the program allocates, never changes what
// they hold, starts only for large inputs and stops when told.
#include "HeapPrefault.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

constexpr std::uint64_t kLargeInput = std::uint64_t{64} << 20;

TEST(HeapPrefault, SmallInputsStartNothing) {
    plotimport::HeapPrefault prefault(1000);
    EXPECT_FALSE(prefault.Running());
    prefault.Stop();  // harmless
}

TEST(HeapPrefault, AllocationsKeepWhatTheyHoldWhileTheHeapIsMapped) {
    plotimport::HeapPrefault prefault(kLargeInput);
    EXPECT_EQ(prefault.Running(), plotimport::HeapPrefault::Available());
    // Blocks of many sizes, each filled with its own pattern as soon as it is had, some freed and had again,
    // while the heap grows by tens of megabytes under the thread.
    std::vector<unsigned char*> blocks;
    std::vector<std::size_t> sizes;
    std::uint32_t state = 1;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        const std::size_t size = 16 + (state >> 8) % 6000;
        auto* block = static_cast<unsigned char*>(std::malloc(size));
        ASSERT_NE(block, nullptr);
        std::memset(block, static_cast<int>(i & 0xff), size);
        blocks.push_back(block);
        sizes.push_back(size);
        if (i % 7 == 3) {
            const std::size_t k = (state >> 4) % blocks.size();
            std::free(blocks[k]);
            blocks[k] = static_cast<unsigned char*>(std::malloc(sizes[k]));
            ASSERT_NE(blocks[k], nullptr);
            std::memset(blocks[k], static_cast<int>(k & 0xff), sizes[k]);
        }
    }
    prefault.Stop();
    EXPECT_FALSE(prefault.Running());
    // Every block holds its pattern: the index it was last filled for.
    std::vector<int> filledFor(blocks.size());
    for (std::size_t k = 0; k < blocks.size(); ++k) filledFor[k] = blocks[k][0];
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        for (std::size_t b = 0; b < sizes[k]; ++b)
            if (blocks[k][b] != filledFor[k]) FAIL() << "block " << k << " changed at byte " << b;
        std::free(blocks[k]);
    }
}

TEST(HeapPrefault, TheThreadDoesTheWorkItIsGivenUntilStopped) {
    if (!plotimport::HeapPrefault::Available()) GTEST_SKIP() << "no heap prefault on this platform";
    // The work reports something done for its first five calls, nothing after; the thread keeps calling it
    // (again each time it wakes) until it is stopped, and never after.
    std::atomic<int> calls{0};
    plotimport::HeapPrefault prefault(kLargeInput, [&] { return ++calls <= 5; });
    ASSERT_TRUE(prefault.Running());
    for (int wait = 0; wait < 400 && calls.load() <= 6; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    prefault.Stop();
    const int stopped = calls.load();
    EXPECT_GT(stopped, 6) << "the work was not taken up again after it had nothing to do";
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(calls.load(), stopped);
}

#if defined(__linux__)
TEST(HeapPrefault, TheStretchTheHeapGrewByIsMappedBeforeItIsUsed) {
    if (!plotimport::HeapPrefault::Available()) GTEST_SKIP() << "no heap prefault on this platform";
    plotimport::HeapPrefault prefault(kLargeInput);
    ASSERT_TRUE(prefault.Running());
    // Grow the heap past its end, then look at the last pages below the new end, which nothing has touched.
    const auto before = static_cast<std::uintptr_t>(syscall(SYS_brk, 0));
    std::vector<void*> held;
    while (static_cast<std::uintptr_t>(syscall(SYS_brk, 0)) <= before + (std::uintptr_t{1} << 20))
        held.push_back(std::malloc(64 * 1024 - 64));
    const std::uintptr_t end = static_cast<std::uintptr_t>(syscall(SYS_brk, 0)) & ~std::uintptr_t{4095};
    const std::uintptr_t probe = end - 16 * 4096;
    unsigned char resident[16] = {};
    bool mapped = false;
    for (int wait = 0; wait < 400 && !mapped; ++wait) {
        ASSERT_EQ(mincore(reinterpret_cast<void*>(probe), 16 * 4096, resident), 0);
        mapped = true;
        for (unsigned char r : resident) mapped = mapped && (r & 1) != 0;
        if (!mapped) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(mapped) << "the heap's new end was not mapped within two seconds";
    prefault.Stop();
    for (void* p : held) std::free(p);
}
#endif

}  // namespace
