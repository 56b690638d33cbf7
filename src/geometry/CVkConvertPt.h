// The curve converter: turns an arc into cubic Bezier points, Bezier segments into a polyline, a Bezier
// segment into circular arcs, and a Bezier segment into three-point spline pieces. Each conversion appends
// VKCURVEPOINT records to the converter's sequence; the exported functions hand that sequence to the caller
// as an array released with VkViFreePoints.
#ifndef VK_GEOMETRY_CVKCONVERTPT_H
#define VK_GEOMETRY_CVKCONVERTPT_H

#include <vk/VkTypes.h>

#include <cstddef>
#include <vector>

#include "geometry/Cubic.h"

namespace vk::geom {

// Record kinds of VKCURVEPOINT.
enum CurveKind : short { kLinePoint = 0, kArcRecord = 1, kBezierRecord = 2, kSplinePiece = 3 };

// Flattening splits a segment at most this many times in a row, so one segment gives at most 2^18 polyline
// pieces. Pieces shorter than 2 mm along a 500 m line, or a 0.042 mm tolerance on any plotter-sized curve,
// stay well within it; only inputs that cannot become flat (non-positive maximum length, negative tolerance,
// coordinates far beyond any medium) reach it.
constexpr int kMaxSplitDepth = 18;

// One conversion returns at most about this many records: once its sequence holds them, every piece still to
// be flattened is taken as one straight piece. A single flattening is bounded by kMaxSplitDepth, but the arc
// fitting flattens up to 2^18 pieces of one segment, and with only the grid to end the flattening (a maximum
// length of 0) each of them could give 2^18 records. 2^20 records are 2 km of outline in 2 mm pieces, some
// 75 MB and a few tenths of a second.
constexpr std::size_t kMaxConversionRecords = std::size_t{1} << 20;

// A sweep of more turns than this is drawn with this many turns plus its remainder: the same end angle and the
// same covered circle, without an unbounded number of pieces.
constexpr double kMaxArcTurns = 1000.0;

// The arc fitting halves a piece at most this many times before it takes the rest of the segment as one
// non-arc piece (single-precision parameters cannot resolve finer pieces anyway).
constexpr int kMaxArcHalvings = 32;

class CVkConvertPt {
public:
    CVkConvertPt() = default;
    virtual ~CVkConvertPt() = default;

    void SetTolerance(double tolerance) { tolerance_ = tolerance; }
    void SetMaxLength(double maxLength) { maxLength_ = maxLength; }
    void SetMode(int mode) { mode_ = mode; }

    // Kind-2 points of the arc's Bezier pieces (each spanning at most 60 degrees).
    void ArcToCurves(const VKARCPOINT& arc);
    // Kind-0 points: for each of the count - 1 segments its start anchor, then the ends of its flat pieces.
    void CurvesToPoints(const VKBEZIERPOINT* points, int count);
    // Kind-1 arcs and kind-0 runs fitted to the last segment, in single precision; arcs divided by scale.
    void CurvesToArc(const VKBEZIERPOINT* points, int count, double scale);
    // Kind-3 pieces through the flattened first segment; a straight segment gets its handles retracted.
    void CurvesToSpline(VKBEZIERPOINT* points, int count, double scale);

    // Whether the segment may stand as one straight piece (tolerance, maximum length and mode decide).
    bool IsFlat(const Segment& segment) const;

    // Rounds to the 0.001 grid, halves away from zero.
    static double Round3(double v);

    const std::vector<VKCURVEPOINT>& Points() const { return points_; }
    void Clear() { points_.clear(); }

    // Moves the sequence into a new array owned by the caller (null when empty) and empties the converter.
    VKCURVEPOINT* ReleaseArray(int* count);

private:
    void AppendLinePoint(Point p);
    // Appends the end anchor of every flat piece of the segment.
    void Flatten(const Segment& segment, int depth);
    // True when only equal grid cells can end the flattening (mode 0, or the other tests can never pass).
    bool OnlyGridEndsFlattening() const;

    double tolerance_ = 0.81;
    double maxLength_ = 31000.0;
    int mode_ = 1;
    std::vector<VKCURVEPOINT> points_;
};

// The number of records CVkConvertPt::ArcToCurves appends for the arc (its pieces plus one).
std::size_t ArcCurveCount(const VKARCPOINT& arc);
// Writes those records to out, which has room for ArcCurveCount(arc) of them.
void WriteArcCurves(const VKARCPOINT& arc, VKCURVEPOINT* out);
// The same for a caller that has the count from ArcCurveCount(arc) already.
void WriteArcCurves(const VKARCPOINT& arc, VKCURVEPOINT* out, std::size_t count);

// Frees an array made by CVkConvertPt::ReleaseArray.
void ReleaseCurveArray(VKCURVEPOINT* points);

}  // namespace vk::geom

#endif
