// The command set: one handler per command code, run through a table indexed by the code. This file holds the
// pen moves, the HP-GL scaling points, user scaling and rotation, the chord and error settings, the GP-GL
// factor, rotation, offset, home and terminators, and the DF and IN resets; the arc, circle, spline and ellipse
// handlers live in files of their own.
#include "interpreter/Commands.h"

#include "interpreter/CommandTable.h"
#include "interpreter/Drawing.h"
#include "interpreter/Interpreter.h"
#include "interpreter/PenMoveThread.h"

#include <array>
#include <cmath>
#include <utility>

namespace vk {

namespace {

using Handler = void (*)(PLTFirmState&);

// The pen position moved with the pen up, pen state kept: ends any open path without drawing.
void MoveWithPenUp(PLTFirmState& st) {
    std::int16_t saved = st.penDown;
    SetPen(st, 0);
    DrawTo(st, st.curX, st.curY);
    st.penDown = saved;
}

// ---- pen moves ------------------------------------------------------------------------------------------------

void MoveByMode(PLTFirmState& st) {
    if (st.paramCount != 2) return;
    double x = RealParam(st, 0), y = RealParam(st, 1);
    if (st.relative == 1) {
        DrawTo(st, st.curX + x, st.curY + y);
    } else {
        DrawTo(st, x, y);
    }
}

void HandlePU(PLTFirmState& st) {
    SetPen(st, 0);
    MoveByMode(st);
}

void HandlePD(PLTFirmState& st) {
    SetPen(st, 1);
    MoveByMode(st);
}

void MoveAbsolute(PLTFirmState& st) {
    st.relative = 0;
    if (st.paramCount == 2) DrawTo(st, RealParam(st, 0), RealParam(st, 1));
}

void MoveRelative(PLTFirmState& st) {
    st.relative = 1;
    if (st.paramCount == 2) DrawTo(st, st.curX + RealParam(st, 0), st.curY + RealParam(st, 1));
}

void HandlePA(PLTFirmState& st) { MoveAbsolute(st); }
void HandlePR(PLTFirmState& st) { MoveRelative(st); }

// This plotter never accepts the Q moves.
void HandleQMove(PLTFirmState& st) { RecordError(st, 1); }

// PE: the polyline keeps its own relative/absolute choice per point and gives the mode back at its end.
void HandlePolylineStart(PLTFirmState& st) { st.peSavedRelative = st.relative; }
void HandlePolylineUpRelative(PLTFirmState& st) {
    SetPen(st, 0);
    MoveRelative(st);
}
void HandlePolylineDownAbsolute(PLTFirmState& st) {
    SetPen(st, 1);
    MoveAbsolute(st);
}
void HandlePolylineUpAbsolute(PLTFirmState& st) {
    SetPen(st, 0);
    MoveAbsolute(st);
}
void HandlePolylineDownRelative(PLTFirmState& st) {
    SetPen(st, 1);
    MoveRelative(st);
}
void HandlePolylineEnd(PLTFirmState& st) { st.relative = st.peSavedRelative; }

// GP-GL moves: an absolute move to the pen position itself draws nothing.
void GpAbsolute(PLTFirmState& st) {
    if (st.paramCount != 2) return;
    double x = RealParam(st, 0), y = RealParam(st, 1);
    if (x == st.curX && y == st.curY) return;
    DrawTo(st, x, y);
}
void GpRelative(PLTFirmState& st) {
    if (st.paramCount == 2) DrawTo(st, st.curX + RealParam(st, 0), st.curY + RealParam(st, 1));
}
void HandleGpM(PLTFirmState& st) {
    SetPen(st, 0);
    GpAbsolute(st);
}
void HandleGpD(PLTFirmState& st) {
    SetPen(st, 1);
    GpAbsolute(st);
}
void HandleGpO(PLTFirmState& st) {
    SetPen(st, 0);
    GpRelative(st);
}
void HandleGpE(PLTFirmState& st) {
    SetPen(st, 1);
    GpRelative(st);
}

// ---- HP-GL scaling and rotation -----------------------------------------------------------------------------

// New factors and origin from P1, P2 and the SC range, keeping the pen's plotter position. Only while user
// scaling is on.
void RecomputeScaling(PLTFirmState& st) {
    if (st.scaling != 1) return;
    double bx = st.scaleX * st.curX + st.originX;
    double by = st.scaleY * st.curY + st.originY;
    st.scaleX = (st.p2X - st.p1X) / (st.scXMax - st.scXMin);
    st.scaleY = (st.p2Y - st.p1Y) / (st.scYMax - st.scYMin);
    st.originX = st.p1X - st.scXMin * st.scaleX;
    st.originY = st.p1Y - st.scYMin * st.scaleY;
    std::int32_t ox = RoundHalfUp(st.originX), oy = RoundHalfUp(st.originY);
    st.offsetX = st.rotated ? oy : ox;
    st.offsetY = st.rotated ? ox : oy;
    st.curX = (bx - st.originX) / st.scaleX;
    st.curY = (by - st.originY) / st.scaleY;
}

void SetScalingPoints(PLTFirmState& st, int count, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                      std::int32_t y2) {
    if (count == 2) {
        double dx = std::trunc(st.p2X - st.p1X), dy = std::trunc(st.p2Y - st.p1Y);
        st.p1X = x1;
        st.p1Y = y1;
        st.p2X = st.p1X + dx;
        st.p2Y = st.p1Y + dy;
    } else if (count == 4) {
        st.p1X = x1;
        st.p1Y = y1;
        st.p2X = x2;
        st.p2Y = y2;
    } else {
        // The corners of the hard-clip area: (0, 0) and the corner of the media loaded, if any (without media
        // all its limits are 0).
        st.p1X = st.p1Y = 0;
        st.p2X = st.hardClipX;
        st.p2Y = st.hardClipY;
    }
    if (st.p2X == st.p1X) st.p2X += 1;
    if (st.p2Y == st.p1Y) st.p2Y += 1;
    RecomputeScaling(st);
}

void HandleIP(PLTFirmState& st) {
    int n = st.paramCount;
    SetScalingPoints(st, n, n >= 1 ? IntegerParam(st, 0) : 0, n >= 2 ? IntegerParam(st, 1) : 0,
                     n >= 3 ? IntegerParam(st, 2) : 0, n >= 4 ? IntegerParam(st, 3) : 0);
}

// SC without parameters: the user range becomes P1 to P2, so the factors become 1 and the origin 0, and the
// pen position is expressed in plotter units; then scaling is off.
void ScalingOff(PLTFirmState& st) {
    st.scXMin = st.p1X;
    st.scXMax = st.p2X;
    st.scYMin = st.p1Y;
    st.scYMax = st.p2Y;
    RecomputeScaling(st);
    st.scaling = 0;
}

void HandleSC(PLTFirmState& st) {
    if (st.paramCount == 0) {
        ScalingOff(st);
        return;
    }
    if (st.paramCount != 4) return;
    double xmin = IntegerParam(st, 0), xmax = IntegerParam(st, 1), ymin = IntegerParam(st, 2),
           ymax = IntegerParam(st, 3);
    if (st.scaling == 1 && st.scXMin == xmin && st.scXMax == xmax && st.scYMin == ymin && st.scYMax == ymax) return;
    if (xmin == xmax || ymin == ymax) {
        RecordError(st, 3);
        return;
    }
    st.scXMin = xmin;
    st.scXMax = xmax;
    st.scYMin = ymin;
    st.scYMax = ymax;
    st.scaling = 1;
    RecomputeScaling(st);
}

// Re-expresses the pen position for the rotation turned on or off, keeping its plotter position.
void ReexpressPen(PLTFirmState& st, bool turningOn) {
    double x = st.curX, y = st.curY;
    if (st.scaling != 1) {
        st.curX = turningOn ? y : -y;
        st.curY = turningOn ? -x : x;
        return;
    }
    double sx = st.scaleX, sy = st.scaleY, ox = st.originX, oy = st.originY;
    if (turningOn) {
        st.curX = (y * sy + oy - ox) / sx;
        st.curY = -(x * sx + oy + ox) / sy;
    } else {
        st.curX = -(y * sy + oy + ox) / sx;
        st.curY = (x * sx - oy + ox) / sy;
    }
}

void SetRotation(PLTFirmState& st, bool on) {
    if (on == (st.rotated != 0)) return;
    ReexpressPen(st, on);
    std::swap(st.offsetX, st.offsetY);
    st.rotated = on ? 1 : 0;
    MoveWithPenUp(st);
}

void HandleRO(PLTFirmState& st) {
    if (st.paramCount == 0) {
        SetRotation(st, false);
        return;
    }
    std::uint16_t angle = static_cast<std::uint16_t>(static_cast<std::uint32_t>(IntegerParam(st, 0)) & 0xFFFFu);
    if (angle != 0 && angle != 90) {
        RecordError(st, 3);
        return;
    }
    SetRotation(st, angle == 90);
}

// ---- chord, error and label settings --------------------------------------------------------------------------

void HandleCT(PLTFirmState& st) {
    if (st.paramCount == 0) {
        st.chordMode = 0;
        return;
    }
    std::int32_t mode = IntegerParam(st, 0);
    if (mode == 0 || mode == 1) {
        st.chordMode = static_cast<std::int16_t>(mode);
    } else {
        RecordError(st, 3);
    }
}

// ZW: how automatic chord angles are chosen. Mode 1 divides a circle into at least 360/|a| chords of at most a
// chord length from b; mode 2 keeps chords within a deviation from c.
void HandleZW(PLTFirmState& st) {
    int n = st.paramCount;
    if (n == 2 || (n == 3 && RealParam(st, 2) == 0)) {
        double a = RealParam(st, 0), b = RealParam(st, 1);
        if (a == 0 || b == 0) {
            st.zwMode = 0;
            return;
        }
        st.zwMode = 1;
        st.zwDivisions = 360.0 / std::fabs(a);
        st.zwLength = std::fmax(1.0, std::trunc(std::fabs(b) * 10.0)) * 20.0;
    } else if (n == 3) {
        st.zwMode = 2;
        st.zwLength = RealParam(st, 2) * 200.0;
    } else {
        st.zwMode = 0;
    }
}

void HandleIM(PLTFirmState& st) {
    if (st.paramCount == 0) {
        st.errorMask = 223;
        return;
    }
    std::uint32_t mask = static_cast<std::uint32_t>(IntegerParam(st, 0));
    if (mask < 256) st.errorMask = static_cast<std::uint16_t>(mask);
}

void SetDefaults(PLTFirmState& st) {
    st.relative = 0;
    ScalingOff(st);
    st.chordMode = 0;
    st.zdMode = 0;
    st.zwMode = 0;
    st.labelTerm = 0x03;
    st.errorMask = 223;
}

void HandleDF(PLTFirmState& st) { SetDefaults(st); }

void HandleIN(PLTFirmState& st) { Initialise(st); }

// SP, PE's pen choice and GP-GL J: only while pens go into layers of their own does the choice matter. A new
// pen ends the path being drawn, which belongs to the layer of the old one.
void HandlePenChoice(PLTFirmState& st) {
    if (st.penLayers == 0) return;
    const std::int32_t pen = st.paramCount >= 1 ? IntegerParam(st, 0) : 0;
    if (pen == st.pen) return;
    MoveWithPenUp(st);
    st.pen = pen;
}

// ---- GP-GL settings -------------------------------------------------------------------------------------------

void UpdateGpRotation(PLTFirmState& st) {
    if (st.gpRotating != 1) return;
    st.gpRotSin = std::sin(st.gpRotAngle * kDegToRad);
    st.gpRotCos = std::cos(st.gpRotAngle * kDegToRad);
}

// '&': factors p/r and q/r for the two axes; a factor of 8 or more keeps the old one.
void HandleGpFactor(PLTFirmState& st) {
    if (st.paramCount < 3) return;
    double p = RealParam(st, 0), q = RealParam(st, 1), r = RealParam(st, 2);
    if (p == 0 || q == 0 || r == 0) return;
    st.factorP = p;
    st.factorQ = q;
    st.factorR = r;
    st.scaling = (p != r || q != r) ? 1 : 0;
    double fx = std::fabs(p / r), fy = std::fabs(q / r);
    if (fx < 8) st.scaleX = fx;
    if (fy < 8) st.scaleY = fy;
    UpdateGpRotation(st);
    if (st.scaleX == 1.0 && st.scaleY == 1.0) st.scaling = 0;
}

// '/': rotation about (x, y) by an angle in tenths of a degree.
void HandleGpRotation(PLTFirmState& st) {
    if (st.paramCount < 3) return;
    st.gpRotX = RealParam(st, 0);
    st.gpRotY = RealParam(st, 1);
    st.gpRotAngle = NormalizeAngle(RealParam(st, 2) / 10.0);
    st.gpRotating = st.gpRotAngle != 0 ? 1 : 0;
    UpdateGpRotation(st);
}

// '^': origin offset in plotter units.
void HandleGpOffset(PLTFirmState& st) {
    if (st.paramCount < 2) return;
    st.gpOffsetX = SaturateToInt32(std::trunc(RealParam(st, 0)));
    st.gpOffsetY = SaturateToInt32(std::trunc(RealParam(st, 1)));
    MoveWithPenUp(st);
}

// H: to the plotter origin, with the rotation and the offset out of the way for the move.
void HandleGpHome(PLTFirmState& st) {
    std::int16_t rotating = st.gpRotating, pen = st.penDown;
    std::int32_t ox = st.gpOffsetX, oy = st.gpOffsetY;
    st.gpRotating = 0;
    st.gpOffsetX = st.gpOffsetY = 0;
    SetPen(st, 0);
    DrawTo(st, 0, 0);
    st.penDown = pen;
    st.gpRotating = rotating;
    st.gpOffsetX = ox;
    st.gpOffsetY = oy;
}

// '=': new terminators. A character left out keeps the terminator it would have replaced.
void HandleGpTerminators(PLTFirmState& st) {
    if (st.paramCount >= 1) st.term1 = st.params[0];
    if (st.paramCount >= 2) st.term2 = st.params[1];
}

constexpr int kCommandCodes = 122;

// Codes without an entry (0, the recognised commands without a handler, IW whose window does not affect
// drawing, SP and PE's pen selection 23) consume their parameters and do nothing.
constexpr std::array<Handler, kCommandCodes> MakeHandlers() {
    std::array<Handler, kCommandCodes> h{};
    h[2] = HandlePU;
    h[3] = HandlePD;
    h[4] = HandlePA;
    h[5] = HandlePR;
    h[6] = h[7] = h[8] = h[9] = HandleQMove;
    h[10] = HandleAT;
    h[11] = HandleRT;
    h[12] = HandleZC;
    h[13] = HandleZS;
    h[14] = HandleCI;
    h[15] = HandleAA;
    h[16] = HandleAR;
    h[17] = HandleDF;
    h[18] = HandleIN;
    h[20] = HandleIP;
    h[21] = HandleSC;
    h[22] = HandleRO;
    h[23] = HandlePenChoice;
    h[29] = HandleZD;
    h[30] = HandleZW;
    h[31] = HandleZE;
    h[56] = HandleEA;
    h[57] = HandleER;
    h[66] = HandleEW;
    h[67] = HandleCT;
    h[73] = HandleIM;
    h[76] = HandlePolylineStart;
    h[77] = HandlePolylineUpRelative;
    h[78] = HandlePolylineDownAbsolute;
    h[79] = HandlePolylineUpAbsolute;
    h[80] = HandlePolylineDownRelative;
    h[81] = HandlePolylineEnd;
    h[103] = HandleGpM;
    h[104] = HandleGpO;
    h[105] = HandleGpD;
    h[106] = HandleGpE;
    h[107] = HandleGpArcByPoints;
    h[108] = HandleGpCircle;
    h[109] = HandleGpArcFromPen;
    h[110] = HandleGpFactor;
    h[111] = HandleGpRotation;
    h[112] = HandleGpHome;
    h[113] = HandleGpTerminators;
    h[115] = HandleGpOffset;
    h[kCodeGpglPen] = HandlePenChoice;
    return h;
}

constexpr std::array<Handler, kCommandCodes> kHandlers = MakeHandlers();

// The commands that only set the pen and the relative mode and move: they leave the conversion of user to
// plotter units as it is (see lastEndValid).
constexpr bool IsPenMove(int code) {
    switch (code) {
    case 2: case 3: case 4: case 5:                        // PU PD PA PR
    case 76: case 77: case 78: case 79: case 80: case 81:  // PE start, points, end
    case 103: case 105:                                    // GP-GL M D
        return true;
    default:
        return false;
    }
}

constexpr std::array<bool, kCommandCodes> MakePenMoves() {
    std::array<bool, kCommandCodes> m{};
    for (int code = 0; code < kCommandCodes; ++code) m[static_cast<std::size_t>(code)] = IsPenMove(code);
    return m;
}

constexpr std::array<bool, kCommandCodes> kPenMoves = MakePenMoves();

}  // namespace

void ExecuteCommand(PLTFirmState& st) {
    const bool known = st.command >= 0 && st.command < kCommandCodes;
    const std::size_t code = known ? static_cast<std::size_t>(st.command) : 0;
    const bool penMove = known && kPenMoves[code];
    // A pen move the mover takes executes there, on the mover's record; the parameter area is emptied alike.
    if (st.penMoves == nullptr || !st.penMoves->Takes(st, penMove)) {
        if (st.arcReady) HandOverArc(st);
        if (!penMove) st.lastEndValid = 0;
        st.inPenMove = penMove ? 1 : 0;
        if (known) {
            Handler handler = kHandlers[code];
            if (handler != nullptr) handler(st);
        }
        st.inPenMove = 0;
    }
    EmptyParameterArea(st);
}

void ExecutePointMove(PLTFirmState& st, int code, double x, double y) {
    if (st.arcReady) HandOverArc(st);
    st.inPenMove = 1;
    bool relative;
    switch (code) {
        case 2:  // PU and PD keep the relative mode
        case 3:
            SetPen(st, code - 2);
            relative = st.relative == 1;
            break;
        case 4:
        case 5:
            st.relative = static_cast<std::int16_t>(code - 4);
            relative = code == 5;
            break;
        default:  // PE's points set the pen and the mode
            SetPen(st, code == 78 || code == 80 ? 1 : 0);
            relative = code == 77 || code == 80;
            st.relative = relative ? 1 : 0;
            break;
    }
    if (relative) {
        DrawTo(st, st.curX + x, st.curY + y);
    } else {
        DrawTo(st, x, y);
    }
    st.inPenMove = 0;
    EmptyParameterArea(st);
}

void Initialise(PLTFirmState& st) {
    SetPen(st, 0);
    st.relative = 0;
    SetRotation(st, false);
    SetScalingPoints(st, 0, 0, 0, 0, 0);
    SetDefaults(st);
    st.lastError = 0;
}

bool DrawsNothing(int code) {
    // The pen choice has a handler for the pen layers only.
    if (code == 23 || code == kCodeGpglPen) return true;
    return code < 0 || code >= kCommandCodes || kHandlers[static_cast<std::size_t>(code)] == nullptr;
}

void RecordError(PLTFirmState& st, int n) {
    if (n >= 1 && n <= 3 && st.errorCount[n - 1]++ == 0) st.firstError[n - 1] = CurrentOffset(st);
    st.lastError = static_cast<std::int16_t>(n);
    if (n >= 1 && n <= 16 && ((st.errorMask >> (n - 1)) & 1u)) {
        st.errorStatus = static_cast<std::uint16_t>(st.errorStatus | (1u << (n - 1)));
    }
}

}  // namespace vk
