// The mover thread: the queue of pen moves from the scanner, their execution on the mover's record, and the
// hand-back of the pen fields.
#include "interpreter/PenMoveThread.h"

#include "interpreter/Commands.h"
#include "foundation/LibraryThreads.h"

#include <algorithm>
#include <cstring>

#if VK_LIBRARY_THREADS
#include "interpreter/ChunkRing.h"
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
    static constexpr std::size_t kWords = kChunkWords;
    std::size_t used = 0;
    alignas(64) std::uint64_t words[kWords];  // lines of their own: they are written past the caches

    void Clear() { used = 0; }
};

}  // namespace

// The scanner fills the ring and the mover executes it; the mover abandons it when it throws, the scanner
// closes it when the mover is no longer wanted.
struct PenMoveThread::Queue {
    ChunkRing<MoveChunk, kChunks, kStageWords> moves;
    std::exception_ptr error;  // what the mover threw, written before it abandons the ring
    std::thread thread;
};

PenMoveThread::PenMoveThread(PLTFirmState& scanner, const PLTFirmState*& sinkReads)
    : scanner_(scanner), sinkReads_(sinkReads) {}

PenMoveThread::~PenMoveThread() {
    scanner_.penMoves = nullptr;
    if (queue_ == nullptr || !queue_->thread.joinable()) return;
    queue_->moves.Close();
    queue_->thread.join();
}

bool PenMoveThread::Start() {
    try {
        mover_.reset(new PLTFirmState(scanner_));
        queue_.reset(new Queue);
        queue_->thread = std::thread([this] {
            Queue& q = *queue_;
            PLTFirmState& m = *mover_;
            try {
                while (const MoveChunk* chunk = q.moves.Next()) {
                    for (std::size_t i = 0; i < chunk->used; i += kMoveWords) {
                        const std::uint64_t head = chunk->words[i];
                        const auto code = static_cast<std::int16_t>(static_cast<std::uint16_t>(head));
                        const auto count = static_cast<std::int16_t>(static_cast<std::uint16_t>(head >> 16));
                        m.command = code;
                        if (count == 2 && IsPointMove(code)) {
                            double x, y;
                            std::memcpy(&x, chunk->words + i + 1, sizeof x);
                            std::memcpy(&y, chunk->words + i + 2, sizeof y);
                            ExecutePointMove(m, code, x, y);
                            continue;
                        }
                        m.paramCount = count;
                        std::memcpy(m.params, chunk->words + i + 1, 2 * sizeof(std::uint64_t));
                        m.ready = 1;
                        ExecuteCommand(m);
                    }
                    q.moves.Release();
                }
            } catch (...) {
                q.error = std::current_exception();
                q.moves.Abandon();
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
    ChunkRing<MoveChunk, kChunks, kStageWords>& moves = queue_->moves;
    // A failure of the mover shows when the stage is next streamed into the ring.
    std::uint64_t* w = moves.Room(kMoveWords);
    if (w == nullptr) Fail();
    w[0] = static_cast<std::uint16_t>(st.command) | std::uint64_t{static_cast<std::uint16_t>(st.paramCount)} << 16;
    std::memcpy(w + 1, st.params, 2 * sizeof(std::uint64_t));
    return true;
}

void PenMoveThread::QueuePoint(int code, double x, double y) {
    ++movesThisTurn_;
    std::uint64_t* w = queue_->moves.Room(kMoveWords);
    if (w == nullptr) Fail();
    w[0] = static_cast<std::uint16_t>(code) | std::uint64_t{2} << 16;
    std::memcpy(w + 1, &x, sizeof x);
    std::memcpy(w + 2, &y, sizeof y);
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

void PenMoveThread::End() {
    ChunkRing<MoveChunk, kChunks, kStageWords>& moves = queue_->moves;
    // Everything queued is handed over and executed before the pen fields come back.
    if (!moves.Flush() || (moves.Filling().used != 0 && !moves.Publish()) || !moves.Drain()) Fail();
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
void PenMoveThread::QueuePoint(int, double, double) {}
void PenMoveThread::Settle() {}
void PenMoveThread::Begin(PLTFirmState&) {}
void PenMoveThread::End() {}
void PenMoveThread::Fail() {}

#endif

}  // namespace vk
