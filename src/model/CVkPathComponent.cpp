// Point storage of the path components and the reordering of Bezier points (rotate, reverse, sort).
#include "model/CVkPathComponent.h"

#include "model/VkCodes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr unsigned long kIndexOutside = VkCode(5, 6);

// True when `index` names one of `count` stored elements.
bool Inside(long index, std::size_t count) {
    return index >= 0 && static_cast<unsigned long>(index) < count;
}

// True when the run of `run` elements from `index` lies within `count` stored elements.
bool RunInside(long index, long run, std::size_t count) {
    return index >= 0 && run >= 0 && static_cast<unsigned long>(index) <= count &&
           static_cast<unsigned long>(run) <= count - static_cast<unsigned long>(index);
}

}  // namespace

// --- CVkBezier

namespace {

// A line point: both handles exactly on the anchor and no extra bytes. Compared bit by bit, so that a point
// stored without its handles reads back identical.
bool IsLinePoint(const VKBEZIERPOINT& point) {
    static const unsigned char kNoExtra[sizeof point.extra] = {};
    return std::memcmp(&point.inHandle, &point.anchor, sizeof(VKPOINT)) == 0 &&
           std::memcmp(&point.outHandle, &point.anchor, sizeof(VKPOINT)) == 0 &&
           std::memcmp(point.extra, kNoExtra, sizeof kNoExtra) == 0;
}

CVkBezierDetail DetailOf(const VKBEZIERPOINT& point) {
    CVkBezierDetail detail;
    detail.inHandle = point.inHandle;
    detail.outHandle = point.outHandle;
    std::memcpy(detail.extra, point.extra, sizeof detail.extra);
    return detail;
}

}  // namespace

VKBEZIERPOINT CVkBezier::PointAt(std::size_t index) const {
    VKBEZIERPOINT point;
    point.anchor = anchors_[index];
    if (details_.empty()) {
        point.inHandle = point.anchor;
        point.outHandle = point.anchor;
        std::memset(point.extra, 0, sizeof point.extra);
    } else {
        const CVkBezierDetail& detail = details_[index];
        point.inHandle = detail.inHandle;
        point.outHandle = detail.outHandle;
        std::memcpy(point.extra, detail.extra, sizeof point.extra);
    }
    return point;
}

void CVkBezier::AddDetails() {
    if (!details_.empty() || anchors_.empty()) return;
    // Room for one more, as the callers go on to add a point; nothing changes when the allocation fails.
    details_.reserve(anchors_.size() + 1);
    for (const VKPOINT& anchor : anchors_) {
        CVkBezierDetail detail;
        detail.inHandle = anchor;
        detail.outHandle = anchor;
        std::memset(detail.extra, 0, sizeof detail.extra);
        details_.push_back(detail);
    }
}

void CVkBezier::AddPoint(const VKBEZIERPOINT& point) {
    if (details_.empty() && IsLinePoint(point)) {
        anchors_.push_back(point.anchor);
        return;
    }
    AddDetails();
    // Both arrays have room before either changes, so a failed allocation leaves them in step.
    details_.reserve(anchors_.size() + 1);
    anchors_.push_back(point.anchor);
    details_.push_back(DetailOf(point));
}

void CVkBezier::AddLinePoint(const VKPOINT& anchor) {
    if (details_.empty()) {
        anchors_.push_back(anchor);
        return;
    }
    CVkBezierDetail detail;
    detail.inHandle = anchor;
    detail.outHandle = anchor;
    std::memset(detail.extra, 0, sizeof detail.extra);
    details_.reserve(anchors_.size() + 1);
    anchors_.push_back(anchor);
    details_.push_back(detail);
}

void CVkBezier::AddLinePoints(const VKPOINT* anchors, std::size_t count) {
    if (details_.empty()) {
        anchors_.append(anchors, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) AddLinePoint(anchors[i]);
}

unsigned long CVkBezier::InsertPoint(long index, const VKBEZIERPOINT& point) {
    if (index > 0 && static_cast<unsigned long>(index) > anchors_.size()) return kIndexOutside;
    const std::size_t at = index <= 0 ? 0 : static_cast<std::size_t>(index);
    if (details_.empty() && IsLinePoint(point)) {
        anchors_.insert(anchors_.begin() + at, point.anchor);
        return 0;
    }
    AddDetails();
    details_.reserve(anchors_.size() + 1);
    anchors_.insert(anchors_.begin() + at, point.anchor);
    details_.insert(details_.begin() + at, DetailOf(point));
    return 0;
}

unsigned long CVkBezier::ReplacePoint(long index, const VKBEZIERPOINT& point) {
    if (index < 0) index = 0;
    if (!Inside(index, anchors_.size())) return kIndexOutside;
    const std::size_t at = static_cast<std::size_t>(index);
    if (details_.empty() && IsLinePoint(point)) {
        anchors_[at] = point.anchor;
        return 0;
    }
    AddDetails();
    anchors_[at] = point.anchor;
    details_[at] = DetailOf(point);
    return 0;
}

unsigned long CVkBezier::GetPoint(long index, VKBEZIERPOINT* point) const {
    if (!Inside(index, anchors_.size())) return kIndexOutside;
    *point = PointAt(static_cast<std::size_t>(index));
    return 0;
}

unsigned long CVkBezier::GetPoints(long index, long count, VKBEZIERPOINT* points) const {
    if (!RunInside(index, count, anchors_.size())) return kIndexOutside;
    const std::size_t first = static_cast<std::size_t>(index);
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) points[i] = PointAt(first + i);
    return 0;
}

unsigned long CVkBezier::GetAnchors(long index, long count, VKPOINT* anchors) const {
    if (!RunInside(index, count, anchors_.size())) return kIndexOutside;
    if (count > 0) std::memcpy(anchors, anchors_.data() + index, static_cast<std::size_t>(count) * sizeof(VKPOINT));
    return 0;
}

unsigned long CVkBezier::ErasePoint(long index) {
    if (!Inside(index, anchors_.size())) return kIndexOutside;
    anchors_.erase(anchors_.begin() + index);
    // Erasing the last point leaves both arrays empty: the component is back to anchors only.
    if (!details_.empty()) details_.erase(details_.begin() + index);
    return 0;
}

long CVkBezier::PrevIndex(long index) const {
    const long count = GetSegmentCount();
    // index - 1 is computed only where it cannot overflow.
    if (index <= 0) return count - 1;
    return index - 1;
}

long CVkBezier::NextIndex(long index) const {
    const long count = GetSegmentCount();
    if (index == count - 1) return 0;
    // An index outside the points still answers index + 1, except where that would overflow.
    if (index == std::numeric_limits<long>::max()) return 0;
    return index + 1;
}

void CVkBezier::RotatePoints(long index) {
    if (index <= 0 || !Inside(index, anchors_.size())) return;
    std::rotate(anchors_.begin(), anchors_.begin() + index, anchors_.end());
    if (!details_.empty()) std::rotate(details_.begin(), details_.begin() + index, details_.end());
}

void CVkBezier::ReversePoints() {
    if (anchors_.size() < 2) return;
    if (endOutSet_ == 0) {
        endOut_ = PointAt(0).outHandle;
        endOutSet_ = 1;
    }
    std::swap(startIn_, endOut_);
    std::reverse(anchors_.begin(), anchors_.end());
    // Line points have both handles on the anchor: exchanging them changes nothing.
    if (details_.empty()) return;
    std::reverse(details_.begin(), details_.end());
    for (CVkBezierDetail& detail : details_) std::swap(detail.inHandle, detail.outHandle);
}

void CVkBezier::SortPoints(long k, std::int32_t closedJoin) {
    if (k == 0) return;
    if (closedJoin != 0) {
        // A closed run needs its first point and its closing point; anything shorter is left as it is.
        if (anchors_.size() < 2) return;
        // The run is rebuilt with startIn as a handle: the handles are stored first, so that nothing below
        // allocates and a failure changes nothing.
        AddDetails();
        // Give the first point back its true in-handle and drop the closing point.
        details_.front().inHandle = startIn_;
        anchors_.pop_back();
        details_.pop_back();
    }
    if (static_cast<unsigned long>(k) != anchors_.size()) RotatePoints(k);
    if (closedJoin != 0) {
        // Re-close at the new start: its in-handle moves to startIn and to the new closing point, and both
        // ends retract the handle that lies outside the run onto their anchor. The closing point takes the
        // place the dropped one had.
        const VKPOINT anchor = anchors_.front();
        CVkBezierDetail& first = details_.front();
        startIn_ = first.inHandle;
        CVkBezierDetail closing = first;
        closing.outHandle = anchor;
        first.inHandle = anchor;
        anchors_.push_back(anchor);
        details_.push_back(closing);
    }
}

void CVkBezier::ShrinkToFit() noexcept {
    anchors_.shrink_to_fit();
    details_.shrink_to_fit();
}

// --- CVkArc

unsigned long CVkArc::GetArcPoint(long index, VKARCPOINT* arc) const {
    if (!Inside(index, points_.size())) return kIndexOutside;
    *arc = points_[static_cast<std::size_t>(index)];
    return 0;
}

unsigned long CVkArc::GetArcPoints(long index, long count, VKARCPOINT* arcs) const {
    if (!RunInside(index, count, points_.size())) return kIndexOutside;
    if (count > 0) std::memcpy(arcs, points_.data() + index, static_cast<std::size_t>(count) * sizeof(VKARCPOINT));
    return 0;
}

unsigned long CVkArc::EraseArcPoint(long index) {
    if (!Inside(index, points_.size())) return kIndexOutside;
    points_.erase(points_.begin() + index);
    return 0;
}

// --- CVkSpline

unsigned long CVkSpline::GetSplinePoint(long index, VKPOINT* point) const {
    if (!Inside(index, points_.size())) return kIndexOutside;
    *point = points_[static_cast<std::size_t>(index)];
    return 0;
}
