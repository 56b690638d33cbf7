// The drawing primitives: user units to plotter units for both dialects, the straight move, the true-arc
// mark and its hand-over, and the chord generator for arcs, spirals and ellipses.
#include "interpreter/Drawing.h"

#include "foundation/Guard.h"
#include "foundation/RoundingClones.h"
#include "interpreter/Interpreter.h"
#include "interpreter/PlotSink.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vk {

namespace {

// One axis of a plotter coordinate: floor(v + 0.5) plus a whole offset, negated when kNegate, saturated to the
// signed 32-bit range (NaN gives 0), as a double. Below 2^52 the sum with an offset below 2^31 is exact;
// beyond 2^52 a double is whole already, and the result is an end of the range. The floor is one instruction
// where the caller is built for SSE4.1 (VK_ROUNDING_CLONES).
template <bool kNegate = false>
inline double PlotterAxis(double v, double offset) {
    double t = v + 0.5;
    if (!(std::fabs(t) < 4503599627370496.0)) {
        if (t != t) return 0.0;
        return (t > 0) != kNegate ? 2147483647.0 : -2147483648.0;
    }
    double f = std::floor(t);
    double r = kNegate ? 0.0 - (f + offset) : f + offset;  // 0 - a, not -a: no negative zero
    r = r > -2147483648.0 ? r : -2147483648.0;
    return r < 2147483647.0 ? r : 2147483647.0;
}

// Plotter coordinates of a user point, whole numbers held as doubles.
struct PlotterXY {
    double x, y;
};

inline PlotterXY Convert(const PLTFirmState& st, double x, double y) {
    if (st.dialect == 0) {
        if (st.scaling == 1) {
            x *= st.scaleX;
            y *= st.scaleY;
        }
        if (st.rotated) {
            // (X, Y) := (-(Y + offsetX), X + offsetY): the negation comes before the saturation.
            return {PlotterAxis<true>(y, st.offsetX), PlotterAxis(x, st.offsetY)};
        }
        return {PlotterAxis(x, st.offsetX), PlotterAxis(y, st.offsetY)};
    }
    if (st.gpRotating == 1) {
        double dx = x - st.gpRotX, dy = y - st.gpRotY;
        x = st.gpRotCos * dx - st.gpRotSin * dy + st.gpRotX;
        y = st.gpRotCos * dy + st.gpRotSin * dx + st.gpRotY;
    }
    if (st.scaling == 1) {
        x *= st.scaleX;
        y *= st.scaleY;
    }
    return {PlotterAxis(x, st.gpOffsetX), PlotterAxis(y, st.gpOffsetY)};
}

}  // namespace

VK_ROUNDING_CLONES PlotterPoint ToPlotter(const PLTFirmState& st, double x, double y) {
    PlotterXY p = Convert(st, x, y);
    return {static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y)};  // whole and in range
}

namespace {

// Bit-for-bit equality: a start that merely compares equal (0 and -0) might convert differently.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

VK_ROUNDING_CLONES void DrawTo(PLTFirmState& st, double x, double y) {
    const bool atLastEnd =
        st.lastEndValid != 0 && SameBits(st.curX, st.lastEndUserX) && SameBits(st.curY, st.lastEndUserY);
    const PlotterXY from = atLastEnd ? PlotterXY{st.lastEndX, st.lastEndY} : Convert(st, st.curX, st.curY);
    const PlotterXY to = Convert(st, x, y);
    if (st.inPenMove != 0) {
        st.lastEndValid = 1;
        st.lastEndUserX = x;
        st.lastEndUserY = y;
        st.lastEndX = to.x;
        st.lastEndY = to.y;
    }
    st.segX0 = from.x;
    st.segY0 = from.y;
    st.segX1 = to.x;
    st.segY1 = to.y;
    st.curX = x;
    st.curY = y;
    if (st.sink != nullptr) {
        double k = st.stepSize;
        RaiseIfError(st.sink->AddLine(st.segX0 * k, st.segY0 * k, st.segX1 * k, st.segY1 * k, st.prevPenDown,
                                      st.newComponent));
    }
    st.prevPenDown = st.penDown;
    st.newComponent = 0;
}

void ArcReady(PLTFirmState& st) {
    st.arcReady = 1;
    PlotterPoint start = ToPlotter(st, st.curX, st.curY);
    st.segX0 = start.x;
    st.segY0 = start.y;
    PlotterPoint centre = ToPlotter(st, st.centerX, st.centerY);
    st.arcCenterX = centre.x;
    st.arcCenterY = centre.y;
    st.arcDirection = static_cast<std::int16_t>(st.direction);
    st.arcSweep = st.sweep;
}

void HandOverArc(PLTFirmState& st) {
    if (!st.arcReady) return;
    // The plotter always cuts a true arc, whatever the pen state, and keeps the pen down afterwards.
    st.penDown = 1;
    if (st.sink != nullptr) {
        double k = st.stepSize;
        RaiseIfError(st.sink->AddArc(st.segX0 * k, st.segY0 * k, st.arcCenterX * k, st.arcCenterY * k, st.segX1 * k,
                                     st.segY1 * k, st.arcSweep, st.arcDirection, st.prevPenDown, st.newComponent));
    }
    st.prevPenDown = 1;
    st.newComponent = 1;
    st.arcReady = 0;
}

double AngleOf(double dx, double dy) {
    double a = std::atan2(dy, dx) * kRadToDeg;
    return a < 0 ? a + 360.0 : a;
}

double NormalizeAngle(double a) {
    if (a >= 0) return a <= 360.0 ? a : a - 360.0 * std::trunc(a / 360.0);
    double b = -a;
    if (b > 360.0) b -= 360.0 * std::trunc(b / 360.0);
    return 360.0 - b;
}

void TurnEndDirection(PLTFirmState& st) {
    double s = st.sweep * kDegToRad;
    double cs = std::cos(s), sn = std::sin(s);
    if (st.direction == -1) {
        st.endCos = st.startCos * cs + sn * st.startSin;
        st.endSin = cs * st.startSin - sn * st.startCos;
    } else {
        st.endCos = st.startCos * cs - sn * st.startSin;
        st.endSin = sn * st.startCos + cs * st.startSin;
    }
}

void EllipsePointAt(const PLTFirmState& st, double c, double s, double& x, double& y) {
    // Polar radius rho(theta) = A B / sqrt((A sin theta)^2 + (B cos theta)^2), theta from the major axis; the
    // point lies at theta + rotation.
    double a = st.radiusX, b = st.radiusY;
    double rho = st.ellipseProduct / std::sqrt((a * s) * (a * s) + (b * c) * (b * c));
    x = st.centerX + rho * (c * st.ellipseRotCos - s * st.ellipseRotSin);
    y = st.centerY + rho * (s * st.ellipseRotCos + c * st.ellipseRotSin);
}

namespace {

// The chord angle whose chords stay within `deviation` of a circle of radius `radius`: twice the angle of
// (r - d, sqrt(r^2 - (r - d)^2)), the half chord seen from the centre.
double ChordAngleForDeviation(double radius, double deviation) {
    double inner = radius - deviation;
    return 2.0 * AngleOf(inner, std::sqrt(radius * radius - inner * inner));
}

void WalkPoint(PLTFirmState& st) {
    if (st.ellipse) {
        double x, y;
        EllipsePointAt(st, st.walkCos, st.walkSin, x, y);
        DrawTo(st, x, y);
    } else {
        DrawTo(st, st.centerX + st.walkRadiusX * st.walkCos, st.centerY + st.walkRadiusY * st.walkSin);
    }
}

}  // namespace

void DrawChords(PLTFirmState& st) {
    if (st.sweep == 0 || st.radiusX == 0 || st.radiusY == 0) {
        st.ellipse = 0;
        return;
    }
    st.chordAngle = std::fabs(st.chordAngle);
    st.sweep = std::fabs(st.sweep);

    // Chord angle the command asked for (a deviation under CT 1).
    double c;
    if (st.chordMode == 1) {
        double d = st.chordAngle;
        c = st.radiusX > d ? std::fmin(ChordAngleForDeviation(st.radiusX, d), 45.0) : 5.0;
    } else {
        c = st.chordAngle;
    }

    // A circular arc is walked in plotter-scale numbers: centre, pen and radii scaled now, scaling off until
    // the end. Spirals stay in user units; ellipses were scaled by their command.
    bool circular = !st.spiral && !st.ellipse;
    std::int16_t savedScaling = st.scaling;
    if (circular && st.scaling == 1) {
        st.centerX *= st.scaleX;
        st.centerY *= st.scaleY;
        st.curX *= st.scaleX;
        st.curY *= st.scaleY;
        st.radiusX *= st.scaleX;
        st.radiusY *= st.scaleY;
        st.scaling = 0;
    }

    if (st.ellipse) {
        EllipsePointAt(st, st.endCos, st.endSin, st.endX, st.endY);
    } else if (st.spiral) {
        st.endX = st.centerX + st.endCos * st.endRadius;
        st.endY = st.centerY + st.endSin * st.endRadius;
    } else {
        st.endX = st.centerX + st.endCos * st.radiusX;
        st.endY = st.centerY + st.endSin * st.radiusY;
    }

    st.ellipseZoned = 0;
    bool limits = true;
    if (st.autoChord) {
        double l, g;
        if (st.spiral && st.scaling == 1) {
            l = st.scaleX * st.radiusX;
            g = st.scaleY * st.radiusY;
        } else {
            l = std::fabs(st.radiusX);
            g = std::fabs(st.radiusY);
        }
        if (st.zwMode == 1) {
            c = 360.0 / std::max(st.zwDivisions, (l + g) * kFirmPi / st.zwLength);
        } else {
            double big = std::max(l, g);
            double w = st.zwMode == 2 ? st.zwLength : 0.0;
            if (big > w) {
                c = ChordAngleForDeviation(big, w);
                if (st.ellipse) {
                    if (c == 0) c = 1.0;  // an ellipse's automatic angle is at least 1 degree
                    if (st.radiusY / st.radiusX <= 0.5) st.ellipseZoned = 1;
                }
            } else {
                c = 5.0;
                limits = false;
            }
        }
    }
    if (limits) {
        if (c >= 180.0) c = 120.0;
        if (!(c > 0.05)) c = 0.05;  // also catches a chord angle that is not a number
    }

    bool walked = false, capped = false;
    if (st.ellipseZoned) {
        PrepareEllipseZones(st, c);
        walked = WalkEllipseZones(st);
        capped = !walked;  // too many chords for the zones: the uniform walk below, capped if need be
    }

    if (!walked) {
        double n;
        if (c > st.sweep) {
            n = 1;
            c = st.sweep;
        } else {
            n = st.sweep / c;
            if (n != std::floor(n)) {
                n = std::trunc(n) + 1;
                c = st.sweep / n;
            }
        }
        if (!(n <= kMaxChordsPerFigure)) {
            n = kMaxChordsPerFigure;
            c = st.sweep / n;
            capped = true;
        }
        st.stepCount = static_cast<std::int32_t>(n);
        st.stepSin = std::sin(c * kDegToRad);
        st.stepCos = std::cos(c * kDegToRad);

        st.walkCos = st.startCos;
        st.walkSin = st.startSin;
        st.walkRadiusX = st.radiusX;
        st.walkRadiusY = st.radiusY;
        if (st.spiral) st.radiusStep = (st.endRadius - st.radiusX) / n;
        for (std::int32_t i = 1; i < st.stepCount; ++i) {
            if (st.spiral) {
                st.walkRadiusX += st.radiusStep;
                st.walkRadiusY += st.radiusStep;
            }
            double wc = st.walkCos, ws = st.walkSin;
            if (st.direction == -1) {
                st.walkCos = wc * st.stepCos + ws * st.stepSin;
                st.walkSin = ws * st.stepCos - wc * st.stepSin;
            } else {
                st.walkCos = wc * st.stepCos - ws * st.stepSin;
                st.walkSin = wc * st.stepSin + ws * st.stepCos;
            }
            WalkPoint(st);
        }
    }

    if (capped && st.cappedFigures++ == 0) st.firstCapped = st.commandOffset;
    st.chords += static_cast<std::uint64_t>(st.stepCount);

    // The end point twice: the second is a zero-length segment.
    DrawTo(st, st.endX, st.endY);
    DrawTo(st, st.endX, st.endY);

    st.scaling = savedScaling;
    if (savedScaling == 1 && circular) {
        st.curX /= st.scaleX;
        st.curY /= st.scaleY;
    }
    st.ellipse = 0;
}

}  // namespace vk
