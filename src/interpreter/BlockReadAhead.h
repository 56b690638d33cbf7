// Reading the rest of a file a block ahead of the reader, on a thread of its own: copying the bytes out of
// the system's file cache then happens beside the interpreter rather than on the thread the import waits for.
#ifndef VK_INTERPRETER_BLOCKREADAHEAD_H
#define VK_INTERPRETER_BLOCKREADAHEAD_H

#include <cstddef>
#include <cstdio>
#include <memory>

#include "foundation/LibraryThreads.h"

#if VK_LIBRARY_THREADS
#include <atomic>

#include "interpreter/SpinThenSleep.h"
#endif

namespace vk {

#if VK_LIBRARY_THREADS

class BlockReadAhead {
public:
    // Starts reading `stream` from where it stands, in blocks of `blockSize` bytes. Throws when there is no
    // memory or no thread for it; nothing has been read then.
    BlockReadAhead(std::FILE* stream, std::size_t blockSize);
    // Stops the reading, however far it got. A failed read in a block that was never taken is forgotten: the
    // stream ends as if reading had stopped after the last block taken.
    ~BlockReadAhead();
    BlockReadAhead(const BlockReadAhead&) = delete;
    BlockReadAhead& operator=(const BlockReadAhead&) = delete;

    // The next block in order, waiting for it, and its length in `got`. A block shorter than the block size
    // is the last (a failed read ends the blocks as the end of the file does; the stream keeps its error).
    const unsigned char* Next(std::size_t& got);
    // The block from Next has been used: its room may be read into again.
    void Release();

private:
    // Two: one block read while the other is fed. A reader copies far faster than the interpreter reads, so
    // more would only wait; and a program that holds its peak of memory close (plotimport keeps these
    // blocks on its heap) saw its peak grow by a step of its heap's growth in some runs with four.
    static constexpr std::size_t kBlocks = 2;
    void Run();

    std::FILE* const stream_;
    const std::size_t blockSize_;
    std::unique_ptr<unsigned char[]> room_;  // kBlocks blocks
    std::size_t got_[kBlocks] = {};
    // Counts from the start: blocks read (the thread's), released (the reader's). A block's bytes and length
    // are written before the count that hands it over.
    std::atomic<std::size_t> read_{0}, released_{0};
    std::size_t handed_ = 0;  // blocks handed out by Next: the reader's own
    std::atomic<bool> stop_{false};
    // The reader waits for a block spinning first, then asleep until the thread wakes it; that is rare, the
    // thread being the faster. The thread waits for room after almost every block, and waking it each time
    // cost the reader as much as the copying it was spared: it looks for room every little while instead, asleep.
    std::atomic<bool> readerSleeps_{false};
    SpinThenSleep blockRead_;
    std::thread thread_;
};

#endif

}  // namespace vk

#endif
