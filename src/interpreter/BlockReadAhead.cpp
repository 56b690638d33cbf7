// The block read-ahead: a ring of two blocks, filled in order by its thread and taken in order by the reader.
// One lock a block: a block is tens of kilobytes, and a wake-up is what costs, so the reader wakes the thread
// only when it waits for room.
#include "interpreter/BlockReadAhead.h"

namespace vk {

#if VK_LIBRARY_THREADS

BlockReadAhead::BlockReadAhead(std::FILE* stream, std::size_t blockSize)
    : stream_(stream), blockSize_(blockSize), room_(new unsigned char[kBlocks * blockSize]) {
    thread_ = std::thread([this] { Run(); });
}

BlockReadAhead::~BlockReadAhead() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    writable_.notify_one();
    thread_.join();
    // Only the last block read can have failed; read block by block after the ones taken, it never would have.
    if (handed_ < read_) std::clearerr(stream_);
}

void BlockReadAhead::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        readerWaits_ = true;
        writable_.wait(lock, [&] { return stop_ || read_ - released_ < kBlocks; });
        readerWaits_ = false;
        if (stop_) return;
        const std::size_t slot = read_ % kBlocks;
        lock.unlock();
        const std::size_t got = std::fread(room_.get() + slot * blockSize_, 1, blockSize_, stream_);
        lock.lock();
        got_[slot] = got;
        ++read_;
        readable_.notify_one();
        if (got < blockSize_) return;  // the end of the file, or a failed read
    }
}

const unsigned char* BlockReadAhead::Next(std::size_t& got) {
    std::unique_lock<std::mutex> lock(mutex_);
    readable_.wait(lock, [&] { return read_ > released_; });
    const std::size_t slot = released_ % kBlocks;
    got = got_[slot];
    handed_ = released_ + 1;
    return room_.get() + slot * blockSize_;
}

void BlockReadAhead::Release() {
    bool wake;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++released_;
        wake = readerWaits_;
    }
    if (wake) writable_.notify_one();
}

#endif

}  // namespace vk
