// Path components: the runs of geometry inside a path. A Bezier component holds anchors with their handles
// (plus the start-in and end-out handles kept apart from the points), an arc component circular arc records,
// a spline component spline points. Components have no children.
#ifndef VK_MODEL_CVKPATHCOMPONENT_H
#define VK_MODEL_CVKPATHCOMPONENT_H

#include "model/CVkArt.h"
#include "model/CVkPointArray.h"

#include <vk/VkTypes.h>

#include <cstdint>
#include <memory>

class CVkPathComponent : public CVkArt {
public:
    void AddChild(short, CVkArt*) override {}
    void InsertChild(short, ChildPos, CVkArt*) override {}
    CVkArt* GetEndChild(short) override { return nullptr; }
    CVkArt* GetRelativeChild(short, ChildPos) override { return nullptr; }
    void RemoveChild(ChildPos) override {}
    ChildPos FindChild(CVkArt*) override { return ChildPos{}; }

    // Number of stored elements: points, arc records or spline points.
    virtual long GetSegmentCount() const = 0;

protected:
    CVkPathComponent() = default;
    CVkPathComponent(const CVkPathComponent& source) : CVkArt(source) {}
};

// The handles and extra bytes of one Bezier point: what a point holds besides its anchor.
struct CVkBezierDetail {
    VKPOINT inHandle, outHandle;
    unsigned char extra[8];
};

// Indexes are 0-based. An index outside the stored points gives (5,6) and changes nothing, where the
// operations have a result; the operations without one ignore it.
//
// Storage: most points of a drawing are line points, whose handles lie exactly on the anchor and whose extra
// bytes are zero. While every point is one, only the anchors are stored (16 bytes a point instead of 56); the
// first point with handles of its own, or with extra bytes, adds a second array with the handles and extra
// bytes of every point, in step with the anchors. The comparison is bitwise, so every point reads back
// exactly as it was written, signed zeros and NaN payloads included.
class CVkBezier final : public CVkPathComponent {
public:
    CVkBezier() = default;
    short GetType() const override { return kVkArtBezier; }
    // From a pool of nodes of this size: a drawing holds one or more for every path.
    static void* operator new(std::size_t size) { return vk::PooledNew<CVkBezier>(size); }
    static void operator delete(void* node, std::size_t size) noexcept { vk::PooledDelete<CVkBezier>(node, size); }
    long GetSegmentCount() const override { return static_cast<long>(anchors_.size()); }
    // Every point in order, startIn, endOut and endOutSet.
    std::unique_ptr<CVkBezier> MakeCopy() const { return std::unique_ptr<CVkBezier>(new CVkBezier(*this)); }

    void AddPoint(const VKBEZIERPOINT& point);
    // Appends a line point at `anchor`: AddPoint of a point whose handles are the anchor and whose extra
    // bytes are zero, without building and comparing the whole point.
    void AddLinePoint(const VKPOINT& anchor);
    // AddLinePoint of each of `count` anchors in turn, in one step while no point has details.
    void AddLinePoints(const VKPOINT* anchors, std::size_t count);
    // Before the point at index; 0 or below: at the front; the count: appended; beyond the count: (5,6).
    unsigned long InsertPoint(long index, const VKBEZIERPOINT& point);
    // The point at index (0 or below: the first) becomes a copy of `point`; (5,6) when there is none.
    unsigned long ReplacePoint(long index, const VKBEZIERPOINT& point);
    unsigned long GetPoint(long index, VKBEZIERPOINT* point) const;
    // Copies points index .. index + count - 1; (5,6) and nothing copied unless all of them are stored.
    unsigned long GetPoints(long index, long count, VKBEZIERPOINT* points) const;
    // Copies anchors index .. index + count - 1, under the same check as GetPoints.
    unsigned long GetAnchors(long index, long count, VKPOINT* anchors) const;
    unsigned long ErasePoint(long index);  // later points move down by one

    long PrevIndex(long index) const;  // index - 1, cyclic
    long NextIndex(long index) const;  // index + 1, cyclic
    // Point index becomes the first, keeping the cyclic order; index 0 or outside 1..count-1 changes nothing.
    void RotatePoints(long index);
    void SetStartInPoint(const VKPOINT& point) { startIn_ = point; }
    // Reverses the drawing direction: order of points, each point's handles, startIn with endOut.
    void ReversePoints();
    // Makes point k the start; with closedJoin the component is a closed run whose last point is the closing
    // point, and the run is re-closed at the new start.
    void SortPoints(long k, std::int32_t closedJoin);
    // Gives spare storage back once the run is complete; the points stay as they are.
    void ShrinkToFit() noexcept;

    // The anchors in order, whatever the storage holds besides them.
    const CVkPointArray<VKPOINT>& Anchors() const { return anchors_; }
    // True once some point has handles off its anchor or extra bytes (and while the component has points).
    bool HasDetails() const { return !details_.empty(); }
    const VKPOINT& GetStartIn() const { return startIn_; }
    const VKPOINT& GetEndOut() const { return endOut_; }
    std::int32_t GetEndOutSet() const { return endOutSet_; }

private:
    CVkBezier(const CVkBezier& source) = default;

    // The point at a valid index, put together from the anchor and, when stored, its detail.
    VKBEZIERPOINT PointAt(std::size_t index) const;
    // Stores the handles and extra bytes of every point, as they are implied while none is stored.
    void AddDetails();

    CVkPointArray<VKPOINT> anchors_;
    CVkPointArray<CVkBezierDetail> details_;  // empty, or one record per anchor
    VKPOINT startIn_{0, 0};
    VKPOINT endOut_{0, 0};
    std::int32_t endOutSet_ = 0;
};

class CVkArc final : public CVkPathComponent {
public:
    CVkArc() = default;
    short GetType() const override { return kVkArtArc; }
    // From a pool of nodes of this size: a drawing holds one or more for every path.
    static void* operator new(std::size_t size) { return vk::PooledNew<CVkArc>(size); }
    static void operator delete(void* node, std::size_t size) noexcept { vk::PooledDelete<CVkArc>(node, size); }
    long GetSegmentCount() const override { return static_cast<long>(points_.size()); }
    std::unique_ptr<CVkArc> MakeCopy() const { return std::unique_ptr<CVkArc>(new CVkArc(*this)); }

    void AddArcPoint(const VKARCPOINT& arc) { points_.push_back(arc); }
    unsigned long GetArcPoint(long index, VKARCPOINT* arc) const;  // (5,6) outside the records
    // Copies records index .. index + count - 1; (5,6) and nothing copied unless all of them are stored.
    unsigned long GetArcPoints(long index, long count, VKARCPOINT* arcs) const;
    unsigned long EraseArcPoint(long index);                       // (5,6) outside the records
    void ShrinkToFit() noexcept { points_.shrink_to_fit(); }

    const CVkPointArray<VKARCPOINT, 1, 1>& Points() const { return points_; }

private:
    CVkArc(const CVkArc& source) = default;
    // An arc component usually holds a single record (lines between arcs go into Bezier components), so
    // it holds one inside itself.
    CVkPointArray<VKARCPOINT, 1, 1> points_;
};

// No operation of the document API adds spline points; a copy carries its source's points, and code of the
// library that builds splines fills Points() directly.
class CVkSpline final : public CVkPathComponent {
public:
    CVkSpline() = default;
    short GetType() const override { return kVkArtSpline; }
    // From a pool of nodes of this size: a drawing holds one or more for every path.
    static void* operator new(std::size_t size) { return vk::PooledNew<CVkSpline>(size); }
    static void operator delete(void* node, std::size_t size) noexcept { vk::PooledDelete<CVkSpline>(node, size); }
    long GetSegmentCount() const override { return static_cast<long>(points_.size()); }
    std::unique_ptr<CVkSpline> MakeCopy() const { return std::unique_ptr<CVkSpline>(new CVkSpline(*this)); }

    unsigned long GetSplinePoint(long index, VKPOINT* point) const;  // (5,6) outside the points
    void ShrinkToFit() noexcept { points_.shrink_to_fit(); }

    CVkPointArray<VKPOINT>& Points() { return points_; }
    const CVkPointArray<VKPOINT>& Points() const { return points_; }

private:
    CVkSpline(const CVkSpline& source) = default;
    CVkPointArray<VKPOINT> points_;
};

#endif
