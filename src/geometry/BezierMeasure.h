// Length measurement and the division of a segment at a length, shared by the exported Bezier functions and
// the joint-segment insertion.
#ifndef VK_GEOMETRY_BEZIERMEASURE_H
#define VK_GEOMETRY_BEZIERMEASURE_H

#include <vk/VkTypes.h>

namespace vk::geom {

// The length search gives up after this many splits and keeps the closest one. The search needs about one
// step per 3 mm of requested length (its steps do not shrink), so this covers the longest segments a
// plotter's medium holds.
constexpr int kMaxLengthSearchSteps = 1 << 16;
// Nor does it measure more than this many flattened points in all. A measurement of a straight segment takes
// two points and one of a curved segment 10 m long some 500, so searches on segments up to that length stay
// below it; but a length far beyond the segment is sought on the extrapolated cubic, whose every measurement
// can take 2^18 points, and the step bound alone would then let one call run for days.
constexpr long kMaxLengthSearchPoints = 1L << 23;
// Nor does it extrapolate the segment beyond this parameter.
constexpr double kMaxSearchParameter = 1000.0;

// A segment split in two: the start and end points with their shortened handles, and the new middle point.
struct LengthSplit {
    VKBEZIERPOINT start, end, middle;
    double t;
};

// `pointCount`, when given, receives the number of flattened points the measurement took.
double SegmentLength(const VKBEZIERPOINT& start, const VKBEZIERPOINT& end, long* pointCount = nullptr);

// Splits the segment where its first part is within 1 mm of `length` (a negative length counts as 0).
LengthSplit SplitAtLength(const VKBEZIERPOINT& start, const VKBEZIERPOINT& end, double length);

}  // namespace vk::geom

#endif
