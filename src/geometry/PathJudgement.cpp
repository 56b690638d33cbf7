// Orientation and containment of closed paths: the turning sense of an outline, whether a point or a whole
// path lies inside another, and the classification of a set of nested paths into outer contours and holes.
#include <vk/VkVi.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/Guard.h"
#include "geometry/PathOutline.h"
#include "model/CVkDataAccess.h"

using vk::geom::OutlineWalker;
using vk::geom::Polyline;

namespace {

enum Orientation : int { kNeither = 0, kClockwise = 1, kCounterClockwise = 2 };

// The container's outline, read once for all the points tested against it. A container that cannot be read
// holds no point, as a failing point test reports.
//
// A point beyond the outline's extent cannot be wound around: its angle sum is 0 up to rounding, far below
// the half turn that decides, so such points are answered without the walk. That keeps the test of many
// paths against each other (most of them side by side) linear in practice. NaN coordinates fail every
// comparison and still take the full walk, whose answer for them the shortcut must not change.
struct Container {
    std::vector<Polyline> outline;
    bool readable = false;
    double minX = 0.0, maxX = -1.0, minY = 0.0, maxY = -1.0;  // empty until a finite point is seen

    explicit Container(void* path) {
        readable = vk::Guarded([&] {
                       VKVIFMATRIX matrix{};
                       outline = vk::geom::PathWalker(path, matrix).Read();
                   }) == 0;
        bool first = true;
        for (const Polyline& polyline : outline) {
            for (const vk::geom::Point& q : polyline) {
                if (std::isnan(q.x) || std::isnan(q.y)) continue;
                if (first) {
                    minX = maxX = q.x;
                    minY = maxY = q.y;
                    first = false;
                    continue;
                }
                minX = std::fmin(minX, q.x);
                maxX = std::fmax(maxX, q.x);
                minY = std::fmin(minY, q.y);
                maxY = std::fmax(maxY, q.y);
            }
        }
        // Without a finite point (or with a NaN in the outline, which makes every angle sum NaN) keep the walk.
        if (first || HasNaN()) minX = -INFINITY, maxX = INFINITY, minY = -INFINITY, maxY = INFINITY;
    }
    bool Holds(vk::geom::Point p) const {
        if (!readable) return false;
        if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) return false;
        return vk::geom::WindsAround(outline, p);
    }

private:
    bool HasNaN() const {
        for (const Polyline& polyline : outline) {
            for (const vk::geom::Point& q : polyline) {
                if (std::isnan(q.x) || std::isnan(q.y)) return true;
            }
        }
        return false;
    }
};

// Whether every flattened point of the tested path (all but the last of each segment's polyline) lies inside
// the container, judged point by point in walking order up to the first point outside. A tested path that
// cannot be read, or that has no point to test, is not inside.
bool PathInside(void* tested, const Container& container) {
    int inside = 0;
    vk::Guarded([&] {
        VKVIFMATRIX matrix{};
        const OutlineWalker walker = vk::geom::PathWalker(tested, matrix);
        bool outside = false;
        walker.ForEachSegment([&](const Polyline& polyline) {
            for (std::size_t i = 0; !outside && i + 1 < polyline.size(); ++i) {
                inside = container.Holds(polyline[i]) ? 1 : 0;
                outside = inside == 0;
            }
        });
        if (outside) inside = 0;
    });
    return inside != 0;
}

// The signed area that orders the entries: the path's first component walked from the start segment stored
// with the path itself, mapped through the path's matrix.
double EntryArea(void* path) {
    CVkDataAccess& store = *CVkDataAccess::GetInstance();
    void* component = vk::geom::FirstComponent(path);
    short start = 0;
    vk::RaiseIfError(store.GetPathStartSegment(path, &start));
    VKVIFMATRIX matrix{};
    vk::RaiseIfError(store.GetArtMatrix(path, &matrix));
    return vk::geom::ShoelaceSum(OutlineWalker(component, start, &matrix).Read());
}

int Flipped(int flag) { return flag == 0 ? 1 : 0; }

}  // namespace

// The sign of the outline's shoelace sum, read without the path's matrix. Any failure (a handle that is not a
// Bezier component, for instance) gives "neither".
extern "C" int VkViJudgePathClockwise(void* component) {
    int orientation = kNeither;
    vk::Guarded([&] {
        short start = 0;
        vk::RaiseIfError(CVkDataAccess::GetInstance()->GetPathStartSegment(component, &start));
        const double sum = vk::geom::ShoelaceSum(OutlineWalker(component, start, nullptr).Read());
        orientation = sum > 0.0 ? kClockwise : (sum < 0.0 ? kCounterClockwise : kNeither);
    });
    return orientation;
}

// The winding test: the outline turns once around a point inside it (a sum of angles of +-2 pi) and not at
// all around a point outside (a sum near 0); half a turn separates the two.
extern "C" unsigned long VkViJudgeInsidePoint(void* path, const VKPOINT* point, int* inside) {
    *inside = 0;
    const Container container(path);
    *inside = container.Holds(vk::geom::ToPoint(*point)) ? 1 : 0;
    return 0;
}

extern "C" unsigned long VkViJudgeInsidePath(void* tested, void* container, int* inside) {
    *inside = 0;
    *inside = PathInside(tested, Container(container)) ? 1 : 0;
    return 0;
}

// Sorts the entries by falling absolute area (bubble sort, so equal areas keep their order), then gives every
// path that lies inside an earlier one with the same flag the other flag. Starting from all flags 0, a path
// nested d deep ends with the parity of d: outer contours 0, holes 1, islands in holes 0 again. Areas are
// computed once per entry, on its first comparison, and travel with it through the sort.
extern "C" unsigned long VkViJudgeInsideOutsidePath(std::vector<VKPATHENTRY>* entries, int invert) {
    return vk::Guarded([&] {
        std::vector<VKPATHENTRY>& list = *entries;
        const std::size_t count = list.size();
        std::vector<std::optional<double>> areas(count);
        auto absArea = [&](std::size_t i) {
            if (!areas[i]) areas[i] = EntryArea(list[i].path);
            return std::fabs(*areas[i]);
        };
        for (std::size_t i = 0; i + 1 < count; ++i) {
            for (std::size_t b = count - 1; b > i; --b) {
                if (absArea(b) > absArea(b - 1)) {
                    std::swap(list[b], list[b - 1]);
                    std::swap(areas[b], areas[b - 1]);
                }
            }
        }
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const Container outer(list[i].path);
            for (std::size_t j = i + 1; j < count; ++j) {
                if (list[j].inside == list[i].inside && PathInside(list[j].path, outer)) {
                    list[j].inside = Flipped(list[j].inside);
                }
            }
        }
        if (invert != 0) {
            for (VKPATHENTRY& entry : list) entry.inside = Flipped(entry.inside);
        }
    });
}
