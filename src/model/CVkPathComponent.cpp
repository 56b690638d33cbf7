// Point storage of the path components and the reordering of Bezier points (rotate, reverse, sort).
#include "model/CVkPathComponent.h"

#include "model/VkCodes.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr unsigned long kIndexOutside = VkCode(5, 6);

// True when `index` names one of `count` stored elements.
bool Inside(long index, std::size_t count) {
    return index >= 0 && static_cast<unsigned long>(index) < count;
}

}  // namespace

// --- CVkBezier

unsigned long CVkBezier::InsertPoint(long index, const VKBEZIERPOINT& point) {
    if (index <= 0) {
        points_.insert(points_.begin(), point);
        return 0;
    }
    if (static_cast<unsigned long>(index) > points_.size()) return kIndexOutside;
    points_.insert(points_.begin() + index, point);
    return 0;
}

unsigned long CVkBezier::ReplacePoint(long index, const VKBEZIERPOINT& point) {
    if (index < 0) index = 0;
    if (!Inside(index, points_.size())) return kIndexOutside;
    points_[static_cast<std::size_t>(index)] = point;
    return 0;
}

unsigned long CVkBezier::GetPoint(long index, VKBEZIERPOINT* point) const {
    if (!Inside(index, points_.size())) return kIndexOutside;
    *point = points_[static_cast<std::size_t>(index)];
    return 0;
}

unsigned long CVkBezier::ErasePoint(long index) {
    if (!Inside(index, points_.size())) return kIndexOutside;
    points_.erase(points_.begin() + index);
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
    if (index <= 0 || !Inside(index, points_.size())) return;
    std::rotate(points_.begin(), points_.begin() + index, points_.end());
}

void CVkBezier::ReversePoints() {
    if (points_.size() < 2) return;
    if (endOutSet_ == 0) {
        endOut_ = points_.front().outHandle;
        endOutSet_ = 1;
    }
    std::swap(startIn_, endOut_);
    std::reverse(points_.begin(), points_.end());
    for (VKBEZIERPOINT& point : points_) std::swap(point.inHandle, point.outHandle);
}

void CVkBezier::SortPoints(long k, std::int32_t closedJoin) {
    if (k == 0) return;
    if (closedJoin != 0) {
        // A closed run needs its first point and its closing point; anything shorter is left as it is.
        if (points_.size() < 2) return;
        // Give the first point back its true in-handle and drop the closing point.
        VKBEZIERPOINT& first = points_.front();
        first.inHandle = startIn_;
        points_.pop_back();
    }
    if (static_cast<unsigned long>(k) != points_.size()) RotatePoints(k);
    if (closedJoin != 0) {
        // Re-close at the new start: its in-handle moves to startIn and to the new closing point, and both
        // ends retract the handle that lies outside the run onto their anchor.
        VKBEZIERPOINT& first = points_.front();
        startIn_ = first.inHandle;
        VKBEZIERPOINT closing = first;
        closing.outHandle = first.anchor;
        first.inHandle = first.anchor;
        points_.push_back(closing);
    }
}

// --- CVkArc

unsigned long CVkArc::GetArcPoint(long index, VKARCPOINT* arc) const {
    if (!Inside(index, points_.size())) return kIndexOutside;
    *arc = points_[static_cast<std::size_t>(index)];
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
