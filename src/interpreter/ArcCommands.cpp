// The arc, circle, wedge and rectangle commands: HP-GL AA, AR, AT, RT, CI, EW, EA, ER and the three-point arc
// ZC, and GP-GL W, ']' and '*'. Each either marks one true arc for the hand-over or draws chords.
#include "interpreter/Commands.h"
#include "interpreter/Drawing.h"

#include <cmath>

namespace vk {

namespace {

// Centres or radii beyond 2^26 - 1 plotter units are no arc the plotter can cut.
constexpr double kArcLimit = 67108863.0;

// The optional chord angle at parameter `index`: missing or 0 means a true arc (automatic chords).
void ChooseChords(PLTFirmState& st, int index) {
    double angle = st.paramCount > index ? RealParam(st, index) : 0.0;
    if (angle == 0) {
        st.autoChord = 1;
    } else {
        st.chordAngle = angle;
        st.autoChord = 0;
    }
}

// Ends a true arc at centre + (endCos, endSin) * radius, or at the pen position for a full turn.
void EndTrueArc(PLTFirmState& st, double radius) {
    if (st.sweep != 360.0) {
        double ex = st.centerX + st.endCos * radius, ey = st.centerY + st.endSin * radius;
        PlotterPoint end = ToPlotter(st, ex, ey);
        st.segX1 = end.x;
        st.segY1 = end.y;
        st.curX = ex;
        st.curY = ey;
    } else {
        PlotterPoint end = ToPlotter(st, st.curX, st.curY);
        st.segX1 = end.x;
        st.segY1 = end.y;
    }
}

// AA and AR once the centre is known; (dx, dy) is the pen position relative to it.
void ArcAroundCentre(PLTFirmState& st, double cx, double cy, double dx, double dy, double givenSweep) {
    if (dx == 0 && dy == 0) return;
    double r = std::sqrt(dx * dx + dy * dy);
    st.centerX = cx;
    st.centerY = cy;
    st.radiusX = st.radiusY = r;
    st.startCos = dx / r;
    st.startSin = dy / r;
    st.direction = SignOf(givenSweep);
    st.sweep = std::fabs(givenSweep);
    TurnEndDirection(st);
    if (st.autoChord) {
        ArcReady(st);
        EndTrueArc(st, r);
    } else {
        DrawChords(st);  // with the pen as it is: a chorded arc with the pen up only moves the pen
    }
}

void ArcCommand(PLTFirmState& st, bool relativeCentre) {
    if (st.paramCount == 0) return;
    if (st.paramCount < 3) {
        RecordError(st, 2);
        return;
    }
    ChooseChords(st, 3);
    double x = RealParam(st, 0), y = RealParam(st, 1), sweep = RealParam(st, 2);
    if (relativeCentre) {
        ArcAroundCentre(st, st.curX + x, st.curY + y, -x, -y, sweep);
    } else {
        ArcAroundCentre(st, x, y, st.curX - x, st.curY - y, sweep);
    }
}

// Quadrant of an offset from the centre: 1 x > 0, y >= 0; 2 x <= 0, y > 0 (and the centre itself);
// 3 x < 0, y <= 0; 4 x >= 0, y < 0.
int QuadrantOf(double x, double y) {
    if (x > 0 && y >= 0) return 1;
    if (x <= 0 && y > 0) return 2;
    if (x < 0 && y <= 0) return 3;
    if (x >= 0 && y < 0) return 4;
    return 2;
}

// Direction of the arc from S through M to E from the quadrants of the three points around the centre; d, e
// and f are their x offsets from it.
int ThreePointDirection(int qs, int qm, int qe, double d, double e, double f) {
    bool ccw;
    if (qs == qm) {
        ccw = (qs <= 2) ? d > e : e > d;
    } else {
        int key = qs * 100 + qm * 10 + qe;
        switch (key) {
            case 123: case 124: case 134: case 231: case 234: case 241:
            case 312: case 341: case 342: case 412: case 413: case 423:
                ccw = true;
                break;
            case 121: case 131: case 141: case 212: case 232: case 242:
                ccw = f > d;
                break;
            case 122: case 211: case 311: case 322: case 411: case 422:
                ccw = e > f;
                break;
            case 133: case 144: case 233: case 244: case 344: case 433:
                ccw = f > e;
                break;
            case 313: case 323: case 343: case 414: case 424: case 434:
                ccw = d > f;
                break;
            default:
                ccw = false;
                break;
        }
    }
    return ccw ? 1 : -1;
}

// Centre of the circle through S, M and E from the perpendicular bisectors of SM and ME.
void ThreePointCentre(double sx, double sy, double mx, double my, double ex, double ey, double& cx, double& cy) {
    double a1 = mx - sx, b1 = my - sy, a2 = ex - mx, b2 = ey - my;
    double px = (sx + mx) / 2, py = (sy + my) / 2, qx = (mx + ex) / 2, qy = (my + ey) / 2;
    double u = (a1 != 0 && b1 != 0) ? -a1 / b1 : 0.0;  // slope of the bisector of SM
    double v = (a2 != 0 && b2 != 0) ? -a2 / b2 : 0.0;  // slope of the bisector of ME
    double c1 = py - u * px, c2 = qy - v * qx;
    if (a1 == 0 && b2 == 0) {
        cx = qx;
        cy = py;
    } else if (b1 == 0) {
        cx = px;
        cy = (a2 == 0) ? qy : px * v + c2;
    } else if (a1 == 0) {
        cy = py;
        cx = (py - c2) / v;
    } else if (b2 == 0) {
        cx = qx;
        cy = qx * u + c1;
    } else if (a2 == 0) {
        cy = qy;
        cx = (qy - c1) / u;
    } else {
        cx = (c2 - c1) / (u - v);
        cy = cx * u + c1;
    }
}

// AT, RT and ZC: the arc from the pen position S through M to E; the pen position ends at E.
void ThreePointArc(PLTFirmState& st, double mx, double my, double ex, double ey) {
    double sx = st.curX, sy = st.curY;
    auto straight = [&] {
        DrawTo(st, sx, sy);
        DrawTo(st, ex, ey);
    };
    if ((sx == mx && sy == my) || (mx == ex && my == ey)) {
        straight();
        return;
    }
    if (sx == ex && sy == ey) {
        // A full circle with S and M at the ends of a diameter.
        st.centerX = (sx + mx) / 2;
        st.centerY = (sy + my) / 2;
        double dx = sx - st.centerX, dy = sy - st.centerY;
        double r = std::sqrt((mx - sx) * (mx - sx) + (my - sy) * (my - sy)) / 2;
        if (mx - sx == 0) {
            st.startCos = 0;
            st.startSin = SignOf(dy);
        } else if (my - sy == 0) {
            st.startCos = SignOf(dx);
            st.startSin = 0;
        } else {
            st.startCos = dx / r;
            st.startSin = dy / r;
        }
        st.endCos = st.startCos;
        st.endSin = st.startSin;
        st.direction = 1;
        st.sweep = 360;
        st.radiusX = r;
    } else {
        if ((ey - sy) * (mx - sx) == (my - sy) * (ex - sx)) {
            straight();
            return;
        }
        double cx, cy;
        ThreePointCentre(sx, sy, mx, my, ex, ey, cx, cy);
        double r = std::sqrt((sx - cx) * (sx - cx) + (sy - cy) * (sy - cy));
        // Written so that a centre or radius that is not a number counts as beyond the limit too.
        if (!(std::fabs(cx) <= kArcLimit) || !(std::fabs(cy) <= kArcLimit) || r == 0 || !(r <= kArcLimit)) {
            DrawTo(st, sx, sy);
            DrawTo(st, mx, my);
            DrawTo(st, ex, ey);
            return;
        }
        st.centerX = cx;
        st.centerY = cy;
        st.startCos = (sx - cx) / r;
        st.startSin = (sy - cy) / r;
        st.endCos = (ex - cx) / r;
        st.endSin = (ey - cy) / r;
        st.radiusX = r;
        st.sweep = AngleOf(ex - cx, ey - cy) - AngleOf(sx - cx, sy - cy);
        double d = sx - cx, e = mx - cx, f = ex - cx;
        st.direction = ThreePointDirection(QuadrantOf(d, sy - cy), QuadrantOf(e, my - cy), QuadrantOf(f, ey - cy), d,
                                           e, f);
        int sweepSign = SignOf(st.sweep);
        if (sweepSign != 0 && sweepSign != st.direction) {
            st.sweep = st.direction == 1 ? st.sweep + 360 : 360 - st.sweep;
        }
    }
    st.radiusY = st.radiusX;
    if (st.autoChord) {
        ArcReady(st);
        PlotterPoint end = ToPlotter(st, ex, ey);
        st.segX1 = end.x;
        st.segY1 = end.y;
    } else {
        DrawChords(st);
    }
    st.curX = ex;
    st.curY = ey;
}

void ThreePointCommand(PLTFirmState& st, bool relative, bool lowerPen) {
    if (st.paramCount < 4) return;
    ChooseChords(st, 4);
    double mx = RealParam(st, 0), my = RealParam(st, 1), ex = RealParam(st, 2), ey = RealParam(st, 3);
    if (relative) {
        mx += st.curX;
        my += st.curY;
        ex += st.curX;
        ey += st.curY;
    }
    std::int16_t pen = st.penDown;
    if (lowerPen) SetPen(st, 1);
    ThreePointArc(st, mx, my, ex, ey);
    if (lowerPen) st.penDown = pen;
}

void Rectangle(PLTFirmState& st, bool relative) {
    if (st.paramCount == 0) return;
    if (st.paramCount == 1) {
        RecordError(st, 2);
        return;
    }
    double x0 = st.curX, y0 = st.curY;
    double x1 = RealParam(st, 0), y1 = RealParam(st, 1);
    if (relative) {
        x1 += x0;
        y1 += y0;
    }
    std::int16_t pen = st.penDown;
    SetPen(st, 1);
    DrawTo(st, x1, y0);
    DrawTo(st, x1, y1);
    DrawTo(st, x0, y1);
    DrawTo(st, x0, y0);
    st.penDown = pen;
}

void SetStartAngle(PLTFirmState& st, double degrees) {
    double a = NormalizeAngle(degrees) * kDegToRad;
    st.startSin = std::sin(a);
    st.startCos = std::cos(a);
}

void SetEndAngle(PLTFirmState& st, double degrees) {
    double a = NormalizeAngle(degrees) * kDegToRad;
    st.endSin = std::sin(a);
    st.endCos = std::cos(a);
}

// Pen up and to (x, y) unless the pen position already is there, both truncated to whole units.
void MoveToStartIfElsewhere(PLTFirmState& st, double x, double y) {
    if (std::trunc(x) != std::trunc(st.curX) || std::trunc(y) != std::trunc(st.curY)) {
        SetPen(st, 0);
        DrawTo(st, x, y);
    }
}

}  // namespace

void HandleAA(PLTFirmState& st) { ArcCommand(st, false); }
void HandleAR(PLTFirmState& st) { ArcCommand(st, true); }
void HandleAT(PLTFirmState& st) { ThreePointCommand(st, false, false); }
void HandleRT(PLTFirmState& st) { ThreePointCommand(st, true, false); }
void HandleZC(PLTFirmState& st) { ThreePointCommand(st, false, true); }
void HandleEA(PLTFirmState& st) { Rectangle(st, false); }
void HandleER(PLTFirmState& st) { Rectangle(st, true); }

void HandleCI(PLTFirmState& st) {
    if (st.paramCount == 0) return;
    ChooseChords(st, 1);
    std::int16_t pen = st.penDown;
    double cx = st.curX, cy = st.curY;
    double given = RealParam(st, 0), r = std::fabs(given);
    st.direction = 1;
    st.sweep = 360;
    st.centerX = cx;
    st.centerY = cy;
    st.radiusX = st.radiusY = r;
    st.startCos = st.endCos = given >= 0 ? 1.0 : -1.0;  // a negative radius starts on the left
    st.startSin = st.endSin = 0;
    SetPen(st, 0);
    DrawTo(st, cx + st.startCos * r, cy);
    SetPen(st, 1);
    if (st.autoChord) {
        ArcReady(st);
        st.segX1 = st.segX0;
        st.segY1 = st.segY0;
        SetPen(st, 0);
        st.curX = cx;
        st.curY = cy;
    } else {
        DrawChords(st);
        SetPen(st, 0);
        DrawTo(st, cx, cy);
    }
    st.penDown = pen;
}

// EW: the two radii and the chorded arc of a wedge; a full circle gets no radii.
void HandleEW(PLTFirmState& st) {
    if (st.paramCount == 0) return;
    if (st.paramCount < 3) {
        RecordError(st, 2);
        return;
    }
    ChooseChords(st, 3);
    std::int16_t pen = st.penDown;
    double cx = st.curX, cy = st.curY;
    double start = RealParam(st, 1);
    start -= 360.0 * std::trunc(start / 360.0);
    if (start < 0) start += 360.0;
    double sweep = RealParam(st, 2);
    if (std::fabs(sweep) > 360.0) sweep = std::copysign(360.0, sweep);
    st.startSin = std::sin(start * kDegToRad);
    st.startCos = std::cos(start * kDegToRad);
    double r = RealParam(st, 0);
    if (r < 0) {
        st.startSin = -st.startSin;
        st.startCos = -st.startCos;
        r = -r;
    }
    st.centerX = cx;
    st.centerY = cy;
    st.radiusX = st.radiusY = r;
    st.direction = SignOf(sweep);
    st.sweep = std::fabs(sweep);
    TurnEndDirection(st);
    bool full = st.sweep == 360.0;
    SetPen(st, full ? 0 : 1);
    DrawTo(st, cx + st.startCos * r, cy + st.startSin * r);
    SetPen(st, 1);
    DrawChords(st);
    SetPen(st, full ? 0 : 1);
    DrawTo(st, cx, cy);
    st.penDown = pen;
}

// W: circle, arc or spiral around (cx, cy) from radius r1 to r2, angles in tenths of a degree.
void HandleGpCircle(PLTFirmState& st) {
    if (st.paramCount < 6) return;
    double cx = RealParam(st, 0), cy = RealParam(st, 1), r1 = RealParam(st, 2), r2 = RealParam(st, 3);
    double a1 = RealParam(st, 4) / 10.0, a2 = RealParam(st, 5) / 10.0;
    st.centerX = cx;
    st.centerY = cy;
    st.radiusX = st.radiusY = r1;
    st.endRadius = r2;
    SetStartAngle(st, a1);
    SetEndAngle(st, a2);
    if (a1 == a2) {
        st.direction = 0;
        return;
    }
    st.direction = a2 > a1 ? 1 : -1;
    st.sweep = std::fabs(a2 - a1);
    MoveToStartIfElsewhere(st, cx + st.startCos * r1, cy + st.startSin * r1);
    SetPen(st, 1);
    st.spiral = 1;
    // Before any '&' the factor is 0, 0, 0: both quotients are not numbers and compare unequal.
    if (st.factorP / st.factorR == st.factorQ / st.factorR && r1 == r2) {
        ArcReady(st);
        EndTrueArc(st, r1);
    } else {
        st.autoChord = 1;
        DrawChords(st);
    }
    st.spiral = 0;
}

// ']': arc from the pen position, which lies on the circle at the start angle.
void HandleGpArcFromPen(PLTFirmState& st) {
    if (st.paramCount < 4) return;
    double r = RealParam(st, 0), given1 = RealParam(st, 2), given2 = RealParam(st, 3);
    st.radiusX = st.radiusY = r;
    st.endRadius = RealParam(st, 1);
    SetStartAngle(st, given1 / 10.0);
    SetEndAngle(st, given2 / 10.0);
    st.centerX = st.curX - st.startCos * r;
    st.centerY = st.curY - st.startSin * r;
    if (given1 == given2) {
        st.direction = 0;
        return;
    }
    st.direction = given2 > given1 ? 1 : -1;
    st.sweep = std::fabs(given2 - given1) / 10.0;
    SetPen(st, 1);
    ArcReady(st);
    EndTrueArc(st, r);
}

// '*': arc by direction k (1 clockwise, -1 counter-clockwise), start, end and centre.
void HandleGpArcByPoints(PLTFirmState& st) {
    if (st.paramCount < 7) return;
    double k = RealParam(st, 0);
    if (k != 1 && k != -1) return;
    double xs = RealParam(st, 1), ys = RealParam(st, 2), xe = RealParam(st, 3), ye = RealParam(st, 4);
    double xc = RealParam(st, 5), yc = RealParam(st, 6);
    st.direction = k == 1 ? -1 : 1;
    double r = std::sqrt((xs - xc) * (xs - xc) + (ys - yc) * (ys - yc));
    st.startCos = (xs - xc) / r;
    st.startSin = (ys - yc) / r;
    st.endRadius = std::sqrt((xe - xc) * (xe - xc) + (ye - yc) * (ye - yc));
    st.endCos = (xe - xc) / st.endRadius;
    st.endSin = (ye - yc) / st.endRadius;
    st.sweep = AngleOf(xe - xc, ye - yc) - AngleOf(xs - xc, ys - yc);
    if (st.sweep == 0) {
        st.sweep = 360;
    } else if (SignOf(st.sweep) != st.direction) {
        st.sweep = st.direction == 1 ? st.sweep + 360 : 360 - st.sweep;
    }
    MoveToStartIfElsewhere(st, xs, ys);
    st.centerX = xc;
    st.centerY = yc;
    st.radiusX = st.radiusY = r;
    SetPen(st, 1);
    ArcReady(st);
    PlotterPoint end = ToPlotter(st, xe, ye);
    st.segX1 = end.x;
    st.segY1 = end.y;
    st.curX = xe;
    st.curY = ye;
}

}  // namespace vk
