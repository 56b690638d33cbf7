// Storage for the many small fixed-size records of a document: the entries of child lists and the attribute
// records, one or two of each for every path of a drawing.
//
// The general allocator rounds a 16- or 24-byte block up to 32 bytes with its header, which on a drawing of
// hundreds of thousands of paths is megabytes of nothing. A pool hands out slots of exactly the record's size
// from blocks of many slots and takes freed slots back for the next record of that size. Its blocks are kept
// for the life of the process (reachable from the pool, so a leak check sees them as in use), and freed
// slots are poisoned for the address sanitizer, which still catches a use after free.
//
// Like the rest of the library, the pools take no locks: one thread at a time.
#ifndef VK_MODEL_CVKRECORDPOOL_H
#define VK_MODEL_CVKRECORDPOOL_H

#include <cstddef>
#include <memory>
#include <new>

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
    static constexpr std::size_t kSlotsPerBlock = 4096;

public:
    static void* Allocate() {
        State& s = Instance();
        if (s.free != nullptr) {
            void* slot = s.free;
            VK_POOL_UNPOISON(slot, kSlot);
            s.free = *static_cast<void**>(slot);
            return slot;
        }
        if (s.left == 0) {
            // The block's first slot links to the previous block, so that every block stays reachable.
            auto* block = static_cast<unsigned char*>(::operator new(kSlotsPerBlock * kSlot));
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
        State& s = Instance();
        *static_cast<void**>(slot) = s.free;
        s.free = slot;
        // The link stays readable for Allocate, which unpoisons the whole slot first.
        VK_POOL_POISON(slot, kSlot);
    }

private:
    struct State {
        void* free = nullptr;
        void* blocks = nullptr;
        unsigned char* next = nullptr;
        std::size_t left = 0;
    };
    // Never destroyed: records may be released by destructors that run while the program ends.
    static State& Instance() {
        static State* state = new State;
        return *state;
    }
};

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
