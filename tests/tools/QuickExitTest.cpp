// Finding the heap in the text of /proc/self/maps, and this process's own heap.
#include "QuickExit.h"
#include "foundation/Sanitizers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(QuickExit, TheHeapIsTheMappingNamedSo) {
    struct Case {
        const char* maps;
        bool found;
        std::uintptr_t begin, end;
    };
    const Case cases[] = {
        {"55a0201f3000-55a0279b9000 rw-p 00000000 00:00 0                          [heap]\n", true, 0x55a0201f3000,
         0x55a0279b9000},
        // Among other mappings, after an unnamed one and before the stack.
        {"5600aa000000-5600aa100000 r--p 00000000 fe:00 123 /usr/bin/plotimport\n"
         "7f0000000000-7f0000100000 rw-p 00000000 00:00 0 \n"
         "5600ab000000-5600ab400000 rw-p 00000000 00:00 0    [heap]\n"
         "7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0    [stack]\n",
         true, 0x5600ab000000, 0x5600ab400000},
        {"7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0    [stack]\n", false, 0, 0},
        {"", false, 0, 0},
        // A file named like the heap is not the heap; nor is a line cut off before its end.
        {"5600aa000000-5600aa100000 r--p 00000000 fe:00 123 /tmp/[heap]x\n", false, 0, 0},
        {"55a0201f3000-55a0279b9000 rw-p 00000000 00:00 0 [heap]", false, 0, 0},
        // Malformed addresses.
        {"55a0279b9000-55a0201f3000 rw-p 00000000 00:00 0 [heap]\n", false, 0, 0},
        {"zz-55a0279b9000 rw-p 00000000 00:00 0 [heap]\n", false, 0, 0},
        {"123456789abcdef01-1 rw-p 00000000 00:00 0 [heap]\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        plotimport::MemoryRange heap{1, 2};
        const std::string maps = c.maps;
        EXPECT_EQ(plotimport::HeapMapping(maps.data(), maps.size(), heap), c.found) << c.maps;
        if (c.found) {
            EXPECT_EQ(heap.begin, c.begin) << c.maps;
            EXPECT_EQ(heap.end, c.end) << c.maps;
        }
    }
}

#ifdef __linux__
TEST(QuickExit, ThisProcessHeapHoldsWhatMallocGives) {
    if (vk::kSanitizedBuild) GTEST_SKIP() << "the sanitizers' allocator keeps its blocks elsewhere";
    void* small = std::malloc(64);  // below the mapping threshold: from the heap
    std::ifstream file("/proc/self/maps");
    std::stringstream text;
    text << file.rdbuf();
    const std::string maps = text.str();
    plotimport::MemoryRange heap{};
    ASSERT_TRUE(plotimport::HeapMapping(maps.data(), maps.size(), heap));
    const auto at = reinterpret_cast<std::uintptr_t>(small);
    EXPECT_TRUE(at >= heap.begin && at < heap.end);
    std::free(small);
}
#endif

}  // namespace
