// The teardown of deleted documents. A drawing of hundreds of thousands of paths takes ten milliseconds or more
// to destroy node by node, and its caller rarely needs that done before it goes on: a large document is
// destroyed on a thread of its own, which takes over nothing but the document and the record pools, and
// whoever uses the pools next waits for it there. So the library stays one thread at a time for everything
// it shares: the store, the active document and every other document are never touched by the teardown.
#ifndef VK_MODEL_DOCUMENTTEARDOWN_H
#define VK_MODEL_DOCUMENTTEARDOWN_H

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>

class CVkVIFMemoryData;

namespace vk {

// Top-level arts from which a document is destroyed on a thread. A smaller one takes a few milliseconds at
// most, and the caller's work beside it would only add its own memory to the document's, still there.
constexpr std::size_t kTeardownThreadFrom = 65536;

// Destroys a document that the store no longer holds: on a thread of its own when it is large and a thread can
// be had, otherwise here and now.
void TearDown(std::unique_ptr<CVkVIFMemoryData> document);

// Returns once no document is being destroyed; called on the library's caller's thread, never on the
// teardown's. A module that is about to be unloaded calls it so that no thread runs in its code after.
void FinishTeardown();

namespace detail {
// The calling thread's identity as the pools compare it: its thread pointer where the compiler reads that in
// one instruction (the teardown's thread makes this comparison for every record it releases), otherwise its
// id.
#if defined(__GNUC__) && !defined(__EMSCRIPTEN__) && (defined(__x86_64__) || defined(__aarch64__))
using ThreadKey = const void*;
inline ThreadKey ThisThread() { return __builtin_thread_pointer(); }
#else
using ThreadKey = std::thread::id;
inline ThreadKey ThisThread() { return std::this_thread::get_id(); }
#endif
// What the pools read before every use, on a cache line of its own: it is read with nearly every record the
// builder makes, and sharing a line with the interpreter's state, which the reading thread writes all the
// time, made every one of those reads a miss (arcs file: the import 20 ms slower).
struct alignas(64) TeardownState {
    // Raised while a teardown thread may be running or waits to be joined; only the caller's thread changes it.
    std::atomic<bool> running{false};
    // The teardown's own thread, stored by that thread as it starts: every release of a record it makes passes
    // the check below with the flag up, and must not wait for itself. Any other thread reads either that
    // thread or none, never its own.
    std::atomic<ThreadKey> thread{};
};
inline TeardownState gTeardown;
void WaitForTeardown();
}  // namespace detail

// The pools' check: one load of a flag that is down nearly always, and the wait only when it is up and this is
// not the teardown's thread.
inline void BeforePoolUse() {
    if (detail::gTeardown.running.load(std::memory_order_acquire) &&
        detail::gTeardown.thread.load(std::memory_order_relaxed) != detail::ThisThread())
        detail::WaitForTeardown();
}

}  // namespace vk

#endif
