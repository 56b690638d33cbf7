// VK_ROUNDING_CLONES marks a hot function whose work is mostly rounding doubles to whole numbers (std::floor,
// std::ceil). On x86-64 with the GNU C library it is built twice: for processors with SSE4.1, where each
// rounding is one instruction, and for any x86-64, where it is a sequence of several; the loader picks the one
// the processor runs. Both give the same bits, since the rounding is exact either way. Elsewhere, and in
// sanitizer builds (whose run-time is not ready when the loader makes the choice), the mark does nothing.
#ifndef VK_FOUNDATION_ROUNDINGCLONES_H
#define VK_FOUNDATION_ROUNDINGCLONES_H

#include <cstdlib>  // defines __GLIBC__ where the GNU C library is used

#include "foundation/Sanitizers.h"

#if defined(__x86_64__) && defined(__GLIBC__) && defined(__ELF__) && !VK_SANITIZED_BUILD
#define VK_ROUNDING_CLONES __attribute__((target_clones("sse4.1", "default")))
#else
#define VK_ROUNDING_CLONES
#endif

#endif
