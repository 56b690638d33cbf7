// Ordered block work on a pool of threads: blocks 0, 1, 2... are produced side by side on worker threads into
// a ring of slots and consumed in order on the calling thread, so that block k is consumed (written) while
// later blocks are still being produced, with at most as many blocks in flight as there are slots. The
// threads are started once and serve every run of the pipeline until it is destroyed. Without threads (built
// with PLOTIMPORT_THREADS=0, or a pool of none) each block is produced and consumed in turn on the calling
// thread; the consumed results are the same.
#ifndef PLOTIMPORT_BLOCKPIPELINE_H
#define PLOTIMPORT_BLOCKPIPELINE_H

#include <cstddef>
#include <functional>
#include <memory>

// Whether the writers use threads: by default wherever the platform has them.
#ifndef PLOTIMPORT_THREADS
#ifdef __EMSCRIPTEN__
#define PLOTIMPORT_THREADS 0
#else
#define PLOTIMPORT_THREADS 1
#endif
#endif

namespace plotimport {

class BlockPipeline {
public:
    // produce(block, slot, worker): fills ring slot `slot` (below Slots()) for `block`; worker is below
    // Workers() (0 without threads). consume(block, slot): uses the slot; false stops the run.
    using Produce = std::function<void(std::size_t block, std::size_t slot, unsigned worker)>;
    using Consume = std::function<bool(std::size_t block, std::size_t slot)>;

    // Starts `threads` worker threads (none for 0 or 1, or a build without threads).
    explicit BlockPipeline(unsigned threads);
    ~BlockPipeline();
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    // The worker count to size per-worker state by (at least 1), and the ring size.
    unsigned Workers() const;
    std::size_t Slots() const;

    // Runs blocks [0, count); false when a consume stopped it (no later block is consumed then).
    bool Run(std::size_t count, const Produce& produce, const Consume& consume);

    // Whether this build has threads at all, and how many the machine runs at once (at least 1).
    static bool Threaded();
    static unsigned HardwareThreads();

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace plotimport

#endif
