// The exported curve conversions. Each hands its result over as an array that the caller releases with
// VkViFreePoints: the arc's records are written into it directly, the others run one operation of a converter
// on its own stack and move its sequence over.
#include <vk/VkVi.h>

#include "foundation/Guard.h"
#include "geometry/CVkConvertPt.h"

using vk::geom::CVkConvertPt;

extern "C" unsigned long VkViArcToCurves(const VKARCPOINT* arc, VKCURVEPOINT** out, int* count) {
    // Written straight into an array of the exact size (at most a few thousand records: the sweep is bounded).
    return vk::Guarded([&] {
        const std::size_t n = vk::geom::ArcCurveCount(*arc);
        auto* array = new VKCURVEPOINT[n];
        vk::geom::WriteArcCurves(*arc, array, n);
        *out = array;
        *count = static_cast<int>(n);
    });
}

extern "C" unsigned long VkViCurvesToPoints(const VKBEZIERPOINT* points, int count, double maxLength,
                                            double tolerance, VKCURVEPOINT** out, int* outCount, int mode) {
    return vk::Guarded([&] {
        CVkConvertPt converter;
        converter.SetMaxLength(maxLength);
        converter.SetTolerance(tolerance);
        converter.SetMode(mode);
        converter.CurvesToPoints(points, count);
        *out = converter.ReleaseArray(outCount);
    });
}

extern "C" unsigned long VkViCurvesToArc(const VKBEZIERPOINT* points, int count, double maxLength,
                                         double tolerance, VKCURVEPOINT** out, int* outCount, double scale) {
    return vk::Guarded([&] {
        CVkConvertPt converter;
        converter.SetMaxLength(maxLength);
        converter.SetTolerance(tolerance);
        converter.SetMode(1);
        converter.CurvesToArc(points, count, scale);
        *out = converter.ReleaseArray(outCount);
    });
}

extern "C" unsigned long VkViCurvesToSpline(VKBEZIERPOINT* points, int count, double maxLength, double tolerance,
                                            VKCURVEPOINT** out, int* outCount, double scale) {
    return vk::Guarded([&] {
        CVkConvertPt converter;
        converter.SetMaxLength(maxLength);
        converter.SetTolerance(tolerance);
        converter.SetMode(1);
        converter.CurvesToSpline(points, count, scale);
        *out = converter.ReleaseArray(outCount);
    });
}

extern "C" void VkViFreePoints(VKCURVEPOINT* points) { vk::geom::ReleaseCurveArray(points); }
