// The meeting point of two threads that hand work to each other through counters. A side that finds nothing
// to do spins for a while before it sleeps: a hand-over takes tens of microseconds to fill or play, while
// waking a sleeping thread can cost as much again on a virtual machine. Who sleeps says so first and then looks
// once more; who hands over looks whether the other sleeps after handing over. In the single order of these
// sequentially consistent operations one of the two sees the other, so no wake-up is lost.
#ifndef VK_INTERPRETER_SPINTHENSLEEP_H
#define VK_INTERPRETER_SPINTHENSLEEP_H

#include "foundation/LibraryThreads.h"

#if VK_LIBRARY_THREADS

#include <atomic>
#include <chrono>

namespace vk {

class SpinThenSleep {
public:
    // Waits until `ready` holds, spinning first; `sleeps` is the waiting side's flag.
    template <class Ready>
    void WaitFor(std::atomic<bool>& sleeps, Ready ready) {
        const auto until = std::chrono::steady_clock::now() + kSpinFor;
        for (unsigned i = 1;; ++i) {
            if (ready()) return;
            Relax();
            if (i % 256 == 0 && std::chrono::steady_clock::now() > until) break;
        }
        std::unique_lock<std::mutex> lock(mutex_);
        sleeps.store(true);
        while (!ready()) wake_.wait(lock);
        sleeps.store(false);
    }

    // Wakes the other side if it sleeps (`sleeps` its flag); after the change it waits for.
    void Wake(const std::atomic<bool>& sleeps) {
        if (!sleeps.load()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        wake_.notify_all();
    }

private:
    static constexpr std::chrono::microseconds kSpinFor{500};
    static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::mutex mutex_;
    std::condition_variable wake_;
};

}  // namespace vk

#endif
#endif
