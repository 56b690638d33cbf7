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
    for (std::size_t i = 0; i < count; ++i)
        _mm_stream_si64(reinterpret_cast<long long*>(to + i), static_cast<long long>(from[i]));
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
