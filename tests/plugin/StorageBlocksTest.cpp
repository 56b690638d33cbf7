// The host's storage blocks: aligned to their size, a block mapped ahead is taken first, mapped, and the
// blocks taken are known until they are given back.
#include "host/StorageBlocks.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using vkhost::kStorageBlockBytes;

// Whether every page of the block is resident.
bool Resident(void* block) {
    std::vector<unsigned char> pages(kStorageBlockBytes / 4096);
    if (mincore(block, kStorageBlockBytes, pages.data()) != 0) return false;
    for (unsigned char page : pages)
        if ((page & 1) == 0) return false;
    return true;
}

bool Aligned(const void* block) { return reinterpret_cast<std::uintptr_t>(block) % kStorageBlockBytes == 0; }

TEST(StorageBlocks, BlocksAreAlignedAndWritable) {
    vkhost::ReleaseStorageReserve();
    for (bool mapNow : {false, true}) {
        void* block = vkhost::TakeStorageBlock(mapNow);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(Aligned(block));
        EXPECT_FALSE(vkhost::MapStorageBlockAhead(0)) << "a reserve of none takes nothing";
        std::memset(block, 0x5a, kStorageBlockBytes);
        EXPECT_EQ(static_cast<unsigned char*>(block)[kStorageBlockBytes - 1], 0x5a);
        vkhost::ReleaseStorageBlock(block);
    }
    EXPECT_EQ(vkhost::StorageReserveSize(), 0u);
}

TEST(StorageBlocks, ABlockMappedAheadIsTakenFirstAndIsResident) {
    vkhost::ReleaseStorageReserve();
    if (!vkhost::MapStorageBlockAhead(2)) GTEST_SKIP() << "this system cannot map a block in one call";
    EXPECT_TRUE(vkhost::MapStorageBlockAhead(2));
    EXPECT_FALSE(vkhost::MapStorageBlockAhead(2)) << "the reserve is full";
    ASSERT_EQ(vkhost::StorageReserveSize(), 2u);

    // Taken without asking for a mapping, a reserved block is resident all the same.
    void* first = vkhost::TakeStorageBlock(false);
    EXPECT_TRUE(Aligned(first));
    EXPECT_TRUE(Resident(first));
    EXPECT_EQ(vkhost::StorageReserveSize(), 1u);

    vkhost::ReleaseStorageReserve();
    EXPECT_EQ(vkhost::StorageReserveSize(), 0u);
    // With the reserve empty, a block is mapped afresh and whole when asked.
    void* fresh = vkhost::TakeStorageBlock(true);
    EXPECT_TRUE(Aligned(fresh));
    EXPECT_TRUE(Resident(fresh));
    vkhost::ReleaseStorageBlock(first);
    vkhost::ReleaseStorageBlock(fresh);
}

TEST(StorageBlocks, TheBlocksTakenAreKnownUntilGivenBack) {
    auto taken = [](void* block) {
        const std::vector<void*> blocks = vkhost::TakenStorageBlocks();
        return std::count(blocks.begin(), blocks.end(), block);
    };
    vkhost::ReleaseStorageReserve();
    // Blocks other tests of this process still hold stay taken throughout.
    const std::size_t takenBefore = vkhost::TakenStorageBlocks().size();
    const bool ahead = vkhost::MapStorageBlockAhead(1);
    void* fromReserve = vkhost::TakeStorageBlock(false);
    void* fresh = vkhost::TakeStorageBlock(false);
    EXPECT_EQ(taken(fromReserve), 1) << (ahead ? "taken from the reserve" : "mapped afresh");
    EXPECT_EQ(taken(fresh), 1);
    vkhost::ReleaseStorageBlock(fromReserve);
    EXPECT_EQ(taken(fromReserve), 0);
    EXPECT_EQ(taken(fresh), 1);

    // A block waiting in the reserve has not been taken.
    if (vkhost::MapStorageBlockAhead(1)) {
        const std::vector<void*> blocks = vkhost::TakenStorageBlocks();
        EXPECT_EQ(blocks.size(), takenBefore + 1);
        vkhost::ReleaseStorageReserve();
    }
    vkhost::ReleaseStorageBlock(fresh);
    EXPECT_EQ(taken(fresh), 0);
}

}  // namespace
