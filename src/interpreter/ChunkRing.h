// A ring of chunks of 64-bit words that one thread fills and another reads in order: the reading thread's
// hand-overs to the driver's thread, and the scanner's pen moves to the mover.
//
// The producer writes its records into a stage that stays in its first-level cache, and the stage is streamed
// into the chunk being filled a few kilobytes at a time, past the caches. The consumer reads the ring on another
// processor: written through the caches, every line would move from the producer's cache to the consumer's and
// back on each turn of the ring, which made the reading three times slower on a file of polyline-encoded
// points; streamed whole lines go to memory once. Each record goes straight into the stage (streaming partly
// filled lines between the interpreter's own stores slowed it as much). A full chunk is handed over with a
// fence, a counter and a wake-up; a producer that finds the ring full waits for the consumer to release a chunk.
//
// Either side may end the exchange early. The consumer abandons the ring (the driver wants no more, the mover
// failed): the producer's waits then end at once and report it. The producer closes it (the scanner's mover
// is no longer wanted): the consumer's wait for the next chunk then ends with none.
//
// Chunk: `static constexpr std::size_t kWords`, `std::size_t used`, `std::uint64_t words[kWords]` on lines of
// their own, and `Clear()`, which makes it empty for the next turn.
#ifndef VK_INTERPRETER_CHUNKRING_H
#define VK_INTERPRETER_CHUNKRING_H

#include "foundation/LibraryThreads.h"

#if VK_LIBRARY_THREADS

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/StreamingStores.h"
#include "interpreter/SpinThenSleep.h"

namespace vk {

template <class Chunk, std::size_t kChunks, std::size_t kStageWords>
class ChunkRing {
    static_assert(kStageWords <= Chunk::kWords, "a stage fits a chunk");

public:
    // Throws std::bad_alloc.
    ChunkRing() {
        for (auto& chunk : chunks_) chunk.reset(new Chunk);
        filling_ = chunks_[0].get();
    }
    ChunkRing(const ChunkRing&) = delete;
    ChunkRing& operator=(const ChunkRing&) = delete;

    // --- The producer's side.

    // Room for `words` more words of records in the stage; null when the consumer has abandoned the ring.
    std::uint64_t* Room(std::size_t words) {
        if (staged_ + words > kStageWords) return RoomAfterFlush(words);
        std::uint64_t* w = stage_ + staged_;
        staged_ += words;
        return w;
    }
    // Streams the stage into the chunk being filled, handing that chunk over first when the stage does not fit
    // it; false when the consumer has abandoned the ring. So a producer learns of it at least once a stage.
    bool Flush() {
        if (filling_->used + staged_ > Chunk::kWords && !Publish()) return false;
        StreamWords(filling_->words + filling_->used, stage_, staged_);
        filling_->used += staged_;
        staged_ = 0;
        return !abandoned_.load();
    }
    // The chunk being filled, for what a producer writes into it besides its words.
    Chunk& Filling() { return *filling_; }
    // Hands the chunk being filled over and takes the next room of the ring, waiting while the ring is full;
    // false, with no room taken, when the consumer has abandoned the ring.
    bool Publish() {
        const std::uint64_t published = HandOver();
        meeting_.WaitFor(producerSleeps_,
                         [&] { return abandoned_.load() || published - released_.load() < kChunks; });
        if (abandoned_.load()) return false;
        filling_ = chunks_[published % kChunks].get();
        filling_->Clear();
        return true;
    }
    // Hands the chunk being filled over, its streamed words ordered before, and takes no other: for the last
    // chunk of an exchange. The number of chunks handed over.
    std::uint64_t HandOver() {
        StreamFence();
        const std::uint64_t published = published_.fetch_add(1) + 1;
        meeting_.Wake(consumerSleeps_);
        return published;
    }
    // Waits until the consumer has released every chunk handed over; false when it has abandoned the ring.
    bool Drain() {
        const std::uint64_t published = published_.load();
        meeting_.WaitFor(producerSleeps_, [&] { return abandoned_.load() || released_.load() == published; });
        return !abandoned_.load();
    }
    // No more chunks: the consumer's Next answers null from now on, whatever it has not read yet.
    void Close() {
        closed_.store(true);
        meeting_.Wake(consumerSleeps_);
    }

    // --- The consumer's side.

    // The next chunk in order, waiting for it; null once the producer has closed the ring.
    const Chunk* Next() {
        const std::uint64_t next = released_.load();
        meeting_.WaitFor(consumerSleeps_, [&] { return closed_.load() || published_.load() > next; });
        if (closed_.load()) return nullptr;
        return chunks_[next % kChunks].get();
    }
    // The chunk from Next has been read: its room goes back to the producer.
    void Release() {
        released_.fetch_add(1);
        meeting_.Wake(producerSleeps_);
    }
    // The consumer reads no more: the producer's waits end, reporting it. What the consumer leaves for the
    // producer to read (an exception) is written before.
    void Abandon() {
        abandoned_.store(true);
        meeting_.Wake(producerSleeps_);
    }

private:
    // Room's streaming and hand-over, out of line: inlined, it made every caller save and restore registers
    // for each record.
#if defined(__GNUC__)
    __attribute__((noinline))
#endif
    std::uint64_t* RoomAfterFlush(std::size_t words) {
        if (!Flush()) return nullptr;
        std::uint64_t* w = stage_ + staged_;
        staged_ += words;
        return w;
    }

    std::unique_ptr<Chunk> chunks_[kChunks];
    // Every operation on these is sequentially consistent: SpinThenSleep relies on it, and so do the consumer's
    // failure and what it leaves beside it.
    std::atomic<std::uint64_t> published_{0};  // chunks handed to the consumer
    std::atomic<std::uint64_t> released_{0};   // chunks the consumer has read
    std::atomic<bool> abandoned_{false};
    std::atomic<bool> closed_{false};
    std::atomic<bool> producerSleeps_{false}, consumerSleeps_{false};
    SpinThenSleep meeting_;

    // The producer's own.
    Chunk* filling_ = nullptr;
    alignas(64) std::uint64_t stage_[kStageWords];
    std::size_t staged_ = 0;
};

}  // namespace vk

#endif
#endif
