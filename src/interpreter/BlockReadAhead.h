// Reading the rest of a file a few blocks ahead of the reader, on a thread of its own: copying the bytes out of
// the system's file cache then happens beside the interpreter rather than on the thread the import waits for.
#ifndef VK_INTERPRETER_BLOCKREADAHEAD_H
#define VK_INTERPRETER_BLOCKREADAHEAD_H

#include <cstddef>
#include <cstdio>
#include <memory>

#include "interpreter/LibraryThreads.h"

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
    std::mutex mutex_;
    std::condition_variable readable_, writable_;
    // Counts from the start, under the mutex: blocks read, handed out by Next, released.
    std::size_t read_ = 0, handed_ = 0, released_ = 0;
    bool stop_ = false;
    bool readerWaits_ = false;  // the reading thread waits for room: a release must wake it
    std::thread thread_;
};

#endif

}  // namespace vk

#endif
