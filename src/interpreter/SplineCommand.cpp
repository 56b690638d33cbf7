// ZD and ZS: the maker's cubic spline through a list of points, sampled at a step set by ZD.
//
// The spline is parametrised by cumulative chord length t. On segment i (from point i-1 to point i, length
// h_i) a coordinate w is the natural cubic spline
//   w(s) = ((c_i (b^2 - h^2) + w_i) b + (c_(i-1) (a^2 - h^2) + w_(i-1)) a) / h,  a = t_i - s, b = s - t_(i-1),
// whose second-derivative coefficients c (already divided by 6) come from the tridiagonal system solved below
// with both end coefficients 0.
#include "interpreter/Commands.h"
#include "interpreter/Drawing.h"

#include <cmath>

namespace vk {

namespace {

// Sampling never comes closer than this to the curve's end: the last stretch is one straight chord.
constexpr double kEndStretch = 10.0;
// Step of a segment that ZD's fraction would sample more finely, and the start offset after many of them.
constexpr double kMinFractionStep = 16.0;
constexpr int kShortSegmentsForOffsetStart = 8;
// Positive step taken when the rule of mode 0 gives none (no ZD yet, or ZD with a value of 0): the same
// smallest step as the fraction mode uses.
constexpr double kDefaultStep = kMinFractionStep;

double StepAfter(const PLTFirmState& st, double length, int& shortSegments) {
    double step;
    if (st.zdMode == 2) {
        double s = st.zdStep * length;
        if (s >= kMinFractionStep) {
            step = s;
        } else {
            step = kMinFractionStep;
            ++shortSegments;
        }
    } else if (st.zdMode == 1) {
        step = st.zdStep;
    } else {
        double l = length * 0.0625;  // a sixteenth of the segment, kept between zdStep and twice zdStep
        if (l < st.zdStep) {
            step = st.zdStep;
        } else if (l <= 2 * st.zdStep) {
            step = l;
        } else {
            step = 2 * st.zdStep;
        }
    }
    return step > 0 ? step : kDefaultStep;
}

// Second-derivative coefficients (divided by 6) of coordinate w over points 0..k-1, into `out`.
void SolveCoefficients(PLTFirmState& st, const double* w, int k, double* out) {
    const double* t = st.splineT;
    double* D = st.splineD;
    double* R = st.splineR;
    auto h = [t](int i) { return t[i] - t[i - 1]; };
    int m = k - 2;
    D[1] = 2.0;
    R[1] = 6.0 * ((w[2] - w[1]) * h(1) - (w[1] - w[0]) * h(2)) / (t[2] * h(1) * h(2));
    double lambda = h(2) / t[2];  // taken from the first row and used in every row, as the firmware does
    for (int i = 1; i <= m - 1; ++i) {
        double span = h(i + 1) + h(i + 2);
        double mu = h(i + 1) / (span * D[i]);
        D[i + 1] = 2.0 - mu * lambda;
        R[i + 1] = 6.0 * ((w[i + 2] - w[i + 1]) * h(i + 1) - (w[i + 1] - w[i]) * h(i + 2)) / (span * h(i + 1) * h(i + 2)) -
                   mu * R[i];
    }
    double next = R[m] / D[m];
    out[m] = next / 6.0;
    for (int i = m - 1; i >= 1; --i) {
        double mi = (R[i] - next * h(i + 1) / (h(i) + h(i + 1))) / D[i];
        out[i] = mi / 6.0;
        next = mi;
    }
    out[0] = 0;
    out[k - 1] = 0;
    out[k] = 0;
}

double Evaluate(const PLTFirmState& st, const double* w, const double* c, int i, double s) {
    const double* t = st.splineT;
    double a = t[i] - s, b = s - t[i - 1], h = t[i] - t[i - 1];
    return ((c[i] * (b * b - h * h) + w[i]) * b + (c[i - 1] * (a * a - h * h) + w[i - 1]) * a) / h;
}

void DrawSpline(PLTFirmState& st, int k) {
    double* X = st.splineX;
    double* Y = st.splineY;
    X[k] = X[k - 1];
    Y[k] = Y[k - 1];
    st.splineT[0] = 0;
    int shortSegments = 0;
    double samplesNeeded = 0;
    for (int j = 0; j < k; ++j) {
        double len = std::hypot(X[j + 1] - X[j], Y[j + 1] - Y[j]);
        st.splineT[j + 1] = st.splineT[j] + len;
        st.splineStep[j] = StepAfter(st, len, shortSegments);
        samplesNeeded += len / st.splineStep[j];
    }
    // A curve that would need more samples than one figure may hand over is sampled with proportionally
    // longer steps, so that it is still drawn whole.
    if (!(samplesNeeded <= kMaxChordsPerFigure)) {
        double stretch = samplesNeeded / kMaxChordsPerFigure;
        if (!(stretch < 1e300)) stretch = 1e300;
        for (int j = 0; j < k; ++j) st.splineStep[j] *= stretch;
        if (st.cappedFigures++ == 0) st.firstCapped = st.commandOffset;
    }
    SolveCoefficients(st, X, k, st.splineMX);
    SolveCoefficients(st, Y, k, st.splineMY);

    const double* t = st.splineT;
    double stop = t[k] - kEndStretch;
    double s = t[1];
    if (stop < t[1] || shortSegments >= kShortSegmentsForOffsetStart) s = t[1] + kEndStretch;
    int segment = 1, previousSegment = 0;
    // Bounded by the sample estimate above plus one rounding extra per segment.
    for (long samples = 0; samples <= kMaxChordsPerFigure + kSplineMaxPoints; ++samples) {
        if (!(s <= stop)) break;  // also ends on a parameter that is not a number
        while (s > t[segment]) ++segment;
        DrawTo(st, Evaluate(st, X, st.splineMX, segment, s), Evaluate(st, Y, st.splineMY, segment, s));
        double step = st.splineStep[segment - 1];
        if (previousSegment != 0 && previousSegment != segment) {
            step = (step + st.splineStep[previousSegment - 1]) / 2;
        }
        previousSegment = segment;
        ++st.chords;
        double next = s + step;
        if (next == s) break;  // a step lost in the magnitude of s would never advance
        s = next;
    }
    DrawTo(st, X[k], Y[k]);
}

}  // namespace

// ZD: mode 0 a fixed step of n x 20 units, mode 1 a fraction n / 1000 of each segment, n from the value in
// tenths; a value of 0 goes back to the automatic step.
void HandleZD(PLTFirmState& st) {
    if (st.paramCount != 2) return;
    std::int32_t mode = IntegerAt(st, 0);
    double value = RealAt(st, 4);
    if (mode != 0 && mode != 1) return;
    if (value == 0) {
        st.zdMode = 0;
        st.zdStep = 0;
        return;
    }
    double n = std::fmax(1.0, std::trunc(std::fabs(value) * 10.0));
    if (mode == 0) {
        st.zdMode = 1;
        st.zdStep = n * 20.0;
    } else {
        st.zdMode = 2;
        st.zdStep = n / 1000.0;
    }
}

// ZS x0,y0,x1,y1,...: a spline from the pen position through the pairs 1..n; the leading pair only shapes the
// start of the curve.
void HandleZS(PLTFirmState& st) {
    int n = st.paramCount / 2 - 1;
    if (n < 1) return;
    double finalX = RealParam(st, 2 * n), finalY = RealParam(st, 2 * n + 1);
    std::int16_t pen = st.penDown;
    SetPen(st, 1);

    double sx = 1.0, sy = 1.0;
    if (st.scaling == 1) {
        sx = st.scaleX;
        sy = st.scaleY;
        st.curX *= sx;
        st.curY *= sy;
    }
    auto pairX = [&](int i) { return RealParam(st, 2 * i) * sx; };
    auto pairY = [&](int i) { return RealParam(st, 2 * i + 1) * sy; };

    double* X = st.splineX;
    double* Y = st.splineY;
    X[0] = pairX(0);
    Y[0] = pairY(0);
    X[1] = st.curX;
    Y[1] = st.curY;
    int k = 2;
    for (int i = 1; i <= n; ++i) {
        double x = pairX(i), y = pairY(i);
        if (x == X[k - 1] && y == Y[k - 1]) continue;
        X[k] = x;
        Y[k] = y;
        ++k;
    }
    std::int16_t scaling = st.scaling;
    st.scaling = 0;
    if (X[0] == X[1] && Y[0] == Y[1] && k > 2) {
        // Reflect the first given point through the pen position for the curve's start.
        X[0] = X[1] - (X[2] - X[1]);
        Y[0] = Y[1] - (Y[2] - Y[1]);
    }
    if (k < 4) {
        for (int i = 1; i < n; ++i) DrawTo(st, pairX(i), pairY(i));
        DrawTo(st, pairX(n), pairY(n));
    } else {
        DrawSpline(st, k);
    }
    st.scaling = scaling;
    st.curX = finalX;
    st.curY = finalY;
    st.penDown = pen;
}

}  // namespace vk
