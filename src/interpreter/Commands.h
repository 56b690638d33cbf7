// The command set's shared entry points: command execution through the handler table, the plotter error
// record, parameter access, and the handlers that live in the curve files.
#ifndef VK_INTERPRETER_COMMANDS_H
#define VK_INTERPRETER_COMMANDS_H

#include "interpreter/PLTFirmState.h"

#include <cstdint>
#include <cstring>

namespace vk {

// Runs the handler of state.command with the collected parameters, then empties the parameter area and
// clears `ready`. A true arc still waiting from the previous command is handed over first, so that lines and
// arcs always leave in the order the commands drew them. On a reading thread with a mover, a pen move is
// queued for the mover instead (PenMoveThread.h).
void ExecuteCommand(PLTFirmState& state);

// The HP-GL pen moves that take a point, two reals: PU (2), PD (3), PA (4), PR (5), and PE's points, 77 pen up
// and relative, 78 pen down and absolute, 79 pen up and absolute, 80 pen down and relative.
constexpr bool IsPointMove(int code) { return (code >= 2 && code <= 5) || (code >= 77 && code <= 80); }

// Executes such a move with its point (x, y) as ExecuteCommand does with those two parameters on a record
// without a mover (the mover's own), without the general dispatch: on a file of lines the mover executes
// nearly every command here.
void ExecutePointMove(PLTFirmState& state, int code, double x, double y);

// IN: pen up, absolute moves, rotation off, P1 and P2 on the hard-clip area, the defaults of DF, no error.
void Initialise(PLTFirmState& state);

// True when the command of this code has no effect on the drawing (the pen choices only count with pen
// layers, which the caller knows).
bool DrawsNothing(int code);

// Records plotter error n (1 a Q command, 2 wrong parameter count or an extra number, 3 out of range).
void RecordError(PLTFirmState& state, int n);

inline void SetPen(PLTFirmState& state, int down) { state.penDown = static_cast<std::int16_t>(down); }

// What every execution leaves behind: the parameter area empty and nothing ready.
inline void EmptyParameterArea(PLTFirmState& state) {
    state.paramCount = 0;
    state.ready = 0;
    state.paramCursor = state.params;
}

// Parameters as the scanner stored them: integers take 4 bytes, reals 8. `offset` is in bytes.
inline double RealAt(const PLTFirmState& state, std::size_t offset) {
    double value;
    std::memcpy(&value, state.params + offset, sizeof value);
    return value;
}
inline std::int32_t IntegerAt(const PLTFirmState& state, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, state.params + offset, sizeof value);
    return value;
}
// Parameter i of a command whose parameters are all reals (or all integers).
inline double RealParam(const PLTFirmState& state, int i) { return RealAt(state, 8u * static_cast<unsigned>(i)); }
inline std::int32_t IntegerParam(const PLTFirmState& state, int i) {
    return IntegerAt(state, 4u * static_cast<unsigned>(i));
}

// Handlers of the arc, circle, wedge and rectangle commands.
void HandleAT(PLTFirmState& state);
void HandleRT(PLTFirmState& state);
void HandleZC(PLTFirmState& state);
void HandleCI(PLTFirmState& state);
void HandleAA(PLTFirmState& state);
void HandleAR(PLTFirmState& state);
void HandleEA(PLTFirmState& state);
void HandleER(PLTFirmState& state);
void HandleEW(PLTFirmState& state);
void HandleGpArcByPoints(PLTFirmState& state);  // GP-GL '*'
void HandleGpCircle(PLTFirmState& state);       // GP-GL W
void HandleGpArcFromPen(PLTFirmState& state);   // GP-GL ']'

// Handlers of the spline and ellipse commands.
void HandleZD(PLTFirmState& state);
void HandleZS(PLTFirmState& state);
void HandleZE(PLTFirmState& state);

}  // namespace vk

#endif
