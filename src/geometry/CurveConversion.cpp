// The exported curve conversions. Each runs one operation of a converter on its own stack and hands the
// result over as an array that the caller releases with VkViFreePoints.
#include <vk/VkVi.h>

#include "foundation/Guard.h"
#include "geometry/CVkConvertPt.h"

using vk::geom::CVkConvertPt;

extern "C" unsigned long VkViArcToCurves(const VKARCPOINT* arc, VKCURVEPOINT** out, int* count) {
    return vk::Guarded([&] {
        CVkConvertPt converter;
        converter.ArcToCurves(*arc);
        *out = converter.ReleaseArray(count);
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
