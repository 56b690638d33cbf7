// The drawing primitives every command ends in: conversion of user units to integer plotter units, the
// straight move `DrawTo`, the true-arc mark `ArcReady`, and the chord generator; plus the angle conventions
// the curve commands share.
#ifndef VK_INTERPRETER_DRAWING_H
#define VK_INTERPRETER_DRAWING_H

#include "interpreter/PLTFirmState.h"

#include <cstdint>

namespace vk {

// Degrees to radians and back, from pi taken as 3.141592654 the way the firmware does.
constexpr double kDegToRad = 0.017453292522222223;
constexpr double kRadToDeg = 57.29577950560105;
constexpr double kFirmPi = 3.141592654;

struct PlotterPoint {
    std::int32_t x, y;
};

// A double as a 32-bit plotter coordinate (truncated): NaN gives 0, values beyond the range give its nearest
// end.
inline std::int32_t SaturateToInt32(double value) {
    if (value != value) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

inline std::int32_t SaturateToInt32(std::int64_t value) {
    if (value > 2147483647) return 2147483647;
    if (value < -2147483647 - 1) return -2147483647 - 1;
    return static_cast<std::int32_t>(value);
}

// floor(v + 0.5) as a 32-bit coordinate (halves upward), saturated.
inline std::int32_t RoundHalfUp(double value) {
    double t = value + 0.5;
    if (t >= -2147483648.0 && t < 2147483648.0) {
        std::int32_t i = static_cast<std::int32_t>(t);  // toward zero; one less for negative non-integers
        return i > t ? i - 1 : i;
    }
    return t != t ? 0 : (t > 0 ? 2147483647 : -2147483647 - 1);
}

PlotterPoint ToPlotter(const PLTFirmState& state, double x, double y);

// Line from the pen position to (x, y) in user units, handed over whatever the pen state; (x, y) becomes the
// pen position.
void DrawTo(PLTFirmState& state, double x, double y);

// Marks the arc of the scratch fields (centre, sweep, direction) as ready, starting at the pen position. The
// caller sets segX1/segY1 to the arc's end afterwards.
void ArcReady(PLTFirmState& state);

// Draws the arc, spiral or ellipse of the scratch fields as chords; the caller has moved the pen to the start.
void DrawChords(PLTFirmState& state);

// Angle of the vector (dx, dy) in degrees, in [0, 360).
double AngleOf(double dx, double dy);

// Maps an angle in degrees into [0, 360]: 360 itself stays, -360 and 720 give 0, -90 gives 270.
double NormalizeAngle(double degrees);

inline int SignOf(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Sets the end direction to the start direction turned by `sweep` degrees in `direction`.
void TurnEndDirection(PLTFirmState& state);

// Point of the ellipse of the scratch fields at the polar angle whose cosine and sine are (c, s), measured
// from the major axis.
void EllipsePointAt(const PLTFirmState& state, double c, double s, double& x, double& y);

// Sets up the zone steps of a flat ellipse for the chord angle `chord` (degrees); see EllipseCommand.cpp.
void PrepareEllipseZones(PLTFirmState& state, double chord);

// Walks a flat ellipse zone by zone from the start to the end angle, handing over each chord point but the
// last. Returns false (drawing nothing) when the walk would need more than kMaxChordsPerFigure chords.
bool WalkEllipseZones(PLTFirmState& state);

}  // namespace vk

#endif
