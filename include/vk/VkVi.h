// The geometry library: matrices and points, Bezier measurement and division, curve conversion, orientation,
// containment and start-segment choice. Angles are radians, coordinates millimetres. Arrays returned by the
// conversions belong to the caller and are released with VkViFreePoints.
#ifndef VK_VKVI_H
#define VK_VKVI_H

#include <vector>

#include "VkError.h"
#include "VkTypes.h"

extern "C" {
// The arguments follow the field order of VKVIFMATRIX, column by column: b feeds y from x, and c
// feeds x from y. With 1, 0, 0, 1, 5, 0 the point (2, 3) maps to (7, 3).
unsigned long VkViSetMatrix(VKVIFMATRIX* m, double a, double b, double c, double d, double tx, double ty);
unsigned long VkViSetMatrixIdentity(VKVIFMATRIX* m);
unsigned long VkViSetMatrixTranslate(VKVIFMATRIX* m, double dx, double dy);
unsigned long VkViSetMatrixScale(VKVIFMATRIX* m, double sx, double sy);
unsigned long VkViSetMatrixRotate(VKVIFMATRIX* m, double angle);
// Works on the matrix already in m, so m must be filled first, for example by
// VkViSetMatrixIdentity. The order of such calls matters: moving x = 0 by 10 and then doubling
// gives 20, doubling first gives 10.
unsigned long VkViConcatMatrixTranslate(VKVIFMATRIX* m, double dx, double dy);
unsigned long VkViConcatMatrixScale(VKVIFMATRIX* m, double sx, double sy);
unsigned long VkViConcatMatrixRotate(VKVIFMATRIX* m, double angle);
unsigned long VkViIsMatrixIdentity(const VKVIFMATRIX* m, int* identity);
unsigned long VkViMatrixCalcPoint(const VKVIFMATRIX* m, const VKPOINT* in, VKPOINT* out);
// Four separate corners come back because a rotated rectangle no longer fits the upright VKRECT.
unsigned long VkViMatrixCalcRect(const VKVIFMATRIX* m, const VKRECT* in, VKPOINT* leftTop, VKPOINT* leftBottom,
                                 VKPOINT* rightTop, VKPOINT* rightBottom);
// An inverse exists only while a*d - b*c is not zero; a scale with sx = 0 has none.
unsigned long VkViSetInvertMatrix(const VKVIFMATRIX* in, VKVIFMATRIX* out);
int    VkViPointEqual(const VKPOINT* p, const VKPOINT* q, double tolerance);
double VkViPointLength(const VKPOINT* p, const VKPOINT* q);
double VkViCalcAngleOfThreePoints(const VKPOINT* p, const VKPOINT* o, const VKPOINT* q);
// Angles here are radians, but the sweep inside the arc record is in degrees.
double VkViGetCenterAngle(const VKARCPOINT* arc, const VKPOINT* point, int reverse);

void   VkViGetBezierLength(const VKBEZIERPOINT* start, const VKBEZIERPOINT* end, double* length);
// The end points are not const: keeping the shape on both sides of the cut shortens start's
// outHandle and end's inHandle. At t = 0.5 a handle at (0, 4) on an anchor at (0, 0) moves to (0,
// 2). Copy both points first if the undivided segment is still needed.
unsigned long VkViDivideBezier(VKBEZIERPOINT* start, VKBEZIERPOINT* end, double t, VKBEZIERPOINT* middle);
void   VkViDivideBezierByLength(VKBEZIERPOINT* start, VKBEZIERPOINT* end, double length, VKBEZIERPOINT* middle);
double VkViCalcAngleOfBezier(const VKBEZIERPOINT* point, const VKBEZIERPOINT* prev, const VKBEZIERPOINT* next);
void   VkViCreateJointSegment(void* component, int index, VKBEZIERPOINT* start, VKBEZIERPOINT* end,
                              const VKVIFMATRIX* matrix, double length);
int    VkViIsBothSidesCutLine(double angle, double limitAngle, int inside, int clockwise);

unsigned long VkViArcToCurves(const VKARCPOINT* arc, VKCURVEPOINT** out, int* count);
unsigned long VkViCurvesToPoints(const VKBEZIERPOINT* points, int count, double maxLength, double tolerance,
                                 VKCURVEPOINT** out, int* outCount, int mode);
unsigned long VkViCurvesToArc(const VKBEZIERPOINT* points, int count, double maxLength, double tolerance,
                              VKCURVEPOINT** out, int* outCount, double scale);
unsigned long VkViCurvesToSpline(VKBEZIERPOINT* points, int count, double maxLength, double tolerance,
                                 VKCURVEPOINT** out, int* outCount, double scale);
void   VkViFreePoints(VKCURVEPOINT* points);
// Takes a plain array for its result, unlike the conversions above, so the caller provides the
// storage and does not pass it to VkViFreePoints.
unsigned long VkViSplineToPoints(const VKPOINT* points, int count, VKPOINT* out, int* outCount);

int    VkViJudgePathClockwise(void* component);
unsigned long VkViJudgeInsidePoint(void* path, const VKPOINT* point, int* inside);
unsigned long VkViJudgeInsidePath(void* tested, void* container, int* inside);
// The std::vector crosses the library boundary despite the C linkage, so caller and library must
// be built with compatible C++ standard libraries.
unsigned long VkViJudgeInsideOutsidePath(std::vector<VKPATHENTRY>* entries, int invert);
unsigned long VkViOptimizeStartSegment(void* path, const VKVIFMATRIX* matrix, short mode, short* start);
}

#endif
