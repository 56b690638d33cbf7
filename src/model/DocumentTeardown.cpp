// A large deleted document destroyed on a thread of its own; everyone else waits at the pools.
#include "model/DocumentTeardown.h"

#include "foundation/LibraryThreads.h"
#include "model/CVkContainerArt.h"
#include "model/CVkVIFData.h"

#include <cstddef>

namespace vk {

namespace {

#if VK_LIBRARY_THREADS

bool Large(const CVkVIFMemoryData& document) {
    short layers = 0;
    document.GetLayerCount(&layers);
    std::size_t arts = 0;
    for (short i = 0; i < layers; ++i) {
        CVkLayer* layer = nullptr;
        if (document.GetLayer(i, &layer) == 0 && layer != nullptr) arts += layer->Children().Size();
    }
    return arts >= kTeardownThreadFrom;
}

struct Teardown {
    std::thread thread;
    CVkVIFMemoryData* document = nullptr;  // the one the thread destroys

    // The library's end (its unloading, or the program's) waits for a teardown still running.
    ~Teardown() { Join(); }

    void Join() {
        if (thread.joinable()) thread.join();
        document = nullptr;
        detail::gTeardown.thread.store(detail::ThreadKey{}, std::memory_order_relaxed);
        detail::gTeardown.running.store(false, std::memory_order_release);
    }
};

Teardown& Instance() {
    static Teardown teardown;
    return teardown;
}

#endif

}  // namespace

void TearDown(std::unique_ptr<CVkVIFMemoryData> document) {
    if (!document) return;
#if VK_LIBRARY_THREADS
    if (Large(*document)) {
        FinishTeardown();
        Teardown& t = Instance();
        t.document = document.release();
        // Raised before the thread starts, so that no use of the pools can slip in before it ends.
        detail::gTeardown.running.store(true, std::memory_order_release);
        try {
            t.thread = std::thread([&t] {
                detail::gTeardown.thread.store(detail::ThisThread(), std::memory_order_relaxed);
                delete t.document;
            });
            return;
        } catch (...) {
            // No thread to be had: the document goes here, as a small one does.
            detail::gTeardown.running.store(false, std::memory_order_release);
            document.reset(t.document);
            t.document = nullptr;
        }
    }
#endif
    document.reset();
}

void FinishTeardown() {
    if (detail::gTeardown.running.load(std::memory_order_acquire)) detail::WaitForTeardown();
}

void detail::WaitForTeardown() {
#if VK_LIBRARY_THREADS
    Instance().Join();
#endif
}

}  // namespace vk
