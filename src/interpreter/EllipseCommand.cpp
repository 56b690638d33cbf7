// ZE: an ellipse or elliptical arc around the pen position, drawn as chords, and the step rule for flat
// ellipses.
//
// Angles of the walk are polar angles theta measured from the major axis; the point at theta lies at distance
// rho(theta) = A B / sqrt((A sin theta)^2 + (B cos theta)^2) from the centre, in the direction theta + rotation.
//
// Step rule for flat ellipses (B / A <= 0.5). The turn is cut into 20 zones, five per quadrant, bounded in the
// first quadrant by the polar angles atan(k t_j), k = 4 (B / A)^2, t_j = 1.7320500808, 5.67128182, 17.16933693,
// 51.55973722, and mirrored into the other quadrants (zone j of the first quadrant reappears as zone j of the
// third and, reversed, of the second and fourth). With the chord angle c and N = (width of zone 0) / c, zone j
// of a quadrant takes ceil(N f_j) steps, f = 1, 0.666666666, 0.222222222, 0.074074074, 0.037037037, at least
// one, and never a step wider than c: its largest step is min(c, width_j / ceil(N f_j)).
// The walk settles the bookkeeping this way: it always stops on every zone bound it crosses, so each stretch
// of the walk lies inside one zone; a stretch of length L inside zone z takes ceil(L / step_z) equal steps. A
// walk starting or ending inside a zone therefore takes that zone's share of steps for the part it covers,
// rounded up, and never a step wider than the zone's own.
#include "interpreter/Commands.h"
#include "interpreter/Drawing.h"

#include <cmath>

namespace vk {

namespace {

constexpr double kZoneTangents[4] = {1.7320500808, 5.67128182, 17.16933693, 51.55973722};
constexpr double kZoneCountFactors[5] = {1.0, 0.666666666, 0.222222222, 0.074074074, 0.037037037};
// Walk remainders below this many degrees are rounding, not a step of their own.
constexpr double kAngleEpsilon = 1e-9;

// Zone holding the polar angle `theta` (in [0, 360]) when walking in `direction`: forward, the zone that
// begins at or before theta; backward, the zone that ends at or after it.
int ZoneOf(const PLTFirmState& st, double theta, int direction) {
    const double* b = st.ellipseZoneStart;
    if (direction == 1) {
        if (theta >= 360.0) theta -= 360.0;
        for (int z = kEllipseZones - 1; z > 0; --z) {
            if (theta >= b[z]) return z;
        }
        return 0;
    }
    if (theta <= 0.0) theta += 360.0;
    for (int z = 0; z < kEllipseZones - 1; ++z) {
        if (theta <= b[z + 1]) return z;
    }
    return kEllipseZones - 1;
}

}  // namespace

void PrepareEllipseZones(PLTFirmState& st, double chord) {
    double ratio = st.radiusY / st.radiusX;
    double k = 4.0 * ratio * ratio;
    double bounds[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 90.0};
    for (int j = 0; j < 4; ++j) bounds[j + 1] = std::atan(k * kZoneTangents[j]) * kRadToDeg;
    double perZoneStep[5];
    double firstCount = (bounds[1] - bounds[0]) / chord;
    for (int j = 0; j < 5; ++j) {
        double width = bounds[j + 1] - bounds[j];
        double count = std::fmax(1.0, std::ceil(firstCount * kZoneCountFactors[j]));
        double step = width / count;
        perZoneStep[j] = step < chord ? step : chord;
    }
    // Quadrants 0 and 2 run through the zones forwards, 1 and 3 mirrored.
    for (int q = 0; q < 4; ++q) {
        for (int j = 0; j < 5; ++j) {
            int zone = q * 5 + j;
            bool mirrored = (q % 2) == 1;
            int type = mirrored ? 4 - j : j;
            st.ellipseZoneStart[zone] = q * 90.0 + (mirrored ? 90.0 - bounds[5 - j] : bounds[j]);
            st.ellipseZoneStep[zone] = perZoneStep[type] > 0 ? perZoneStep[type] : chord;
        }
    }
    st.ellipseZoneStart[kEllipseZones] = 360.0;
}

bool WalkEllipseZones(PLTFirmState& st) {
    // Chords of one full turn, counting one rounding extra per zone; a walk covers at most sweep / 360 + 2
    // turns' worth of zones.
    double perTurn = 0;
    for (int z = 0; z < kEllipseZones; ++z) {
        double width = st.ellipseZoneStart[z + 1] - st.ellipseZoneStart[z];
        perTurn += width / st.ellipseZoneStep[z] + 1.0;
    }
    double bound = (st.sweep / 360.0 + 2.0) * perTurn;
    if (!(bound <= kMaxChordsPerFigure)) return false;

    int dir = st.direction == -1 ? -1 : 1;
    double theta = NormalizeAngle(st.ellipseStart);
    double remaining = st.sweep;
    std::int32_t chords = 0;
    while (remaining > kAngleEpsilon) {
        int zone = ZoneOf(st, theta, dir);
        double zoneStart = st.ellipseZoneStart[zone], zoneEnd = st.ellipseZoneStart[zone + 1];
        double from = theta;
        if (dir == 1 && from >= 360.0) from -= 360.0;
        if (dir == -1 && from <= 0.0) from += 360.0;
        double toBound = dir == 1 ? zoneEnd - from : from - zoneStart;
        bool reachesBound = toBound <= remaining;
        double stretch = reachesBound ? toBound : remaining;
        if (stretch <= kAngleEpsilon) {  // standing on a bound (or on an empty zone): no chord of its own
            theta = dir == 1 ? zoneEnd : zoneStart;
            continue;
        }
        double count = std::ceil(stretch / st.ellipseZoneStep[zone] - kAngleEpsilon);
        if (count < 1) count = 1;
        double step = stretch / count;
        for (int i = 1; i <= static_cast<int>(count); ++i) {
            bool last = reachesBound && i == static_cast<int>(count);
            double a = last ? (dir == 1 ? zoneEnd : zoneStart) : from + dir * step * i;
            remaining -= step;
            ++chords;
            if (remaining <= kAngleEpsilon) break;  // the end point is drawn by the caller
            double rad = a * kDegToRad;
            st.walkCos = std::cos(rad);
            st.walkSin = std::sin(rad);
            double x, y;
            EllipsePointAt(st, st.walkCos, st.walkSin, x, y);
            DrawTo(st, x, y);
        }
        theta = reachesBound ? (dir == 1 ? zoneEnd : zoneStart) : from + dir * stretch;
    }
    st.stepCount = chords;
    return true;
}

// ZE a, b, rotation, start, sweep: the larger semi-axis lies along the rotation; start and sweep in degrees
// from it. Two to five parameters (rotation and start default to 0, the sweep to a full turn).
void HandleZE(PLTFirmState& st) {
    int n = st.paramCount;
    if (n < 2) return;
    double a = RealParam(st, 0), b = RealParam(st, 1);
    double rotation = n >= 3 ? RealParam(st, 2) : 0.0;
    double start = n >= 4 ? RealParam(st, 3) : 0.0;
    double sweep = n >= 5 ? RealParam(st, 4) : 360.0;
    if (a * b == 0) return;
    std::int16_t pen = st.penDown;
    double cx = st.curX, cy = st.curY;

    double major = std::fmax(std::fabs(a), std::fabs(b)), minor = std::fmin(std::fabs(a), std::fabs(b));
    st.ellipseRotation = rotation;
    st.ellipseStart = start;
    st.ellipseEnd = start + sweep;
    st.direction = SignOf(sweep);
    st.sweep = std::fabs(sweep);
    st.autoChord = 1;
    if (st.scaling == 1) {
        st.centerX = cx * st.scaleX;
        st.centerY = cy * st.scaleY;
        st.curX *= st.scaleX;
        st.curY *= st.scaleY;
        major = std::fabs(major * st.scaleX);
        minor = std::fabs(minor * st.scaleY);
        // A mirrored axis turns the ellipse; the walk keeps the direction of the sweep.
        if (st.scaleX < 0) st.ellipseRotation += 90.0;
        if (st.scaleY < 0) st.ellipseRotation += st.scaleX < 0 ? 90.0 : 270.0;
    } else {
        st.centerX = cx;
        st.centerY = cy;
    }
    st.ellipseRotation = NormalizeAngle(st.ellipseRotation);
    st.ellipseStart = NormalizeAngle(st.ellipseStart);
    st.ellipseEnd = NormalizeAngle(st.ellipseEnd);
    st.ellipseProduct = major * minor;
    st.ellipseRotSin = std::sin(st.ellipseRotation * kDegToRad);
    st.ellipseRotCos = std::cos(st.ellipseRotation * kDegToRad);
    st.startSin = std::sin(st.ellipseStart * kDegToRad);
    st.startCos = std::cos(st.ellipseStart * kDegToRad);
    st.endSin = std::sin(st.ellipseEnd * kDegToRad);
    st.endCos = std::cos(st.ellipseEnd * kDegToRad);

    SetPen(st, 0);
    std::int16_t scaling = st.scaling;
    st.scaling = 0;
    st.radiusX = major;
    st.radiusY = minor;
    double x, y;
    EllipsePointAt(st, st.startCos, st.startSin, x, y);
    DrawTo(st, x, y);
    SetPen(st, 1);
    st.ellipse = 1;
    DrawChords(st);
    SetPen(st, 0);
    st.scaling = scaling;
    DrawTo(st, cx, cy);
    st.penDown = pen;
}

}  // namespace vk
