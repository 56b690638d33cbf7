// Orientation, containment, inside/outside classification, start-segment choice and joint segments on paths
// of a document built through the document API.
#include <gtest/gtest.h>
#include <vk/Vk.h>

#include <cmath>
#include <vector>

#include "foundation/Guard.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kQuarterHandle = 4.0 / 3.0 * std::tan(kPi / 8);  // cubic quarter circle of radius 1

VKBEZIERPOINT Corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, {}}; }
VKBEZIERPOINT Smooth(VKPOINT anchor, VKPOINT in, VKPOINT out) { return {anchor, in, out, {}}; }

// Corners of an axis-parallel square, stored closed: the last point repeats the first anchor.
std::vector<VKBEZIERPOINT> Square(double x, double y, double size, bool clockwise) {
    std::vector<VKBEZIERPOINT> points = {Corner(x, y)};
    if (clockwise) {  // up the left side first (y grows upwards)
        points.insert(points.end(), {Corner(x, y + size), Corner(x + size, y + size), Corner(x + size, y)});
    } else {
        points.insert(points.end(), {Corner(x + size, y), Corner(x + size, y + size), Corner(x, y + size)});
    }
    points.push_back(Corner(x, y));
    return points;
}

// A counter-clockwise circle of four cubic quarters, stored closed.
std::vector<VKBEZIERPOINT> Circle(double cx, double cy, double r) {
    const double k = kQuarterHandle * r;
    return {Smooth({cx + r, cy}, {cx + r, cy}, {cx + r, cy + k}), Smooth({cx, cy + r}, {cx + k, cy + r}, {cx - k, cy + r}),
            Smooth({cx - r, cy}, {cx - r, cy + k}, {cx - r, cy - k}), Smooth({cx, cy - r}, {cx - k, cy - r}, {cx + k, cy - r}),
            Smooth({cx + r, cy}, {cx + r, cy - k}, {cx + r, cy})};
}

class GeometryDocument : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(VkGiDeleteAllDocuments(), 0UL);
        short index = -1;
        ASSERT_EQ(VkGiCreateDocument(0, &index), 0UL);
        ASSERT_EQ(VkGiCreateLayer(1, nullptr, &layer_), 0UL);
    }
    void TearDown() override { VkGiDeleteAllDocuments(); }

    // A closed (or open) path in the layer with one Bezier component holding the points.
    void* Path(const std::vector<VKBEZIERPOINT>& points, bool closed = true, void** component = nullptr) {
        void* path = nullptr;
        void* bezier = nullptr;
        EXPECT_EQ(VkGiCreateArt(4, 3, nullptr, &path), 0UL);
        EXPECT_EQ(VkGiCreateArt(2, 5, path, &bezier), 0UL);
        for (VKBEZIERPOINT p : points) EXPECT_EQ(VkGiSetBezierPoint(bezier, &p), 0UL);
        EXPECT_EQ(VkGiSetPathClosed(path, closed ? 1 : 0), 0UL);
        if (component != nullptr) *component = bezier;
        return path;
    }

    static void* ComponentOf(void* path) {
        void* component = nullptr;
        EXPECT_EQ(VkGiGetArtFirstChild(path, &component), 0UL);
        return component;
    }

    static std::vector<VKBEZIERPOINT> PointsOf(void* component) {
        long count = 0;
        EXPECT_EQ(VkGiGetPathSegmentCount(component, &count), 0UL);
        std::vector<VKBEZIERPOINT> points(static_cast<std::size_t>(count));
        for (long i = 0; i < count; ++i) EXPECT_EQ(VkGiGetBezierPoint(component, i, &points[static_cast<std::size_t>(i)]), 0UL);
        return points;
    }

    static int InsidePoint(void* path, VKPOINT p) {
        int inside = -1;
        EXPECT_EQ(VkViJudgeInsidePoint(path, &p, &inside), 0UL);
        return inside;
    }

    void* layer_ = nullptr;
};

TEST_F(GeometryDocument, OrientationFollowsTheShoelaceSign) {
    void* arc = nullptr;
    void* arcPath = nullptr;
    ASSERT_EQ(VkGiCreateArt(4, 3, nullptr, &arcPath), 0UL);
    ASSERT_EQ(VkGiCreateArt(5, 5, arcPath, &arc), 0UL);
    const struct {
        const char* name;
        void* component;
        int orientation;
    } cases[] = {
        {"clockwise square", ComponentOf(Path(Square(0, 0, 10, true))), 1},
        {"counter-clockwise square", ComponentOf(Path(Square(0, 0, 10, false))), 2},
        {"counter-clockwise circle", ComponentOf(Path(Circle(5, 5, 3))), 2},
        {"there and back encloses nothing", ComponentOf(Path({Corner(0, 0), Corner(10, 5), Corner(0, 0)})), 0},
        {"no points", ComponentOf(Path({})), 0},
        {"an arc component", arc, 0},
        {"a path is not a component", Path(Square(0, 0, 10, true)), 0},
        {"null", nullptr, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(VkViJudgePathClockwise(c.component), c.orientation) << c.name;
}

TEST_F(GeometryDocument, OrientationIgnoresStartSegmentAndMatrix) {
    void* component = nullptr;
    void* path = Path(Square(0, 0, 10, true), true, &component);
    const VKVIFMATRIX mirror{-1, 0, 0, 1, 0, 0};
    ASSERT_EQ(VkGiSetArtMatrix(path, &mirror), 0UL);
    for (short start : {0, 2, 4, 7, -1}) {  // taken modulo the five points
        ASSERT_EQ(VkGiSetPathStartSegment(component, start), 0UL);
        EXPECT_EQ(VkViJudgePathClockwise(component), 1) << start;
    }
}

TEST_F(GeometryDocument, PointInsideByWinding) {
    void* square = Path(Square(0, 0, 10, true));
    void* circle = Path(Circle(50, 50, 20));
    void* moved = Path(Square(0, 0, 10, false));
    const VKVIFMATRIX translate{1, 0, 0, 1, 100, 0};
    ASSERT_EQ(VkGiSetArtMatrix(moved, &translate), 0UL);
    void* empty = nullptr;
    ASSERT_EQ(VkGiCreateArt(4, 3, nullptr, &empty), 0UL);
    const struct {
        const char* name;
        void* path;
        VKPOINT point;
        int inside;
    } cases[] = {
        {"square centre", square, {5, 5}, 1},
        {"near a corner", square, {9.9, 0.1}, 1},
        {"right of the square", square, {15, 5}, 0},
        {"left of the square", square, {-0.5, 5}, 0},
        {"circle centre", circle, {50, 50}, 1},
        {"outside the circle near its box corner", circle, {35, 35}, 0},
        {"moved by the path's matrix", moved, {105, 5}, 1},
        {"where it was before moving", moved, {5, 5}, 0},
        {"path without components", empty, {0, 0}, 0},
        {"null path", nullptr, {0, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(InsidePoint(c.path, c.point), c.inside) << c.name;
}

TEST_F(GeometryDocument, PathInsidePath) {
    void* big = Path(Square(0, 0, 10, true));
    void* small = Path(Square(2, 2, 2, false));
    void* overlapping = Path(Square(8, 8, 4, true));
    void* empty = nullptr;
    ASSERT_EQ(VkGiCreateArt(4, 3, nullptr, &empty), 0UL);
    const struct {
        const char* name;
        void* tested;
        void* container;
        int inside;
    } cases[] = {
        {"small in big", small, big, 1},
        {"big in small", big, small, 0},
        {"over the edge", overlapping, big, 0},
        {"container without components", small, empty, 0},
        {"tested without components", empty, big, 0},
    };
    for (const auto& c : cases) {
        int inside = -1;
        EXPECT_EQ(VkViJudgeInsidePath(c.tested, c.container, &inside), 0UL);
        EXPECT_EQ(inside, c.inside) << c.name;
    }
}

TEST_F(GeometryDocument, NestedOutlinesAlternateByDepth) {
    void* outer = Path(Square(0, 0, 100, true));
    void* middle = Path(Square(10, 10, 80, false));
    void* inner = Path(Circle(50, 50, 10));
    void* islandA = Path(Square(20, 20, 5, true));  // inside the middle square, beside the circle
    const struct {
        const char* name;
        std::vector<void*> given;
        int invert;
        std::vector<void*> sorted;
        std::vector<int> flags;
    } cases[] = {
        {"three nested", {inner, outer, middle}, 0, {outer, middle, inner}, {0, 1, 0}},
        {"three nested, inverted", {middle, inner, outer}, 1, {outer, middle, inner}, {1, 0, 1}},
        {"two islands in the hole", {islandA, inner, middle, outer}, 0, {outer, middle, inner, islandA}, {0, 1, 0, 0}},
        {"one path", {inner}, 0, {inner}, {0}},
        {"none", {}, 1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<VKPATHENTRY> entries;
        for (void* p : c.given) entries.push_back({p, 0});
        ASSERT_EQ(VkViJudgeInsideOutsidePath(&entries, c.invert), 0UL);
        ASSERT_EQ(entries.size(), c.sorted.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].path, c.sorted[i]) << i;
            EXPECT_EQ(entries[i].inside, c.flags[i]) << i;
        }
    }
}

TEST_F(GeometryDocument, InsideOutsideSeesThePathsThroughTheirMatrices) {
    void* outer = Path(Square(0, 0, 100, true));
    void* tiny = Path(Square(-1, -1, 5, true));  // scaled by 30: from (-30, -30) to (120, 120), around outer
    const VKVIFMATRIX scale{30, 0, 0, 30, 0, 0};
    ASSERT_EQ(VkGiSetArtMatrix(tiny, &scale), 0UL);
    std::vector<VKPATHENTRY> entries = {{outer, 0}, {tiny, 0}};
    ASSERT_EQ(VkViJudgeInsideOutsidePath(&entries, 0), 0UL);
    EXPECT_EQ(entries[0].path, tiny);
    EXPECT_EQ(entries[0].inside, 0);
    EXPECT_EQ(entries[1].inside, 1);
}

TEST_F(GeometryDocument, InsideOutsideReportsAPathItCannotRead) {
    void* empty = nullptr;
    ASSERT_EQ(VkGiCreateArt(4, 3, nullptr, &empty), 0UL);
    std::vector<VKPATHENTRY> entries = {{Path(Square(0, 0, 10, true)), 0}, {empty, 0}};
    EXPECT_EQ(VkViJudgeInsideOutsidePath(&entries, 0), gMakeErrCode(5, 8));  // a path without components
    EXPECT_EQ(entries.size(), 2u);
    EXPECT_EQ(g_ExceptionContext, nullptr);
}

// P0 (0, 0) -> P1 (100, 0) curved and long, P1 -> P2 (100, 5) straight and short, P2 -> P0 curved, closed.
std::vector<VKBEZIERPOINT> CurvedTriangle() {
    return {Smooth({0, 0}, {0, 0}, {30, -30}), Smooth({100, 0}, {70, -30}, {100, 0}),
            Smooth({100, 5}, {100, 5}, {70, 40}), Smooth({0, 0}, {30, 40}, {0, 0})};
}

// The same with P1 -> P2 bent too (P1's out-handle 16.7 degrees off the chord): no side is straight.
std::vector<VKBEZIERPOINT> BentTriangle() {
    std::vector<VKBEZIERPOINT> points = CurvedTriangle();
    points[1].outHandle = {105, 1.5};
    return points;
}

TEST_F(GeometryDocument, StartMovesToTheStraightSegmentEvenWhenShort) {
    const VKVIFMATRIX identity{1, 0, 0, 1, 0, 0};
    const struct {
        const char* name;
        std::vector<VKBEZIERPOINT> points;
        short mode;
        short start;
        std::vector<VKPOINT> anchors;
    } cases[] = {
        // re-closed at the straight segment's start: P1, P2, P0, P1 again
        {"sorted", CurvedTriangle(), 0, 0, {{100, 0}, {100, 5}, {0, 0}, {100, 0}}},
        // rotated to the straight segment's end point, the closing point travelling along: P2, P0', P0, P1
        {"rotated", CurvedTriangle(), 5, 2, {{100, 5}, {0, 0}, {0, 0}, {100, 0}}},
        // The empty segment from the closing point P0' back to P0 has all its angles 0, so it is straight, and
        // it wins over the longest curved side P2 -> P0' (100.1 mm): the outline keeps its start.
        {"only curves, sorted", BentTriangle(), 0, 0, {{0, 0}, {100, 0}, {100, 5}, {0, 0}}},
        {"only curves, rotated", BentTriangle(), 5, 0, {{0, 0}, {100, 0}, {100, 5}, {0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* component = nullptr;
        void* path = Path(c.points, true, &component);
        ASSERT_EQ(VkGiSetPathStartSegment(component, 3), 0UL);
        short start = -1;
        ASSERT_EQ(VkViOptimizeStartSegment(path, &identity, c.mode, &start), 0UL);
        EXPECT_EQ(start, c.start);
        const std::vector<VKBEZIERPOINT> points = PointsOf(component);
        ASSERT_EQ(points.size(), c.anchors.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].anchor.x, c.anchors[i].x) << i;
            EXPECT_EQ(points[i].anchor.y, c.anchors[i].y) << i;
        }
        short segment = -1;
        ASSERT_EQ(VkGiGetPathStartSegment(component, &segment), 0UL);
        EXPECT_EQ(segment, 0);
    }
}

TEST_F(GeometryDocument, StartChoiceSeesThePointsThroughTheMatrix) {
    // Sheared so that the short side P1 -> P2 leans over, while its handles stay on its anchors: still straight.
    const VKVIFMATRIX shear{1, 0, 0.5, 1, 0, 0};
    void* component = nullptr;
    void* path = Path(CurvedTriangle(), true, &component);
    short start = -1;
    ASSERT_EQ(VkViOptimizeStartSegment(path, &shear, 0, &start), 0UL);
    EXPECT_EQ(PointsOf(component)[0].anchor.x, 100.0);
}

TEST_F(GeometryDocument, OpenPathIsLeftAsItIs) {
    const VKVIFMATRIX identity{1, 0, 0, 1, 0, 0};
    void* component = nullptr;
    void* path = Path(CurvedTriangle(), false, &component);
    short start = -7;
    EXPECT_EQ(VkViOptimizeStartSegment(path, &identity, 0, &start), 0UL);
    EXPECT_EQ(start, -7);
    EXPECT_EQ(PointsOf(component)[0].anchor.x, 0.0);

    // Without a path there is no closed flag to read: the code is raised into the caller's context, or
    // returned when the caller has none.
    EXPECT_EQ(VkViOptimizeStartSegment(nullptr, &identity, 0, &start), gMakeErrCode(5, 13));
    EXPECT_EQ(vk::Guarded([&] { VkViOptimizeStartSegment(nullptr, &identity, 0, &start); }), gMakeErrCode(5, 13));
    EXPECT_EQ(start, -7);
    EXPECT_EQ(g_ExceptionContext, nullptr);
}

TEST_F(GeometryDocument, JointSegmentCutsAtTheTransformedLength) {
    void* component = nullptr;
    Path({Corner(0, 0), Corner(100, 0), Corner(100, 50)}, false, &component);
    // Seen through a scale by 2 the first segment is 200 mm long; 50 mm of it are 25 mm in the component.
    const VKVIFMATRIX scale{2, 0, 0, 2, 0, 0};
    VKBEZIERPOINT start = Corner(0, 0), end = Corner(200, 0);
    VkViCreateJointSegment(component, 0, &start, &end, &scale, 50);
    const std::vector<VKBEZIERPOINT> points = PointsOf(component);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].anchor.x, 0.0);
    EXPECT_NEAR(points[1].anchor.x, 25.0, 0.5);  // within 1 mm of 50 before mapping back
    EXPECT_NEAR(points[1].anchor.y, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(points[2].anchor.x, 100.0);
    EXPECT_EQ(points[3].anchor.y, 50.0);
    // The halves keep the segment's shape: the new handles lie on the line.
    EXPECT_NEAR(points[0].outHandle.y, 0.0, 1e-12);
    EXPECT_NEAR(points[2].inHandle.y, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(start.anchor.x, 0.0);  // the caller's points are mapped back too
    EXPECT_DOUBLE_EQ(end.anchor.x, 100.0);
}

TEST_F(GeometryDocument, JointSegmentWithASingularMatrixChangesNothing) {
    void* component = nullptr;
    Path({Corner(0, 0), Corner(100, 0)}, false, &component);
    const VKVIFMATRIX flat{1, 0, 0, 0, 0, 0};
    VKBEZIERPOINT start = Corner(0, 0), end = Corner(100, 0);
    EXPECT_EQ(vk::Guarded([&] { VkViCreateJointSegment(component, 0, &start, &end, &flat, 10); }),
              gMakeErrCode(8, 25));
    VkViCreateJointSegment(component, 0, &start, &end, &flat, 10);  // no context: still nothing happens
    EXPECT_EQ(PointsOf(component).size(), 2u);
    EXPECT_EQ(end.anchor.x, 100.0);
    EXPECT_EQ(end.inHandle.x, 100.0);
}

}  // namespace
