// The drawing the SVG writer works from: paths as anchors with their direction points, in host coordinates
// (points, y growing upwards), in painting order (the bottom of the stacking order first), with the stroke
// and fill of each path, the name of the layer that holds them, and the named groups (pen layers, for one)
// they belong to. A drawing hands out one path at a time, so that a drawing of millions of anchors is never
// copied whole and its paths can be formatted side by side.
#ifndef PLOTIMPORT_DRAWING_H
#define PLOTIMPORT_DRAWING_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace plotimport {

struct Point {
    double x, y;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// One anchor; the curve into it leaves the previous anchor through that one's `out` and arrives through `in`.
struct Anchor {
    Point p, in, out;
};

struct Rgb {
    double r, g, b;  // 0 .. 1
};

struct Paint {
    bool on = false;
    Rgb colour{0, 0, 0};
};

struct DrawnPath {
    std::vector<Anchor> anchors;
    bool closed = false;
    Paint fill, stroke;
    double strokeWidth = 1;
    int cap = 0, join = 0;  // 0 butt/miter, 1 round, 2 square/bevel
    double miterLimit = 4;
    std::vector<double> dashes;
    double dashOffset = 0;
    bool evenOdd = false;
};

// A path's points where a drawing keeps them in single precision: x, y of each anchor, and in x, in y, out x,
// out y of each anchor's direction points (null while every direction point lies on its anchor).
struct SinglePrecisionPoints {
    const float* anchors = nullptr;
    const float* handles = nullptr;
    std::size_t count = 0;
};

class Drawing {
public:
    virtual ~Drawing() = default;
    virtual std::size_t PathCount() const = 0;
    // The number of anchors of path i, without filling it (to share out the work).
    virtual std::size_t AnchorCount(std::size_t i) const = 0;
    // Fills `out` with path i, reusing its storage. Safe to call from several threads at once.
    virtual void FillPath(std::size_t i, DrawnPath& out) const = 0;
    // Path i's points read in place, for a drawing that keeps them in single precision (anchors null for one
    // that does not); the same points FillPath gives, widened. With them, FillStyle gives the rest of the
    // path: everything FillPath fills but the anchors. Both safe to call from several threads at once.
    virtual SinglePrecisionPoints StoredPoints(std::size_t i) const {
        (void)i;
        return {};
    }
    virtual void FillStyle(std::size_t i, DrawnPath& out) const { FillPath(i, out); }

    // The name of the layer that holds the art; empty when it has none.
    virtual std::string LayerName() const { return std::string(); }
    // Named groups 1 .. GroupCount() and the group of path i (0 for none); the paths of a group normally
    // follow each other in painting order. Safe to call from several threads at once.
    virtual std::size_t GroupCount() const { return 0; }
    virtual std::string GroupName(std::size_t group) const {
        (void)group;
        return std::string();
    }
    virtual std::size_t GroupOf(std::size_t i) const {
        (void)i;
        return 0;
    }
};

// A drawing that owns its paths.
class PathList : public Drawing {
public:
    std::vector<DrawnPath> paths;
    std::string layerName;
    std::vector<std::string> groupNames;  // group g is groupNames[g - 1]
    std::vector<std::size_t> groupOf;     // per path; empty for none
    std::size_t PathCount() const override { return paths.size(); }
    std::size_t AnchorCount(std::size_t i) const override { return paths[i].anchors.size(); }
    void FillPath(std::size_t i, DrawnPath& out) const override { out = paths[i]; }
    std::string LayerName() const override { return layerName; }
    std::size_t GroupCount() const override { return groupNames.size(); }
    std::string GroupName(std::size_t group) const override { return groupNames[group - 1]; }
    std::size_t GroupOf(std::size_t i) const override { return i < groupOf.size() ? groupOf[i] : 0; }
};

}  // namespace plotimport

#endif
