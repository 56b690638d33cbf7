// The reading thread: the interpreter over the file with a sink that records the hand-overs into a ring of
// chunks, the driver's side of the ring, and the second reading after a failed hand-over.
#include "interpreter/ReadingThread.h"

#include "foundation/Guard.h"
#include "interpreter/ImportLimits.h"
#include "interpreter/Interpreter.h"
#include "foundation/LibraryThreads.h"
#include "interpreter/PenMoveThread.h"

#include <atomic>

#if VK_LIBRARY_THREADS
#include "interpreter/BlockReadAhead.h"
#include "interpreter/ChunkRing.h"
#endif

namespace vk {

namespace {

std::atomic<ReadingThreadChoice> g_choice{ReadingThreadChoice::kAuto};
std::atomic<ReadingThreadChoice> g_moverChoice{ReadingThreadChoice::kAuto};

}  // namespace

void SetReadingThreadChoice(ReadingThreadChoice choice) { g_choice.store(choice, std::memory_order_relaxed); }

ReadingThreadChoice CurrentReadingThreadChoice() { return g_choice.load(std::memory_order_relaxed); }

void SetPenMoveThreadChoice(ReadingThreadChoice choice) { g_moverChoice.store(choice, std::memory_order_relaxed); }

namespace {

// Feeds `block` (`got` bytes) and the blocks after it, each taken with next(got) once the one before is fed,
// up to the first block shorter than `blockSize`; `read` counts the bytes of the blocks fed whole.
template <class Next>
void FeedBlocks(PLTFirmState& st, const unsigned char* block, std::size_t got, std::size_t blockSize,
                std::uint64_t& read, Next next) {
    for (;;) {
        st.blockOffset = static_cast<std::int64_t>(read);
        if (got > 0) FeedBytes(st, block, got);
        read += got;
        if (got < blockSize) return;
        block = next(got);
    }
}

}  // namespace

void ReadToEnd(PLTFirmState& st, std::FILE* stream, unsigned char* buffer, std::size_t bufferSize, std::size_t got,
               std::uint64_t& read) {
    FeedBlocks(st, buffer, got, bufferSize, read, [&](std::size_t& length) {
        length = std::fread(buffer, 1, bufferSize, stream);
        return buffer;
    });
}

#if VK_LIBRARY_THREADS

namespace {

constexpr std::size_t kRingChunks = 8;
constexpr std::size_t kStageWords = 512;

// ReadToEnd, with the blocks after the first read on a thread of their own (BlockReadAhead); on this thread,
// as ReadToEnd reads them, where that thread cannot be had. The blocks are of the driver's size and fed as
// ReadToEnd feeds them, so that the reading ends in the same state, with the same count of bytes read.
void ReadToEndAhead(PLTFirmState& st, std::FILE* stream, unsigned char* buffer, std::size_t bufferSize,
                    std::size_t got, std::uint64_t& read) {
    std::unique_ptr<BlockReadAhead> ahead;
    if (got == bufferSize) {
        try {
            ahead.reset(new BlockReadAhead(stream, bufferSize));
        } catch (...) {
        }
    }
    if (ahead == nullptr) {
        ReadToEnd(st, stream, buffer, bufferSize, got, read);
        return;
    }
    bool taken = false;  // a block of the read-ahead is held: the one fed last
    FeedBlocks(st, buffer, got, bufferSize, read, [&](std::size_t& length) {
        if (taken) ahead->Release();
        taken = true;
        return ahead->Next(length);
    });
}

// Ends the reading thread's run early: the allowance ran out, or the driver's thread wants no more.
struct StopReading {};

// The sink of the second reading: passes over the hand-overs before `failed_` and fails that one as the
// builder did.
class ReplaySink final : public PlotSink {
public:
    ReplaySink(std::uint64_t failed, unsigned long code, std::exception_ptr error)
        : failed_(failed), code_(code), error_(std::move(error)) {}
    unsigned long AddLine(double, double, double, double, int, int) override { return Next(); }
    unsigned long AddArc(double, double, double, double, double, double, double, int, int, int) override {
        return Next();
    }

private:
    unsigned long Next() {
        if (++seen_ < failed_) return 0;
        if (error_) std::rethrow_exception(error_);
        return code_;
    }
    const std::uint64_t failed_;
    const unsigned long code_;
    const std::exception_ptr error_;
    std::uint64_t seen_ = 0;
};

// The sink of a run, put back however the run ends.
struct SinkSwap {
    PLTFirmState& st;
    PlotSink* const was;
    SinkSwap(PLTFirmState& state, PlotSink* sink) : st(state), was(state.sink) { st.sink = sink; }
    ~SinkSwap() { st.sink = was; }
};

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::uint64_t Header(std::uint64_t kind, int prevPenDown, int newComponent, std::int16_t penDown) {
    auto field = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v)); };
    return kind | field(prevPenDown) << 16 | field(newComponent) << 32 | field(penDown) << 48;
}

}  // namespace

// The ring the reading thread fills while the driver's thread plays it; the driver abandons it when it wants
// no more.
struct ReadingThread::Ring {
    ChunkRing<HandOverChunk, kRingChunks, kStageWords> chunks;
    std::exception_ptr error;  // what the reading threw
    bool refusedAhead = false;  // the allowance ran out on the mover, the scanner having read past it
    std::thread thread;
};

namespace {

// The reading thread's sink: counts the allowance and records each hand-over with the pen state the builder
// would read.
class Recorder final : public PlotSink {
public:
    Recorder(ReadingThread::Ring& ring, const PLTFirmState& st, std::int64_t allowance)
        : ring_(ring.chunks), st_(&st), remaining_(allowance) {}

    // The record whose pen fields the hand-overs carry: the one on which the moves execute.
    const PLTFirmState*& PenFieldsOf() { return st_; }

    unsigned long AddLine(double x0, double y0, double x1, double y1, int prevPenDown, int newComponent) override {
        Take();
        if (prevPenDown != 0 && st_->penDown != 0 && newComponent == 0) {
            std::uint64_t* w = Room(3);
            w[0] = Header(HandOverChunk::kContinued, prevPenDown, newComponent, st_->penDown);
            w[1] = Bits(x1);
            w[2] = Bits(y1);
        } else {
            std::uint64_t* w = Room(6);
            w[0] = Header(HandOverChunk::kLine, prevPenDown, newComponent, st_->penDown);
            w[1] = static_cast<std::uint32_t>(st_->pen);
            w[2] = Bits(x0);
            w[3] = Bits(y0);
            w[4] = Bits(x1);
            w[5] = Bits(y1);
        }
        return 0;
    }

    unsigned long AddArc(double sx, double sy, double cx, double cy, double ex, double ey, double sweep,
                         int direction, int prevPenDown, int newComponent) override {
        Take();
        std::uint64_t* w = Room(9);
        w[0] = Header(HandOverChunk::kArc, prevPenDown, newComponent, st_->penDown);
        w[1] = static_cast<std::uint32_t>(st_->pen) |
               static_cast<std::uint64_t>(static_cast<std::uint16_t>(direction)) << 32;
        w[2] = Bits(sx);
        w[3] = Bits(sy);
        w[4] = Bits(cx);
        w[5] = Bits(cy);
        w[6] = Bits(ex);
        w[7] = Bits(ey);
        w[8] = Bits(sweep);
        return 0;
    }

    bool Refused() const { return refused_; }

    // Hands the chunk being filled over as the last one.
    void Finish(HandOverChunk::End end) {
        if (!ring_.Flush()) throw StopReading{};
        ring_.Filling().end = end;
        ring_.HandOver();
    }

private:
    void Take() {
        if (remaining_ <= 0) {
            refused_ = true;
            throw StopReading{};
        }
        --remaining_;
    }

    // Room in the ring's stage; the driver's thread wanting no more ends the reading.
    std::uint64_t* Room(std::size_t words) {
        std::uint64_t* w = ring_.Room(words);
        if (w == nullptr) throw StopReading{};
        return w;
    }

    ChunkRing<HandOverChunk, kRingChunks, kStageWords>& ring_;
    const PLTFirmState* st_;
    std::int64_t remaining_;
    bool refused_ = false;
};

}  // namespace

bool WantsReadingThread(const ReadingPlan& plan) {
    const ReadingThreadChoice choice = CurrentReadingThreadChoice();
    if (choice == ReadingThreadChoice::kNever || plan.start < 0 || plan.length < 0) return false;
    if (choice == ReadingThreadChoice::kAlways) return true;
    return plan.length >= kReadingThreadFrom && std::thread::hardware_concurrency() >= 2;
}

bool WantsPenMoveThread() {
    const ReadingThreadChoice choice = g_moverChoice.load(std::memory_order_relaxed);
    if (choice != ReadingThreadChoice::kAuto) return choice == ReadingThreadChoice::kAlways;
    return std::thread::hardware_concurrency() >= 3;
}

ReadingThread::ReadingThread(PLTFirmState& st, const ReadingPlan& plan, std::uint64_t& read)
    : st_(st), plan_(plan), read_(read) {}

ReadingThread::~ReadingThread() {
    if (ring_ != nullptr) Join();
}

bool ReadingThread::Start() {
    try {
        initial_.reset(new PLTFirmState(st_));
        ring_.reset(new Ring);
        ring_->thread = std::thread([this] {
            Ring& ring = *ring_;
            Recorder recorder(ring, st_, plan_.allowance);
            const SinkSwap swap(st_, &recorder);
            PenMoveThread moves(st_, recorder.PenFieldsOf());
            if (WantsPenMoveThread()) moves.Start();
            HandOverChunk::End end = HandOverChunk::End::kRead;
            try {
                ReadToEndAhead(st_, plan_.stream, plan_.buffer, plan_.bufferSize, plan_.got, read_);
                moves.Settle();
            } catch (const StopReading&) {
                if (!recorder.Refused()) return;  // the driver's thread wants no more
                end = HandOverChunk::End::kRefused;
                ring.refusedAhead = moves.ReadAhead();
            } catch (...) {
                ring.error = std::current_exception();
                end = HandOverChunk::End::kThrew;
                try {
                    moves.Settle();  // the moves before the failure, as one thread would have made them
                } catch (...) {
                }
            }
            try {
                recorder.Finish(end);
            } catch (const StopReading&) {
                // The driver's thread stopped waiting for it.
            }
        });
    } catch (...) {
        // No memory or no thread: nothing has been read.
        ring_.reset();
        return false;
    }
    return true;
}

// The reading thread never closes the ring: it always hands a last chunk over, unless the driver's thread
// stopped waiting for it.
const HandOverChunk& ReadingThread::Next() { return *ring_->chunks.Next(); }

void ReadingThread::Release() { ring_->chunks.Release(); }

void ReadingThread::Join() {
    ring_->chunks.Abandon();
    if (ring_->thread.joinable()) ring_->thread.join();
}

void ReadingThread::Finish(HandOverChunk::End end, bool& refused) {
    Join();
    if (end == HandOverChunk::End::kRefused) {
        refused = true;
        // The reading state is to end at the refused hand-over: read again up to it.
        if (ring_->refusedAhead) FailAt(static_cast<std::uint64_t>(plan_.allowance) + 1, HandOverRefused(), nullptr);
        RaiseIfError(HandOverRefused());
    }
    if (end == HandOverChunk::End::kThrew) std::rethrow_exception(ring_->error);
}

void ReadingThread::FailAt(std::uint64_t failed, unsigned long code, std::exception_ptr error) {
    Join();
    // The reading again, from the state the first byte found: the parameter cursor points into the record.
    const std::ptrdiff_t cursor = initial_->paramCursor - initial_->params;
    st_ = *initial_;
    st_.paramCursor = st_.params + cursor;
    ReplaySink replay(failed, code, error);
    SinkSwap swap(st_, &replay);
    read_ = 0;
    if (std::fseek(plan_.stream, plan_.start, SEEK_SET) == 0) {
        const std::size_t got = std::fread(plan_.buffer, 1, plan_.bufferSize, plan_.stream);
        ReadToEnd(st_, plan_.stream, plan_.buffer, plan_.bufferSize, got, read_);
    }
    // The failing hand-over did not come again (the file changed or cannot be read again): the failure is
    // raised from where that reading ended.
    if (error) std::rethrow_exception(error);
    RaiseIfError(code);
    std::terminate();  // RaiseIfError of a code that is not 0 does not return
}

#else  // no threads: every file is read on the driver's thread

struct ReadingThread::Ring {};

bool WantsReadingThread(const ReadingPlan&) { return false; }
bool WantsPenMoveThread() { return false; }

ReadingThread::ReadingThread(PLTFirmState& st, const ReadingPlan& plan, std::uint64_t& read)
    : st_(st), plan_(plan), read_(read) {}
ReadingThread::~ReadingThread() { (void)st_, (void)plan_, (void)read_; }
bool ReadingThread::Start() { return false; }
const HandOverChunk& ReadingThread::Next() { std::terminate(); }
void ReadingThread::Release() {}
void ReadingThread::Join() {}
void ReadingThread::Finish(HandOverChunk::End, bool&) {}
void ReadingThread::FailAt(std::uint64_t, unsigned long, std::exception_ptr) { std::terminate(); }

#endif

}  // namespace vk
