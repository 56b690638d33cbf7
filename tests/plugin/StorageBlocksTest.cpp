// The host's storage blocks: aligned to their size, and a block mapped ahead is taken first, mapped.
#include "host/StorageBlocks.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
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

}  // namespace
