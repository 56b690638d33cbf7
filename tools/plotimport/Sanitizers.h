// Whether this is a sanitizer build. Such builds keep the program's ordinary behaviour where the shortcuts of
// an optimised build would hide what the sanitizers check: the full teardown that the leak check reads, and
// the allocator's own heap, which the sanitizers replace.
#ifndef PLOTIMPORT_SANITIZERS_H
#define PLOTIMPORT_SANITIZERS_H

namespace plotimport {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

}  // namespace plotimport

#endif
