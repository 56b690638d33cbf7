// Measuring and cutting single cubic Bezier segments, and judging the corner between two segments. A segment
// runs from the first point's anchor with controls the first point's out-handle and the second point's
// in-handle to the second point's anchor.
#include "geometry/BezierMeasure.h"

#include <vk/VkVi.h>

#include <cmath>

#include "foundation/Guard.h"
#include "geometry/CVkConvertPt.h"
#include "geometry/PlaneMeasure.h"

namespace vk::geom {

// The length of the polyline that flattening at 31000 mm / 0.042 / mode 1 gives: within a few thousandths of
// a millimetre of the arc length for anything a plotter draws.
double SegmentLength(const VKBEZIERPOINT& start, const VKBEZIERPOINT& end, long* pointCount) {
    CVkConvertPt converter;
    converter.SetMaxLength(31000.0);
    converter.SetTolerance(0.042);
    converter.SetMode(1);
    const VKBEZIERPOINT pair[2] = {start, end};
    converter.CurvesToPoints(pair, 2);
    const std::vector<VKCURVEPOINT>& points = converter.Points();
    double sum = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) sum += Distance(ToPoint(points[i - 1].p1), ToPoint(points[i].p1));
    if (pointCount != nullptr) *pointCount = static_cast<long>(points.size());
    return sum;
}

// The search multiplies t by 1.5 or 0.5 until the first part is within 1 mm of the requested length. Its
// steps never shrink, so it lands in the window by the way the two factors interleave and can miss it for
// long. It gives up after kMaxLengthSearchSteps tries or kMaxLengthSearchPoints measured points, and also
// once t has grown beyond kMaxSearchParameter (a length the segment cannot reach even by extrapolation;
// further out the cubic's terms of size t^3 cancel and the split is numerically meaningless) or has shrunk to
// 0; then the closest split found is taken. When the search succeeds that is the last split, since every
// earlier one was further away than 1 mm.
LengthSplit SplitAtLength(const VKBEZIERPOINT& start, const VKBEZIERPOINT& end, double length) {
    const double wanted = length > 0.0 ? length : 0.0;  // negative (and NaN) lengths count as 0
    LengthSplit best{};
    double bestError = HUGE_VAL;
    double t = 0.5;
    long measuredPoints = 0;
    for (int step = 0; step < kMaxLengthSearchSteps && measuredPoints < kMaxLengthSearchPoints; ++step) {
        LengthSplit trial{start, end, VKBEZIERPOINT{}, t};
        StoreSplit(SegmentOf(start, end).SplitAt(t), trial.start, trial.end, trial.middle);
        long points = 0;
        const double measured = SegmentLength(trial.start, trial.middle, &points);
        measuredPoints += points;
        const double error = std::fabs(measured - wanted);
        if (step == 0 || error < bestError) {
            best = trial;
            bestError = error;
        }
        if (measured >= wanted - 1.0 && measured <= wanted + 1.0) break;
        t = wanted > measured ? t + t * 0.5 : t - t * 0.5;
        if (!(t > 0.0 && t <= kMaxSearchParameter)) break;
    }
    return best;
}

}  // namespace vk::geom

using vk::geom::Point;
using vk::geom::SegmentOf;
using vk::geom::ToPoint;

extern "C" void VkViGetBezierLength(const VKBEZIERPOINT* start, const VKBEZIERPOINT* end, double* length) {
    *length = vk::geom::SegmentLength(*start, *end);
}

// Cuts the segment at parameter t by de Casteljau: start-middle and middle-end are the two halves afterwards.
// A t outside [0, 1] extrapolates the cubic.
extern "C" unsigned long VkViDivideBezier(VKBEZIERPOINT* start, VKBEZIERPOINT* end, double t,
                                          VKBEZIERPOINT* middle) {
    return vk::Guarded([&] { vk::geom::StoreSplit(SegmentOf(*start, *end).SplitAt(t), *start, *end, *middle); });
}

extern "C" void VkViDivideBezierByLength(VKBEZIERPOINT* start, VKBEZIERPOINT* end, double length,
                                         VKBEZIERPOINT* middle) {
    const vk::geom::LengthSplit split = vk::geom::SplitAtLength(*start, *end, length);
    *start = split.start;
    *end = split.end;
    *middle = split.middle;
}

// The turn at the point's anchor O from the incoming to the outgoing direction, in [0, 2 pi). A handle that
// sits on O in the 0.01 grid shows no direction, so the curve itself is sampled near O instead: at t = 0.9 of
// the segment arriving from the previous point, at t = 0.1 of the segment leaving for the next (both
// parameters in single precision).
extern "C" double VkViCalcAngleOfBezier(const VKBEZIERPOINT* point, const VKBEZIERPOINT* prev,
                                        const VKBEZIERPOINT* next) {
    const Point o = ToPoint(point->anchor);
    Point in = ToPoint(point->inHandle);
    if (vk::geom::SameGridCell(in, o)) in = SegmentOf(*prev, *point).SplitAt(static_cast<double>(0.9f)).middle;
    Point out = ToPoint(point->outHandle);
    if (vk::geom::SameGridCell(out, o)) out = SegmentOf(*point, *next).SplitAt(static_cast<double>(0.1f)).middle;
    double angle = vk::geom::AngleAt(o, in, out);
    if (angle < 0.0) angle += 2.0 * vk::geom::kPi;
    return angle;
}

// Whether a corner needs cutting from both sides. When the inside flag equals the clockwise flag the corner
// counts when its angle is below -limit, otherwise when it is above +limit; a corner exactly at the limit
// does not count.
extern "C" int VkViIsBothSidesCutLine(double angle, double limitAngle, int inside, int clockwise) {
    if (inside == clockwise) return angle < -limitAngle ? 1 : 0;
    return angle > limitAngle ? 1 : 0;
}
