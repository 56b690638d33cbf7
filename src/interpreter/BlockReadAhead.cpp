// The block read-ahead: a ring of two blocks, filled in order by its thread and taken in order by the reader,
// through two counters.
#include "interpreter/BlockReadAhead.h"

#include <chrono>

namespace vk {

#if VK_LIBRARY_THREADS

namespace {

// How often the thread looks for room while the reader feeds a block. A block of 64 KiB takes the interpreter
// 150 microseconds or more; a sleep asked for this long lasts 90 or so on a virtual machine (its timer's
// slack), which leaves the block read again before the reader needs it.
constexpr auto kPoll = std::chrono::microseconds(20);

}  // namespace

BlockReadAhead::BlockReadAhead(std::FILE* stream, std::size_t blockSize)
    : stream_(stream), blockSize_(blockSize), room_(new unsigned char[kBlocks * blockSize]) {
    thread_ = std::thread([this] { Run(); });
}

BlockReadAhead::~BlockReadAhead() {
    stop_.store(true);
    thread_.join();
    // Only the last block read can have failed; read block by block after the ones taken, it never would have.
    if (handed_ < read_.load()) std::clearerr(stream_);
}

void BlockReadAhead::Run() {
    for (;;) {
        const std::size_t read = read_.load();
        while (!stop_.load() && read - released_.load() >= kBlocks) std::this_thread::sleep_for(kPoll);
        if (stop_.load()) return;
        const std::size_t slot = read % kBlocks;
        const std::size_t got = std::fread(room_.get() + slot * blockSize_, 1, blockSize_, stream_);
        got_[slot] = got;
        read_.store(read + 1);
        blockRead_.Wake(readerSleeps_);
        if (got < blockSize_) return;  // the end of the file, or a failed read
    }
}

const unsigned char* BlockReadAhead::Next(std::size_t& got) {
    const std::size_t next = released_.load();
    blockRead_.WaitFor(readerSleeps_, [&] { return read_.load() > next; });
    const std::size_t slot = next % kBlocks;
    got = got_[slot];
    handed_ = next + 1;
    return room_.get() + slot * blockSize_;
}

void BlockReadAhead::Release() { released_.store(released_.load() + 1); }

#endif

}  // namespace vk
