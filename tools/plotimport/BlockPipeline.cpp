// The pipeline's hand-over is one mutex with two condition variables: workers wait for a block to take
// (or the end of the run), the consumer waits for the next block in order to be ready. Blocks are large
// (a megabyte or so of text), so one lock per block costs nothing measurable; a wake-up does (a thread woken
// on another processor, in a virtual machine an exit to the hypervisor), so each hand-over wakes only a
// thread that can go on.
#include "BlockPipeline.h"

#include <vector>
#if PLOTIMPORT_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace plotimport {

struct BlockPipeline::Shared {
    unsigned workers = 1;
    std::size_t slots = 1;
#if PLOTIMPORT_THREADS
    std::mutex mutex;
    std::condition_variable work, done;
    std::vector<std::thread> threads;
    // One run at a time: `run` counts runs so that a worker tells a new run from the end of the last.
    std::size_t run = 0;
    bool quit = false;
    bool stopped = false;          // a consume failed; take no more blocks
    std::size_t count = 0;         // blocks of this run
    std::size_t next = 0;          // the next block to hand out
    std::size_t consumed = 0;      // blocks consumed so far
    std::vector<std::size_t> ready;  // per slot: block + 1 once produced, 0 while free or in work
    const Produce* produce = nullptr;

    void Work(unsigned worker) {
        std::size_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // A block may be taken when it exists and its slot has been consumed in the ring.
            work.wait(lock, [&] { return quit || (run != seen && (stopped || next >= count || next < consumed + slots)); });
            if (quit) return;
            if (stopped || next >= count) {
                seen = run;  // nothing more in this run
                continue;
            }
            const std::size_t block = next++;
            lock.unlock();
            (*produce)(block, block % slots, worker);
            lock.lock();
            ready[block % slots] = block + 1;
            // The consumer waits for the next block in order only, and at the end of a run for all.
            if (block == consumed || stopped) done.notify_one();
        }
    }
#endif
};

bool BlockPipeline::Threaded() { return PLOTIMPORT_THREADS != 0; }

unsigned BlockPipeline::HardwareThreads() {
#if PLOTIMPORT_THREADS
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
#else
    return 1;
#endif
}

BlockPipeline::BlockPipeline(unsigned threads) : shared_(std::make_unique<Shared>()) {
#if PLOTIMPORT_THREADS
    if (threads > 1) {
        shared_->workers = threads;
        // Room for every worker to have a block in work while the consumer writes one more.
        shared_->slots = threads + 2;
        shared_->ready.assign(shared_->slots, 0);
        for (unsigned t = 0; t < threads; ++t) shared_->threads.emplace_back([this, t] { shared_->Work(t); });
    }
#else
    (void)threads;
#endif
}

BlockPipeline::~BlockPipeline() {
#if PLOTIMPORT_THREADS
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->quit = true;
    }
    shared_->work.notify_all();
    for (std::thread& t : shared_->threads) t.join();
#endif
}

unsigned BlockPipeline::Workers() const { return shared_->workers; }
std::size_t BlockPipeline::Slots() const { return shared_->slots; }

bool BlockPipeline::Run(std::size_t count, const Produce& produce, const Consume& consume) {
#if PLOTIMPORT_THREADS
    Shared& s = *shared_;
    if (!s.threads.empty() && count > 1) {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.count = count;
        s.next = 0;
        s.consumed = 0;
        s.stopped = false;
        s.produce = &produce;
        s.ready.assign(s.slots, 0);
        ++s.run;
        s.work.notify_all();
        bool ok = true;
        for (std::size_t block = 0; block < count; ++block) {
            const std::size_t slot = block % s.slots;
            s.done.wait(lock, [&] { return s.ready[slot] == block + 1; });
            lock.unlock();
            ok = consume(block, slot);
            lock.lock();
            s.ready[slot] = 0;
            s.consumed = block + 1;
            if (!ok) {
                s.stopped = true;
                break;
            }
            // One slot came free: one more block can be taken. A worker that wakes and finds nothing left
            // in this run means no other worker had anything to take either.
            s.work.notify_one();
        }
        // Let the workers finish what they took; nothing of this run may outlive the call.
        s.stopped = true;
        s.work.notify_all();
        s.done.wait(lock, [&] {
            for (std::size_t b = s.consumed; b < s.next; ++b)
                if (s.ready[b % s.slots] != b + 1) return false;
            return true;
        });
        s.produce = nullptr;
        return ok;
    }
#endif
    for (std::size_t block = 0; block < count; ++block) {
        produce(block, 0, 0);
        if (!consume(block, 0)) return false;
    }
    return true;
}

}  // namespace plotimport
