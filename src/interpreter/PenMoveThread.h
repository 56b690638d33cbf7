// The pen moves of the reading thread on a thread of their own.
//
// On a file of lines the reading thread spends about half its time scanning bytes into commands and half
// executing the pen moves (PU, PD, PA, PR, PE's points, GP-GL's M and D): converting their points to plotter
// units and recording the hand-overs. The two halves share no field: the scanner reads and writes the scanner
// fields of the state record, a pen move reads its parameters and the conversion settings, and writes only the
// pen position, the pen state and the last segment (CopyPenMoveFields). So once a run of pen moves has gone on
// long enough, the scanner queues each pen move, with its parameters, for a mover thread, which executes it on a
// copy of the state record in the same order. Any other command first waits until the mover has executed
// everything queued and takes the pen fields back; it then executes on the scanner's record as always, and the
// pen moves after it go to the mover again, on a fresh copy, once their run is long enough. How long that is
// grows while the mover's turns stay short (PenMoveThread.cpp).
//
// The sink is called by whichever thread executes: it reads its pen fields from the record that `sinkReads`
// points at, which follows the moves between the threads. What the mover throws (the sink's refusal, or the
// driver's stop) is thrown again on the scanner's thread when it next streams its queued moves into the ring
// (every 128 moves) or settles; the scanner has then read ahead of the mover (see `ReadAhead`). The queue is a
// ChunkRing, as the reading thread's hand-overs are.
#ifndef VK_INTERPRETER_PENMOVETHREAD_H
#define VK_INTERPRETER_PENMOVETHREAD_H

#include "interpreter/Commands.h"
#include "interpreter/PLTFirmState.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

namespace vk {

// The fields a pen move writes: from the record that executed the moves to the one that goes on.
void CopyPenMoveFields(const PLTFirmState& from, PLTFirmState& to);

class PenMoveThread {
public:
    // `scanner` is the reading thread's record; `sinkReads` the pointer through which the sink reads its pen
    // fields, pointing at `scanner` now.
    PenMoveThread(PLTFirmState& scanner, const PLTFirmState*& sinkReads);
    ~PenMoveThread();  // settles nothing: stops and joins the mover
    PenMoveThread(const PenMoveThread&) = delete;
    PenMoveThread& operator=(const PenMoveThread&) = delete;

    // Starts the mover and hooks it into the scanner's record; false, with nothing changed, when it cannot.
    bool Start();
    // From ExecuteCommand on the scanner's record: true when the command (a pen move, `penMove`) went to the
    // mover with its parameters, which ExecuteCommand then empties from the area as after any execution; false
    // when it is to execute here, the pen fields being the scanner's again.
    bool Takes(PLTFirmState& st, bool penMove) {
        // Inline while the moves stay here: most commands of a file of short runs of moves pass only this.
        if (!moving_) {
            if (!Movable(st, penMove)) {
                movesInRow_ = 0;
                return false;
            }
            if (++movesInRow_ < movesBeforeMover_) return false;
        }
        return TakeMoving(st, penMove);
    }
    // From the readers, for a pen move they completed with a point (IsPointMove(code), x and y its parameters):
    // true when the move went to the mover as Takes would have sent it, the reader then emptying the parameter
    // area as after an execution; false when it is to go through ExecuteCommand (no turn of the mover under
    // way, or an arc waiting). Most points of a file of lines go this way, past the general dispatch. The PE
    // reader passes y as it has it: storing it first and reading both back made its import 6 % slower.
    bool TakesPoint(const PLTFirmState& st, int code, double x, double y) {
        if (!moving_ || !Movable(st, true)) return false;
        QueuePoint(code, x, y);
        return true;
    }
    // Whether TakesPoint would take a point now: the PE reader asks before it reads a whole point at once.
    bool TakesPoints(const PLTFirmState& st) const { return moving_ && Movable(st, true); }
    // The same for the command completed in the parameter area, which is emptied when the mover takes it: the
    // number reader's way.
    bool TakesPoint(PLTFirmState& st) {
        if (!IsPointMove(st.command) || st.paramCount != 2 || st.paramCursor != st.params + 2 * sizeof(double) ||
            !TakesPoint(st, st.command, RealAt(st, 0), RealAt(st, sizeof(double))))
            return false;
        EmptyParameterArea(st);
        return true;
    }
    // Waits until the mover has executed everything queued, takes the pen fields back and unhooks the mover:
    // the scanner's record is the one record of the reading again. Throws what the mover threw.
    void Settle();
    // Whether the mover threw while commands after the one it failed on were read already.
    bool ReadAhead() const { return readAhead_; }

    struct Queue;

private:
    // Whether the command can go to the mover: a pen move, with no arc still waiting to be handed over (it goes
    // first, from the record that holds it), and with at most a point's parameters (more do not occur; such a
    // move would execute here).
    static bool Movable(const PLTFirmState& st, bool penMove) {
        return penMove && st.arcReady == 0 && st.paramCount <= 2;
    }
    bool TakeMoving(PLTFirmState& st, bool penMove);
    void QueuePoint(int code, double x, double y);
    void Begin(PLTFirmState& st);
    void End();
    void Fail();

    PLTFirmState& scanner_;
    const PLTFirmState*& sinkReads_;
    std::unique_ptr<PLTFirmState> mover_;
    std::unique_ptr<Queue> queue_;
    bool moving_ = false;  // the mover holds the pen fields
    std::uint64_t movesInRow_ = 0;         // pen moves executed here in a row
    std::uint64_t movesBeforeMover_ = 0;   // moves in a row wanted before the mover's next turn
    std::uint64_t movesThisTurn_ = 0;      // moves queued for the mover since its turn began
    bool readAhead_ = false;
};

}  // namespace vk

#endif
