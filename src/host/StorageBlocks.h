// The blocks the stand-in host keeps its art and path segments in: 1 MiB each, aligned to their size, taken
// straight from the system rather than from the general heap.
//
// A large drawing fills dozens of them, and the first write to each of their pages costs a fault on the
// drawing thread. A program with a processor to spare may map a few blocks ahead on another thread
// (MapStorageBlockAhead); the host then takes those first, already mapped. Without that every block is
// mapped by the thread that takes it, as its user asks.
#ifndef VK_HOST_STORAGEBLOCKS_H
#define VK_HOST_STORAGEBLOCKS_H

#include <cstddef>
#include <vector>

namespace vkhost {

constexpr std::size_t kStorageBlockBytes = std::size_t{1} << 20;

// A block of kStorageBlockBytes aligned to its size; throws std::bad_alloc. A block from the reserve is
// mapped already; a fresh one is mapped whole first when `mapNow`, page by page as it is written otherwise.
void* TakeStorageBlock(bool mapNow);
// Gives a block back to the system.
void ReleaseStorageBlock(void* block) noexcept;
// The blocks taken and not given back yet, in no particular order: what a program ending at once may hand
// back to the system itself.
std::vector<void*> TakenStorageBlocks();

// Maps one more block into the reserve if it holds fewer than `reserve`; true when it did. Safe to call from
// any thread while the host runs on another. False too where the system cannot map a block whole in one call.
bool MapStorageBlockAhead(std::size_t reserve);
// Gives the blocks still waiting in the reserve back to the system.
void ReleaseStorageReserve() noexcept;
// How many blocks wait in the reserve.
std::size_t StorageReserveSize();

}  // namespace vkhost

#endif
