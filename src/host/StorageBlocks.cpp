// The host's storage blocks and the reserve of blocks mapped ahead.
#include "host/StorageBlocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_set>
#include <vector>

namespace vkhost {

namespace {

// An aligned block is cut from a mapping of twice its size, the parts before and after it given back.
void* MapAligned() {
    void* area = mmap(nullptr, 2 * kStorageBlockBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED) return nullptr;
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kStorageBlockBytes - 1) & ~(kStorageBlockBytes - 1);
    if (aligned > start) munmap(area, aligned - start);
    const std::uintptr_t end = start + 2 * kStorageBlockBytes;
    if (aligned + kStorageBlockBytes < end)
        munmap(reinterpret_cast<void*>(aligned + kStorageBlockBytes), end - aligned - kStorageBlockBytes);
    return reinterpret_cast<void*>(aligned);
}

// Maps all of a block in one call, far cheaper than a fault on every page; false where the system has no
// such call (the block is then mapped page by page as it is written).
bool MapWhole(void* block) {
#ifdef MADV_POPULATE_WRITE
    return madvise(block, kStorageBlockBytes, MADV_POPULATE_WRITE) == 0;
#else
    (void)block;
    return false;
#endif
}

// Reached through a pointer that is never destroyed: blocks may be taken during the program's teardown.
struct Reserve {
    std::mutex mutex;
    std::vector<void*> blocks;
    std::unordered_set<void*> taken;  // taken and not given back
};

Reserve& TheReserve() {
    static Reserve* reserve = new Reserve;
    return *reserve;
}

}  // namespace

void* TakeStorageBlock(bool mapNow) {
    Reserve& r = TheReserve();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (!r.blocks.empty()) {
            void* block = r.blocks.back();
            r.taken.insert(block);  // may throw: the block stays in the reserve
            r.blocks.pop_back();
            return block;
        }
    }
    void* block = MapAligned();
    if (block == nullptr) throw std::bad_alloc();
    try {
        std::lock_guard<std::mutex> lock(r.mutex);
        r.taken.insert(block);
    } catch (...) {
        munmap(block, kStorageBlockBytes);
        throw;
    }
    if (mapNow) MapWhole(block);
    return block;
}

void ReleaseStorageBlock(void* block) noexcept {
    if (block == nullptr) return;
    {
        Reserve& r = TheReserve();
        std::lock_guard<std::mutex> lock(r.mutex);
        r.taken.erase(block);
    }
    munmap(block, kStorageBlockBytes);
}

std::vector<void*> TakenStorageBlocks() {
    Reserve& r = TheReserve();
    std::lock_guard<std::mutex> lock(r.mutex);
    return std::vector<void*>(r.taken.begin(), r.taken.end());
}

bool MapStorageBlockAhead(std::size_t reserve) {
    Reserve& r = TheReserve();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.blocks.size() >= reserve) return false;
    }
    void* block = MapAligned();
    if (block == nullptr) return false;
    if (!MapWhole(block)) {
        ReleaseStorageBlock(block);
        return false;
    }
    {
        // Another caller may have filled the reserve meanwhile.
        std::lock_guard<std::mutex> lock(r.mutex);
        if (r.blocks.size() < reserve) {
            try {
                r.blocks.push_back(block);
                return true;
            } catch (const std::bad_alloc&) {
            }
        }
    }
    ReleaseStorageBlock(block);
    return false;
}

void ReleaseStorageReserve() noexcept {
    Reserve& r = TheReserve();
    std::vector<void*> blocks;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        blocks.swap(r.blocks);
    }
    for (void* block : blocks) ReleaseStorageBlock(block);
}

std::size_t StorageReserveSize() {
    Reserve& r = TheReserve();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.blocks.size();
}

}  // namespace vkhost
