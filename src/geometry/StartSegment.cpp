// Choosing where the cutting of a closed path starts: at its longest straight segment, or, when it has no
// straight segment, at its longest segment, never at a smooth point.
#include <vk/VkVi.h>

#include <cmath>

#include "foundation/Guard.h"
#include "geometry/PathOutline.h"
#include "geometry/PlaneMeasure.h"
#include "model/CVkDataAccess.h"

using vk::geom::AngleAt;
using vk::geom::ToPoint;

namespace {

// A point whose corner angle lies within 10 degrees of a straight pass-through is smooth; a segment whose
// handles leave the chord by at most 1 degree at both ends is straight. Both limits are the single-precision
// values the cutting data was always judged with (the 10 degrees one float step above float(10 degrees)).
const double kSmoothLimit = static_cast<double>(0.1745329350233078f);
const double kStraightLimit = static_cast<double>(0.01745329238474369f);

// Mode 5 rotates the points so that the chosen segment's end point comes first, keeping the closing point
// where it is; every other mode re-closes the outline at the chosen segment's start.
constexpr short kRotateMode = 5;

bool IsStraight(const VKBEZIERPOINT& from, const VKBEZIERPOINT& to) {
    const vk::geom::Point a = ToPoint(from.anchor), b = ToPoint(to.anchor);
    return std::fabs(AngleAt(a, ToPoint(from.outHandle), b)) <= kStraightLimit &&
           std::fabs(AngleAt(b, a, ToPoint(to.inHandle))) <= kStraightLimit;
}

}  // namespace

// The closed flag is read before the function's own context exists: a failing read is raised into the
// caller's context, and when the caller has none it is returned instead of carrying on with an unknown flag.
extern "C" unsigned long VkViOptimizeStartSegment(void* path, const VKVIFMATRIX* matrix, short mode, short* start) {
    CVkDataAccess& store = *CVkDataAccess::GetInstance();
    int closed = 0;
    const unsigned long closedCode = store.GetPathClosed(path, &closed);
    if (closedCode != 0) {
        vk::RaiseIfError(closedCode);
        return closedCode;
    }
    if (closed == 0) return 0;

    return vk::Guarded([&] {
        void* component = vk::geom::FirstComponent(path);
        long count = 0;
        vk::RaiseIfError(store.GetPathSegmentCount(component, &count));

        long bestIndex = 0;
        double bestLength = 0.0;
        bool foundStraight = false;
        for (long i = 0; i < count; ++i) {
            VKBEZIERPOINT cur{}, next{}, prev{};
            vk::RaiseIfError(store.GetBezierPoint(component, i, &cur));
            const long nextIndex = store.GetNextPointIndex(component, i);
            const long prevIndex = store.GetPrevPointIndex(component, i);
            vk::RaiseIfError(store.GetBezierPoint(component, nextIndex, &next));
            vk::RaiseIfError(store.GetBezierPoint(component, prevIndex, &prev));
            for (VKBEZIERPOINT* p : {&cur, &next, &prev}) vk::geom::MapPoint(*matrix, *p);

            if (std::fabs(VkViCalcAngleOfBezier(&cur, &prev, &next) - vk::geom::kPi) < kSmoothLimit) continue;

            const bool straight = IsStraight(cur, next);
            const double length = vk::geom::Distance(ToPoint(cur.anchor), ToPoint(next.anchor));
            // The first straight segment wins at once, whatever its length; from then on only longer straight
            // segments replace it. Until then the longest segment is kept.
            const bool take = foundStraight ? (straight && length > bestLength) : (straight || length > bestLength);
            if (take) {
                bestIndex = mode == kRotateMode ? nextIndex : i;
                bestLength = length;
                foundStraight = foundStraight || straight;
            }
        }

        if (mode == kRotateMode) {
            vk::RaiseIfError(store.RotateBezierPoint(component, bestIndex));
            *start = static_cast<short>(bestIndex);
        } else {
            vk::RaiseIfError(store.SortBezierPoint(component, bestIndex, closed));
            *start = 0;
        }
        vk::RaiseIfError(store.SetPathStartSegment(component, 0));
    });
}
