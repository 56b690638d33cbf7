// Finished paths settled by a worker, in batches handed over through a small fixed ring.
#include "interpreter/PathBoundsThread.h"

#include "foundation/LibraryThreads.h"
#include "model/CVkContainerArt.h"

namespace vk {

bool BoundsCannotFail(const CVkPath& path) {
    if (path.Children().Empty()) return false;
    for (const CVkArt* child : path.Children()) {
        const short type = child->GetType();
        if (type != kVkArtBezier && type != kVkArtArc && type != kVkArtSpline) return false;
    }
    return true;
}

void SettlePath(CVkPath& path) noexcept {
    VKRECT bounds{0, 0, 0, 0};
    path.CalcBounds(&bounds);
    path.SetBounds(bounds);
    path.ShrinkComponents();
}

#if VK_LIBRARY_THREADS

namespace {
// A batch is handed over at a time: one hand-over costs a lock and perhaps a wake-up, far more than a path's
// bounds. Eight batches of 1024 are 64 KiB of pointers.
constexpr std::size_t kBatches = 8;
constexpr std::size_t kBatchPaths = 1024;
}  // namespace

struct PathBoundsThread::Shared {
    CVkPath* paths[kBatches][kBatchPaths];
    std::size_t counts[kBatches] = {};  // of the batches handed over, set under the lock

    // The builder fills batch `filling`, `fillingCount` paths so far: on a line of their own, which only the
    // builder touches for every path. Were the count in `counts`, that line would go back and forth between
    // the builder's processor and the worker's for every path, as the worker reads the count of its batch.
    alignas(64) std::size_t filling = 0;
    std::size_t fillingCount = 0;
    // The other batches are free or handed over. Handed-over batches wait in `queue` (a ring of batch numbers)
    // in order.
    alignas(64) bool isFree[kBatches] = {};
    std::size_t queue[kBatches] = {};
    std::size_t queueHead = 0, queueSize = 0;
    std::size_t handedOver = 0;  // batches queued or being settled

    std::mutex mutex;
    std::condition_variable work, done;
    bool quit = false;
    std::thread worker;

    Shared() {
        for (std::size_t b = 1; b < kBatches; ++b) isFree[b] = true;
    }

    void Settle(std::size_t batch) noexcept {
        const std::size_t count = counts[batch];
        for (std::size_t i = 0; i < count; ++i) SettlePath(*paths[batch][i]);
        counts[batch] = 0;
    }

    void Work() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            work.wait(lock, [&] { return quit || queueSize != 0; });
            if (queueSize == 0) return;  // quit, with nothing left
            const std::size_t batch = queue[queueHead];
            queueHead = (queueHead + 1) % kBatches;
            --queueSize;
            lock.unlock();
            Settle(batch);
            lock.lock();
            isFree[batch] = true;
            --handedOver;
            done.notify_all();
        }
    }

    // Hands the batch being filled over and takes a free one; with none free, settles it here instead.
    void HandOver() noexcept {
        if (fillingCount == 0) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            counts[filling] = fillingCount;
            fillingCount = 0;
            std::size_t next = kBatches;
            for (std::size_t b = 0; b < kBatches; ++b) {
                if (isFree[b]) {
                    next = b;
                    break;
                }
            }
            if (next != kBatches) {
                queue[(queueHead + queueSize) % kBatches] = filling;
                ++queueSize;
                ++handedOver;
                isFree[next] = false;
                filling = next;
                work.notify_one();
                return;
            }
        }
        Settle(filling);
    }
};

PathBoundsThread::PathBoundsThread() = default;

PathBoundsThread::~PathBoundsThread() {
    if (shared_ == nullptr) return;
    Drain();
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->quit = true;
    }
    shared_->work.notify_all();
    shared_->worker.join();
}

bool PathBoundsThread::Start() {
    if (shared_ != nullptr) return true;
    try {
        std::unique_ptr<Shared> shared(new Shared);
        Shared* s = shared.get();
        shared->worker = std::thread([s] { s->Work(); });
        shared_ = std::move(shared);
    } catch (...) {
        return false;  // no memory or no thread: every path is settled where it is finished
    }
    return true;
}

void PathBoundsThread::Add(CVkPath& path) noexcept {
    if (shared_ == nullptr) {
        SettlePath(path);
        return;
    }
    Shared& s = *shared_;
    s.paths[s.filling][s.fillingCount++] = &path;
    if (s.fillingCount == kBatchPaths) s.HandOver();
}

void PathBoundsThread::Drain() noexcept {
    if (shared_ == nullptr) return;
    Shared& s = *shared_;
    s.HandOver();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.done.wait(lock, [&] { return s.handedOver == 0; });
}

#else

struct PathBoundsThread::Shared {};

PathBoundsThread::PathBoundsThread() = default;
PathBoundsThread::~PathBoundsThread() = default;
bool PathBoundsThread::Start() { return false; }
void PathBoundsThread::Add(CVkPath& path) noexcept { SettlePath(path); }
void PathBoundsThread::Drain() noexcept {}

#endif

}  // namespace vk
