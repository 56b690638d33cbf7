// Reading a closed path of a document as a flattened outline: its first component's Bezier segments, walked
// cyclically from a start segment, each flattened into pieces shorter than 2 mm. The reads go through the
// document store's operations and raise their codes, so these helpers run inside a guarded function.
#ifndef VK_GEOMETRY_PATHOUTLINE_H
#define VK_GEOMETRY_PATHOUTLINE_H

#include <vk/VkTypes.h>

#include <vector>

#include "geometry/Cubic.h"

namespace vk::geom {

// The flattened points of one segment, from its start anchor to its end anchor.
using Polyline = std::vector<Point>;

// The first component of a path; a path without components raises (5, 8).
void* FirstComponent(void* path);

// Calls `visit` with the polyline of every segment of the Bezier component, segment k running from point k to
// point k + 1 and the last back to point 0, beginning with the start segment (taken modulo the point count).
// With a matrix, all three positions of every point are mapped through it first.
class OutlineWalker {
public:
    OutlineWalker(void* component, short startSegment, const VKVIFMATRIX* matrix)
        : component_(component), startSegment_(startSegment), matrix_(matrix) {}

    template <class Visit>
    void ForEachSegment(Visit&& visit) const {
        const long count = PointCount();
        if (count <= 0) return;
        long index = startSegment_ % count;
        if (index < 0) index += count;
        Polyline polyline;
        for (long k = 0; k < count; ++k) {
            ReadSegment(index, index + 1 == count ? 0 : index + 1, polyline);
            visit(static_cast<const Polyline&>(polyline));
            index = index + 1 == count ? 0 : index + 1;
        }
    }

    std::vector<Polyline> Read() const;

private:
    long PointCount() const;
    void ReadSegment(long from, long to, Polyline& polyline) const;

    void* component_;
    short startSegment_;
    const VKVIFMATRIX* matrix_;
};

// Maps anchor, in-handle and out-handle of a point through the matrix.
void MapPoint(const VKVIFMATRIX& matrix, VKBEZIERPOINT& point);

// The outline of a path as the containment tests see it: its first component from the component's start
// segment, mapped through the path's matrix. `matrix` receives that matrix (it must outlive the walker).
OutlineWalker PathWalker(void* path, VKVIFMATRIX& matrix);

// Sum of (x2 - x1)(y2 + y1) / 2 over consecutive points of every polyline (the trapezoids between each piece
// and the x axis): the enclosed area, positive for a clockwise outline (y growing upwards).
double ShoelaceSum(const std::vector<Polyline>& outline);

// The winding angle of the outline around p: the sum of the signed angles at p from each polyline point to
// the next.
double WindingAngle(const std::vector<Polyline>& outline, Point p);

// Whether the winding angle of the outline around p exceeds pi in magnitude (pi in single precision).
bool WindsAround(const std::vector<Polyline>& outline, Point p);

}  // namespace vk::geom

#endif
