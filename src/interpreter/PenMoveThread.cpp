// The mover thread: the queue of pen moves from the scanner, their execution on the mover's record, and the
// hand-back of the pen fields.
#include "interpreter/PenMoveThread.h"

#include "interpreter/Commands.h"
#include "interpreter/LibraryThreads.h"

#include <algorithm>
#include <cstring>

#if VK_LIBRARY_THREADS
#include "foundation/StreamingStores.h"
#include "interpreter/SpinThenSleep.h"

#include <atomic>
#endif

namespace vk {

void CopyPenMoveFields(const PLTFirmState& from, PLTFirmState& to) {
    to.penDown = from.penDown;
    to.relative = from.relative;
    to.peSavedRelative = from.peSavedRelative;
    to.curX = from.curX;
    to.curY = from.curY;
    to.segX0 = from.segX0;
    to.segY0 = from.segY0;
    to.segX1 = from.segX1;
    to.segY1 = from.segY1;
    to.inPenMove = from.inPenMove;
    to.lastEndValid = from.lastEndValid;
    to.lastEndUserX = from.lastEndUserX;
    to.lastEndUserY = from.lastEndUserY;
    to.lastEndX = from.lastEndX;
    to.lastEndY = from.lastEndY;
    to.prevPenDown = from.prevPenDown;
    to.newComponent = from.newComponent;
}

#if VK_LIBRARY_THREADS

namespace {

// A queued move is three words: the command code and the parameter count, then the two parameters' bytes.
constexpr std::size_t kMoveWords = 3;
constexpr std::size_t kChunkWords = kMoveWords * 2048;  // 48 KiB
constexpr std::size_t kChunks = 8;
constexpr std::size_t kStageWords = kMoveWords * 128;
// Pen moves in a row before they go to the mover, at first. Each turn of the mover costs a copy of the state
// record and, at its end, a wait for the mover: about what the mover saves on a hundred moves. So after a
// turn of fewer than kWorthwhileTurn moves, the moves in a row wanted before the next turn double (to at most
// kMostMovesBeforeMover): a file that mixes other commands in among short runs of moves soon keeps them all
// here, while one of long runs keeps the mover busy.
constexpr std::uint64_t kMovesBeforeMover = 32;
constexpr std::uint64_t kMostMovesBeforeMover = std::uint64_t{1} << 20;
constexpr std::uint64_t kWorthwhileTurn = 256;

struct MoveChunk {
    std::size_t used = 0;
    alignas(64) std::uint64_t words[kChunkWords];  // lines of their own: they are written past the caches
};

}  // namespace

// Chunk `published` (modulo the ring) is the one the scanner fills; the mover executes chunk `executed`.
struct PenMoveThread::Queue {
    std::unique_ptr<MoveChunk> chunks[kChunks];
    std::atomic<std::uint64_t> published{0};  // chunks handed to the mover
    std::atomic<std::uint64_t> executed{0};   // chunks the mover has executed
    std::atomic<bool> quit{false};            // the mover is to stop
    std::atomic<bool> failed{false};          // the mover threw `error` and stopped
    std::atomic<bool> scannerSleeps{false}, moverSleeps{false};
    SpinThenSleep meeting;
    std::exception_ptr error;
    std::thread thread;

    // The scanner's side: moves are written into a stage in the first-level cache and streamed into the chunk
    // a few kilobytes at a time, as the reading thread's recorder does.
    MoveChunk* filling = nullptr;
    alignas(64) std::uint64_t stage[kStageWords];
    std::size_t staged = 0;
};

PenMoveThread::PenMoveThread(PLTFirmState& scanner, const PLTFirmState*& sinkReads)
    : scanner_(scanner), sinkReads_(sinkReads) {}

PenMoveThread::~PenMoveThread() {
    scanner_.penMoves = nullptr;
    if (queue_ == nullptr || !queue_->thread.joinable()) return;
    queue_->quit.store(true);
    queue_->meeting.Wake(queue_->moverSleeps);
    queue_->thread.join();
}

bool PenMoveThread::Start() {
    try {
        mover_.reset(new PLTFirmState(scanner_));
        queue_.reset(new Queue);
        for (auto& chunk : queue_->chunks) chunk.reset(new MoveChunk);
        queue_->filling = queue_->chunks[0].get();
        queue_->thread = std::thread([this] {
            Queue& q = *queue_;
            PLTFirmState& m = *mover_;
            std::uint64_t next = 0;
            try {
                for (;;) {
                    q.meeting.WaitFor(q.moverSleeps, [&] { return q.quit.load() || q.published.load() > next; });
                    if (q.quit.load()) return;
                    const MoveChunk& chunk = *q.chunks[next % kChunks];
                    for (std::size_t i = 0; i < chunk.used; i += kMoveWords) {
                        const std::uint64_t head = chunk.words[i];
                        m.command = static_cast<std::int16_t>(static_cast<std::uint16_t>(head));
                        m.paramCount = static_cast<std::int16_t>(static_cast<std::uint16_t>(head >> 16));
                        std::memcpy(m.params, chunk.words + i + 1, 2 * sizeof(std::uint64_t));
                        m.ready = 1;
                        ExecuteCommand(m);
                    }
                    q.executed.store(++next);
                    q.meeting.Wake(q.scannerSleeps);
                }
            } catch (...) {
                q.error = std::current_exception();
                q.failed.store(true);
                q.meeting.Wake(q.scannerSleeps);
            }
        });
    } catch (...) {
        // No memory or no thread: every command executes on the scanner's record.
        queue_.reset();
        mover_.reset();
        return false;
    }
    movesBeforeMover_ = kMovesBeforeMover;
    scanner_.penMoves = this;
    return true;
}

// A pen move once the mover's turn is due or has begun, or the command that ends the turn.
bool PenMoveThread::TakeMoving(PLTFirmState& st, bool penMove) {
    if (!Movable(st, penMove)) {
        End();
        return false;
    }
    if (!moving_) Begin(st);
    ++movesThisTurn_;
    Queue& q = *queue_;
    if (q.staged + kMoveWords > kStageWords) {
        FlushStage();
        if (q.failed.load()) Fail();
    }
    std::uint64_t* w = q.stage + q.staged;
    w[0] = static_cast<std::uint16_t>(st.command) | std::uint64_t{static_cast<std::uint16_t>(st.paramCount)} << 16;
    std::memcpy(w + 1, st.params, 2 * sizeof(std::uint64_t));
    q.staged += kMoveWords;
    // What ExecuteCommand leaves behind for the scanner.
    st.paramCount = 0;
    st.ready = 0;
    st.paramCursor = st.params;
    return true;
}

void PenMoveThread::Settle() {
    if (moving_) End();
    scanner_.penMoves = nullptr;
}

void PenMoveThread::Begin(PLTFirmState& st) {
    // The mover waits for a chunk: its record may be written until the next one is handed over.
    const std::ptrdiff_t cursor = st.paramCursor - st.params;
    *mover_ = st;
    mover_->paramCursor = mover_->params + cursor;
    mover_->penMoves = nullptr;
    sinkReads_ = mover_.get();
    moving_ = true;
}

// Moves the staged moves into the chunk, handing the chunk over first when they do not fit.
void PenMoveThread::FlushStage() {
    Queue& q = *queue_;
    if (q.filling->used + q.staged > kChunkWords) Publish();
    StreamWords(q.filling->words + q.filling->used, q.stage, q.staged);
    q.filling->used += q.staged;
    q.staged = 0;
}

// Hands the chunk being filled over and takes the next room of the ring, waiting while the mover executes.
void PenMoveThread::Publish() {
    Queue& q = *queue_;
    StreamFence();
    const std::uint64_t published = q.published.fetch_add(1) + 1;
    q.meeting.Wake(q.moverSleeps);
    q.meeting.WaitFor(q.scannerSleeps, [&] { return q.failed.load() || published - q.executed.load() < kChunks; });
    if (q.failed.load()) Fail();
    q.filling = q.chunks[published % kChunks].get();
    q.filling->used = 0;
}

void PenMoveThread::End() {
    Queue& q = *queue_;
    FlushStage();
    if (q.filling->used != 0) Publish();
    const std::uint64_t published = q.published.load();
    q.meeting.WaitFor(q.scannerSleeps, [&] { return q.failed.load() || q.executed.load() == published; });
    if (q.failed.load()) Fail();
    CopyPenMoveFields(*mover_, scanner_);
    sinkReads_ = &scanner_;
    moving_ = false;
    movesInRow_ = 0;
    if (movesThisTurn_ < kWorthwhileTurn) movesBeforeMover_ = std::min(2 * movesBeforeMover_, kMostMovesBeforeMover);
    movesThisTurn_ = 0;
}

void PenMoveThread::Fail() {
    // The scanner has read past the move the mover failed on: its record is no longer the reading's.
    readAhead_ = true;
    moving_ = false;
    scanner_.penMoves = nullptr;
    std::rethrow_exception(queue_->error);
}

#else  // no threads: every command executes on the scanner's record

struct PenMoveThread::Queue {};

PenMoveThread::PenMoveThread(PLTFirmState& scanner, const PLTFirmState*& sinkReads)
    : scanner_(scanner), sinkReads_(sinkReads) {}
PenMoveThread::~PenMoveThread() { (void)scanner_, (void)sinkReads_, (void)moving_, (void)movesInRow_, (void)movesBeforeMover_,
                                   (void)movesThisTurn_; }
bool PenMoveThread::Start() { return false; }
bool PenMoveThread::TakeMoving(PLTFirmState&, bool) { return false; }
void PenMoveThread::Settle() {}
void PenMoveThread::Begin(PLTFirmState&) {}
void PenMoveThread::FlushStage() {}
void PenMoveThread::Publish() {}
void PenMoveThread::End() {}
void PenMoveThread::Fail() {}

#endif

}  // namespace vk
