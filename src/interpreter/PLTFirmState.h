// The plotter state record: everything the plot command interpreter and the import builder remember between
// bytes and between commands lives in this one process-wide record, the way a plotter's firmware keeps its
// working storage. Nothing in it is allocated; every table has a fixed size that no input can outgrow.
#ifndef VK_INTERPRETER_PLTFIRMSTATE_H
#define VK_INTERPRETER_PLTFIRMSTATE_H

#include <cstddef>
#include <cstdint>

namespace vk {

class PlotSink;
class PenMoveThread;

// Size of the parameter area: enough for the 256 reals of the longest command (ZS).
constexpr std::size_t kParamAreaSize = 2048;

// Points the spline tables hold. A ZS delivers at most 127 pairs after its leading pair; together with the
// leading pair, the pen position and the copy of the last point that closes the solver's system, that is 130.
constexpr int kSplineMaxPoints = 130;

// Zones of the ellipse step rule: five per quadrant.
constexpr int kEllipseZones = 20;

// The most chords (or spline samples) one command may hand over. Fifty full turns at the finest chord angle of
// 0.05 degrees (50 x 7200): every ordinary figure, a full circle at the minimum chord angle included, is drawn
// with exactly the chords its chord angle gives. A figure that would need more (a W or an AA with a sweep of
// millions of degrees, a spline over a kilometre-long range) is drawn with this many chords, evenly spread
// over the same sweep or length, and counted in `cappedFigures`.
constexpr std::int32_t kMaxChordsPerFigure = 360000;

// Pens whose layers the builder keeps at hand.
constexpr int kMaxPenLayerTable = 256;

// Slots of the command table (CommandTable.h), one tally each.
constexpr int kTallySlots = 126;

struct PLTFirmState {
    // --- scanner -------------------------------------------------------------------------------------------
    std::int16_t dialect;        // 0 HP-GL, 2 GP-GL, 3 undecided
    std::int16_t scanState;      // 0 expecting a command, 1 parameters, 2 parameters complete, 3 skipping
    std::int16_t rescan;         // GP-GL: process the current byte again in the new state
    std::int16_t escState;       // HP-GL device-control filter, 0 to 3
    std::int16_t ready;          // 0 nothing, 1 execute now, 2 execute at the end of the command
    std::int16_t mnemonicState;  // 0 none, 1 '!' seen, 2 '!' and a letter, 3 one letter
    std::uint16_t mnemonic;      // first byte in the high half
    std::int16_t format;
    std::int16_t command;
    std::int16_t paramType;
    std::int16_t numStarted;
    std::int16_t pointSeen;
    std::uint8_t sign;      // '-', '+' or space
    std::uint8_t nextSign;
    std::int16_t codeMode;  // character codes: 0 decimal, 1 after '&', 2 after "&h"
    std::int16_t intDigitCount;   // at most 8
    std::int16_t fracDigitCount;  // at most 9 (HP-GL) or 1 (GP-GL)
    // The digits of the number being read, integer digits then fraction digits, as one decimal integer
    // (below 10^17). The integer value is digitValue / 10^fracDigitCount; the first fraction digit decides
    // the rounding of integer parameters.
    std::uint64_t digitValue;
    std::uint8_t intDigits[8];  // the digits of a character code (at most five), as bytes
    std::int16_t paramCount;
    alignas(8) unsigned char params[kParamAreaSize];
    unsigned char* paramCursor;  // next free byte of params
    std::uint8_t term1;          // GP-GL terminators
    std::uint8_t term2;
    std::uint8_t labelTerm;

    // polyline-encoded parameters (PE)
    std::int16_t peState;  // -1 error, 0 not started, 1 between values, 2 x, 3 y, 4 pen, 5 fraction bits
    std::int16_t pePenDown;
    std::int16_t peRelative;
    std::int16_t peSevenBit;
    std::int32_t peFracBits;
    std::int16_t peBase;  // 191 (8-bit) or 95 (7-bit)
    std::int16_t peBitsPerChar;
    std::int16_t peCharCount;
    std::uint8_t peChars[9];

    // --- plotter ---------------------------------------------------------------------------------------------
    double curX, curY;  // pen position, user units
    std::int16_t penDown;
    std::int16_t relative;
    std::int16_t peSavedRelative;
    std::int16_t scaling;
    double p1X, p1Y, p2X, p2Y;
    double scXMin, scXMax, scYMin, scYMax;
    double scaleX, scaleY;
    double originX, originY;
    std::int32_t offsetX, offsetY;
    std::int16_t rotated;
    double factorP, factorQ, factorR;
    std::int16_t gpRotating;
    double gpRotX, gpRotY, gpRotAngle;
    double gpRotSin, gpRotCos;
    std::int32_t gpOffsetX, gpOffsetY;
    std::int16_t chordMode;
    std::int16_t zwMode;
    double zwDivisions;
    double zwLength;
    std::int16_t zdMode;
    double zdStep;
    std::int16_t lastError;
    std::uint16_t errorMask;
    std::uint16_t errorStatus;  // bit n-1 set when error n was recorded while unmasked by IM

    // --- output of the drawing primitives --------------------------------------------------------------------
    double stepSize;  // millimetres per plotter unit
    double segX0, segY0, segX1, segY1;
    // The end of the last line a pen move drew, in user units and converted: the start of the next line of
    // a run of pen moves is that same point, so it is not converted again. Valid only from one pen move to
    // the next; every other command clears it, since it may change the conversion.
    std::int16_t inPenMove;
    std::int16_t lastEndValid;
    double lastEndUserX, lastEndUserY;
    double lastEndX, lastEndY;
    std::int16_t arcReady;
    double arcCenterX, arcCenterY;
    double arcSweep;
    std::int16_t arcDirection;
    std::int16_t prevPenDown;
    std::int16_t newComponent;
    PlotSink* sink;  // where lines and arcs go; set by the driver after the reset
    PenMoveThread* penMoves;  // the reading thread's mover while it runs, which takes the pen moves
    // Figures drawn with kMaxChordsPerFigure chords because their own chord count was larger. The driver
    // can turn a non-zero value into a result of its own.
    std::uint32_t cappedFigures;

    // --- curve scratch -----------------------------------------------------------------------------------------
    double centerX, centerY;
    double radiusX, radiusY;
    double sweep;
    std::int32_t direction;
    double startSin, startCos;
    double endSin, endCos;
    double chordAngle;
    std::int16_t autoChord;
    std::int16_t spiral;
    double endRadius;
    std::int16_t ellipse;
    std::int32_t stepCount;
    double stepSin, stepCos;
    double walkSin, walkCos, walkRadiusX, walkRadiusY, radiusStep;
    double endX, endY;

    // spline tables
    double splineX[kSplineMaxPoints], splineY[kSplineMaxPoints];
    double splineT[kSplineMaxPoints + 1];
    double splineMX[kSplineMaxPoints], splineMY[kSplineMaxPoints];
    double splineStep[kSplineMaxPoints];
    double splineD[kSplineMaxPoints], splineR[kSplineMaxPoints];

    // ellipse
    double ellipseRotation, ellipseStart, ellipseEnd;
    double ellipseProduct;
    double ellipseRotSin, ellipseRotCos;
    std::int16_t ellipseZoned;                  // 1 when the zone step rule is in force for this ellipse
    double ellipseZoneStart[kEllipseZones + 1];  // zone bounds, degrees from the major axis, 0 to 360
    double ellipseZoneStep[kEllipseZones];       // largest step angle inside each zone

    // --- settings of the import (the driver sets them after the reset) ----------------------------------------
    double hardClipX, hardClipY;  // upper-right corner of the hard-clip area, plotter units; (0, 0) without media
    std::int16_t penLayers;       // 1: each pen's paths go into a layer of their own
    std::int32_t pen;             // the pen chosen last (SP, PE's pen choice, GP-GL J); 1 before any choice

    // --- what the import read, for its report -------------------------------------------------------------------
    // Where the byte being read lies in the file: FeedBytes keeps blockIndex, the driver blockOffset.
    std::int64_t blockOffset;
    std::size_t blockIndex;
    std::uint64_t commandSeen[kTallySlots];   // times each command of the table was recognised, by slot
    std::int64_t commandFirst[kTallySlots];   // byte offset of the first time
    std::int64_t mnemonicStart;               // byte offset of the first byte of the HP-GL mnemonic pending
    std::int64_t commandOffset;               // byte offset at which the current command begins
    std::int16_t skippingUnknown;             // 1 while skipping the rest of an unknown command
    std::uint64_t unknownBytes;               // bytes that formed no known command
    std::int64_t firstUnknown;
    std::uint64_t errorCount[3];              // plotter errors 1 to 3 recorded
    std::int64_t firstError[3];
    std::uint64_t chords;                     // chords and spline samples drawn for curved figures
    std::uint64_t pathsMade;                  // paths the builder made, and the points it stored in them
    std::uint64_t pointsMade;
    std::int64_t firstCapped;                 // offset of the first figure drawn with fewer chords

    // --- import builder ---------------------------------------------------------------------------------------
    void* curPath;
    void* curBezier;
    void* curArc;
    // Pen layers: the layer of each pen that has drawn, in the order they first drew (penLayerCount used).
    // Pens beyond the table find their layer by its name.
    std::int32_t penLayerPen[kMaxPenLayerTable];
    void* penLayer[kMaxPenLayerTable];
    std::int32_t penLayerCount;
    std::int32_t penLayersMade;  // layers named after a pen, the table's and those beyond it
    void* lastPenLayer;          // the layer made last, after which the next one goes
    double firstX, firstY;
    double lastX, lastY;
};

// Byte offset in the file of the byte being read.
inline std::int64_t CurrentOffset(const PLTFirmState& state) {
    return state.blockOffset + static_cast<std::int64_t>(state.blockIndex);
}

// The process-wide record.
PLTFirmState& FirmState();

// Copies the fields the import builder writes (the builder section, and the paths and points it made) from
// `from` to `to`; the interpreter's fields of `to` stay as they are.
void CopyBuilderFields(const PLTFirmState& from, PLTFirmState& to);

// Puts `state` into the initial state of an import: every field 0 (handles null, no sink), except the GP-GL
// terminators (0x03), the parameter cursor (start of the area), the arc direction (1), the scale factors (1.0),
// the signs (space) and the pen (1). The driver sets `stepSize` and `sink` afterwards.
void ResetFirmState(PLTFirmState& state);

}  // namespace vk

#endif
