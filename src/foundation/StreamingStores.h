// Copies past the caches, for words one thread writes and another thread reads a little later. Written through
// the caches, each line would first be fetched from the processor that read it last, and then again by the
// one that reads it next; streamed, it goes to memory once. Where the processor has no such stores, a plain
// copy. StreamFence orders the streamed stores before whatever the thread stores next, such as the hand-over
// that tells the reader the words are there.
#ifndef VK_FOUNDATION_STREAMINGSTORES_H
#define VK_FOUNDATION_STREAMINGSTORES_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace vk {

inline void StreamWords(std::uint64_t* to, const std::uint64_t* from, std::size_t count) {
#if defined(__x86_64__)
    // Two words a store where the target is 16-byte aligned, single words at the edges.
    if (count != 0 && (reinterpret_cast<std::uintptr_t>(to) & 15) != 0) {
        _mm_stream_si64(reinterpret_cast<long long*>(to++), static_cast<long long>(*from++));
        --count;
    }
    for (; count >= 2; count -= 2, to += 2, from += 2)
        _mm_stream_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
    if (count != 0) _mm_stream_si64(reinterpret_cast<long long*>(to), static_cast<long long>(*from));
#else
    std::memcpy(to, from, count * sizeof *to);
#endif
}

inline void StreamFence() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

}  // namespace vk

#endif
