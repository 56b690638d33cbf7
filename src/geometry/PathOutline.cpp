// Reading and measuring the flattened outline of a path's first Bezier component.
#include "geometry/PathOutline.h"

#include <vk/VkVi.h>

#include <cmath>

#include "foundation/Guard.h"
#include "geometry/CVkConvertPt.h"
#include "geometry/PlaneMeasure.h"
#include "model/CVkDataAccess.h"

namespace vk::geom {

namespace {

// Turns the first component of a path into polylines and measures them. PathWalker looks up the
// component, its start segment and the path's matrix; the walker it returns reads two Bezier
// points per segment from the store on each walk and flattens them. ShoelaceSum and WindingAngle
// work on the collected polylines alone and never touch the store.
constexpr unsigned char kPathModule = 5;
constexpr unsigned short kNoComponents = 8;

// Every segment is cut into pieces shorter than 2 mm (maximum length 2.0, tolerance 2.0, mode 1), fine enough
// for orientation and winding on anything a plotter cuts.
constexpr double kOutlinePieceLength = 2.0;
constexpr double kOutlineTolerance = 2.0;

CVkDataAccess& Store() { return *CVkDataAccess::GetInstance(); }

}  // namespace

void* FirstComponent(void* path) {
    void* component = nullptr;
    RaiseIfError(Store().GetArtFirstChild(path, &component));
    // A call that succeeds can still leave the pointer null, so that case raises its own code and
    // callers need no null test.
    if (component == nullptr) Raise(kPathModule, kNoComponents);
    return component;
}

void MapPoint(const VKVIFMATRIX& matrix, VKBEZIERPOINT& point) {
    for (VKPOINT* p : {&point.anchor, &point.inHandle, &point.outHandle}) {
        // The input is copied because the result is written back into the same point.
        const VKPOINT in = *p;
        RaiseIfError(VkViMatrixCalcPoint(&matrix, &in, p));
    }
}

long OutlineWalker::PointCount() const {
    long count = 0;
    RaiseIfError(Store().GetPathSegmentCount(component_, &count));
    return count;
}

void OutlineWalker::ReadSegment(long from, long to, Polyline& polyline) const {
    VKBEZIERPOINT pair[2];
    RaiseIfError(Store().GetBezierPoint(component_, from, &pair[0]));
    RaiseIfError(Store().GetBezierPoint(component_, to, &pair[1]));
    // Mapping comes before flattening, so the piece length limits mapped lengths, not the stored
    // ones.
    if (matrix_ != nullptr) {
        MapPoint(*matrix_, pair[0]);
        MapPoint(*matrix_, pair[1]);
    }
    CVkConvertPt converter;
    converter.SetMaxLength(kOutlinePieceLength);
    converter.SetTolerance(kOutlineTolerance);
    converter.SetMode(1);
    converter.CurvesToPoints(pair, 2);
    // The caller's buffer is refilled for each segment, so a visitor must copy what it wants to
    // keep, as Read does.
    polyline.clear();
    for (const VKCURVEPOINT& p : converter.Points()) polyline.push_back(ToPoint(p.p1));
}

std::vector<Polyline> OutlineWalker::Read() const {
    std::vector<Polyline> outline;
    ForEachSegment([&outline](const Polyline& polyline) { outline.push_back(polyline); });
    return outline;
}

OutlineWalker PathWalker(void* path, VKVIFMATRIX& matrix) {
    void* component = FirstComponent(path);
    short start = 0;
    RaiseIfError(Store().GetPathStartSegment(component, &start));
    RaiseIfError(Store().GetArtMatrix(path, &matrix));
    return OutlineWalker(component, start, &matrix);
}

double ShoelaceSum(const std::vector<Polyline>& outline) {
    double sum = 0.0;
    for (const Polyline& polyline : outline) {
        for (std::size_t i = 1; i < polyline.size(); ++i) {
            const Point a = polyline[i - 1], b = polyline[i];
            // The clockwise unit square (0,0), (0,1), (1,1), (1,0) adds 0 + 1 + 0 + 0 = 1.
            sum += (b.x - a.x) * (b.y + a.y) / 2.0;
        }
    }
    return sum;
}

double WindingAngle(const std::vector<Polyline>& outline, Point p) {
    double sum = 0.0;
    for (const Polyline& polyline : outline) {
        for (std::size_t i = 1; i < polyline.size(); ++i) sum += AngleAt(p, polyline[i - 1], polyline[i]);
    }
    return sum;
}

bool WindsAround(const std::vector<Polyline>& outline, Point p) {
    // A simple closed outline gives about 2 pi in magnitude for a point inside and about 0
    // outside, so pi lies midway; fabs accepts either direction.
    return std::fabs(WindingAngle(outline, p)) > static_cast<double>(3.14159265358979f);
}

}  // namespace vk::geom
