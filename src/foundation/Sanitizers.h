// Whether this is a sanitizer build. Such builds keep the ordinary behaviour where the shortcuts of an
// optimised build would hide what the sanitizers check: the full teardown that the leak check reads, the
// general heap that the sanitizers replace and watch, and code the loader would pick before their run-time
// is ready. VK_SANITIZED_BUILD is for the preprocessor, vk::kSanitizedBuild for code.
#ifndef VK_FOUNDATION_SANITIZERS_H
#define VK_FOUNDATION_SANITIZERS_H

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VK_SANITIZED_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VK_SANITIZED_BUILD 1
#endif
#endif
#ifndef VK_SANITIZED_BUILD
#define VK_SANITIZED_BUILD 0
#endif

namespace vk {
constexpr bool kSanitizedBuild = VK_SANITIZED_BUILD != 0;
}  // namespace vk

#endif
