// Storage for the many small fixed-size records of a document: the entries of child lists, the attribute
// records and the path and component nodes, one or two of each for every path of a drawing.
//
// The general allocator rounds a 16- or 24-byte block up to 32 bytes with its header, which on a drawing of
// hundreds of thousands of paths is megabytes of nothing. A pool hands out slots of exactly the record's size
// from blocks of many slots and takes freed slots back for the next record of that size. When the last
// record of a pool is released (every document deleted, as when the library is unloaded), its blocks go back
// to the general allocator. Freed slots are poisoned for the address sanitizer, which still catches a use
// after free.
//
// Like the rest of the library, the pools take no locks: one thread at a time. The one exception is the
// teardown of a large deleted document on a thread of its own, and every use of a pool waits for it to end.
#ifndef VK_MODEL_CVKRECORDPOOL_H
#define VK_MODEL_CVKRECORDPOOL_H

#include <cstddef>
#include <memory>
#include <new>

#include "model/DocumentTeardown.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VK_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VK_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VK_POOL_POISON(p, n) ((void)(p), (void)(n))
#define VK_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vk {

// Slots of `Size` bytes aligned to `Align`.
template <std::size_t Size, std::size_t Align>
class RecordPool {
    static_assert(Align <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks come from the plain operator new");
    static constexpr std::size_t kAtLeast = Size < sizeof(void*) ? sizeof(void*) : Size;  // room for the link
    static constexpr std::size_t kAlign = Align < alignof(void*) ? alignof(void*) : Align;
    static constexpr std::size_t kSlot = (kAtLeast + kAlign - 1) / kAlign * kAlign;
    // Up to 4096 slots a block, but a block stays below the general allocator's threshold for mapping blocks
    // of their own (128 KiB): freeing a mapped block raises that threshold, after which the program's large
    // buffers come from the heap and stay resident once freed.
    static constexpr std::size_t kMaxBlockBytes = 120 * 1024;
    static constexpr std::size_t kSlotsPerBlock = kMaxBlockBytes / kSlot < 4096 ? kMaxBlockBytes / kSlot : 4096;

public:
    static void* Allocate() {
        BeforePoolUse();
        State& s = Instance();
        ++s.live;
        if (s.free != nullptr) {
            void* slot = s.free;
            VK_POOL_UNPOISON(slot, kSlot);
            s.free = *static_cast<void**>(slot);
            return slot;
        }
        if (s.left == 0) {
            // The block's first slot links to the previous block, so that every block can be given back.
            unsigned char* block;
            try {
                block = static_cast<unsigned char*>(::operator new(kSlotsPerBlock * kSlot));
            } catch (...) {
                --s.live;
                throw;
            }
            *reinterpret_cast<void**>(block) = s.blocks;
            s.blocks = block;
            s.next = block + kSlot;
            s.left = kSlotsPerBlock - 1;
        }
        void* slot = s.next;
        s.next += kSlot;
        --s.left;
        return slot;
    }
    static void Release(void* slot) noexcept {
        if (slot == nullptr) return;
        BeforePoolUse();
        State& s = Instance();
        if (--s.live == 0) {
            // Nothing in use: every block goes, and with them every free slot.
            for (void* block = s.blocks; block != nullptr;) {
                void* previous = *static_cast<void**>(block);
                VK_POOL_UNPOISON(block, kSlotsPerBlock * kSlot);
                ::operator delete(block);
                block = previous;
            }
            s = State{};
            return;
        }
        *static_cast<void**>(slot) = s.free;
        s.free = slot;
        // Allocate unpoisons the whole slot before it reads the link.
        VK_POOL_POISON(slot, kSlot);
    }

private:
    struct State {
        void* free = nullptr;
        void* blocks = nullptr;
        unsigned char* next = nullptr;
        std::size_t left = 0;
        std::size_t live = 0;  // records handed out and not released
    };
    // Plain data with nothing to destroy, so that records released while the program or the library ends
    // still find it.
    static State& Instance() {
        static State state;
        return state;
    }
};

// Class-specific operator new and delete of a node class T (final, so that a deleting destructor always passes
// sizeof(T)): records of T's size come from its pool, anything else from the general allocator.
template <class T>
void* PooledNew(std::size_t size) {
    if (size != sizeof(T)) return ::operator new(size);
    return RecordPool<sizeof(T), alignof(T)>::Allocate();
}
template <class T>
void PooledDelete(void* record, std::size_t size) noexcept {
    if (size != sizeof(T)) {
        ::operator delete(record);
        return;
    }
    RecordPool<sizeof(T), alignof(T)>::Release(record);
}

// A standard allocator that takes single elements from the pool of their size (list entries) and larger
// runs from the general allocator.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() noexcept = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n == 1) return static_cast<T*>(RecordPool<sizeof(T), alignof(T)>::Allocate());
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n == 1) {
            RecordPool<sizeof(T), alignof(T)>::Release(p);
            return;
        }
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
    template <class U>
    bool operator!=(const PoolAllocator<U>&) const noexcept {
        return false;
    }
};

}  // namespace vk

#endif
