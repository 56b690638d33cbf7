// Path components: Bezier point editing and reordering, arc and spline records, segment counts and the bounds
// of a path computed from its components.
#include "api/TestDocument.h"
#include "model/CVkDataAccess.h"
#include "model/CVkPathComponent.h"
#include "foundation/DistanceCompare.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

class PathComponents : public TestDocument {
protected:
    CVkDataAccess& store = *CVkDataAccess::GetInstance();

    // Points A, B, C, D, ... at (10 i, i) with distinct handles and extra bytes.
    static VKBEZIERPOINT Nth(int i) {
        const double x = 10.0 * i;
        return CurvePoint({x, double(i)}, {x - 1, double(i)}, {x + 1, double(i)}, static_cast<unsigned char>(0xA0 + i));
    }
    void* BezierOf(std::vector<VKBEZIERPOINT> points) {
        void* bezier = nullptr;
        BezierPath(points, &bezier);
        return bezier;
    }
    void* ArcComponent(void* path, const std::vector<VKARCPOINT>& arcs) {
        void* arc = Make(5, 5, path);
        for (VKARCPOINT a : arcs) EXPECT_EQ(store.AddArcPoint(arc, &a), 0u);
        return arc;
    }
};

TEST_F(PathComponents, InsertReplaceAndReadBack) {
    void* bezier = BezierOf({Nth(0), Nth(1)});
    VKBEZIERPOINT n = Nth(7);
    ASSERT_EQ(VkGiSetBezierPoint(bezier, 0, &n), 0u);
    std::vector<VKBEZIERPOINT> points = PointsOf(bezier);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(SameBezier(points[0], n));
    EXPECT_TRUE(SameBezier(points[1], Nth(0)));

    bezier = BezierOf({Nth(0), Nth(1)});
    ASSERT_EQ(VkGiSetBezierPoint(bezier, 2, &n), 0u);  // index equal to the count appends
    ASSERT_EQ(VkGiSetBezierPoint(bezier, -4, &n), 0u); // below 0 inserts at the front
    points = PointsOf(bezier);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_TRUE(SameBezier(points[0], n));
    EXPECT_TRUE(SameBezier(points[3], n));
    EXPECT_EQ(VkGiSetBezierPoint(bezier, 5, &n), Code(5, 6));  // past the end

    bezier = BezierOf({Nth(0), Nth(1)});
    ASSERT_EQ(VkGiReplaceBezierPoint(bezier, 1, &n), 0u);
    points = PointsOf(bezier);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(SameBezier(points[0], Nth(0)));
    EXPECT_TRUE(SameBezier(points[1], n));
    ASSERT_EQ(VkGiReplaceBezierPoint(bezier, -1, &n), 0u);  // 0 or below replaces the first
    EXPECT_TRUE(SameBezier(PointsOf(bezier)[0], n));
    EXPECT_EQ(VkGiReplaceBezierPoint(bezier, 2, &n), Code(5, 6));
    VKBEZIERPOINT read{};
    EXPECT_EQ(VkGiGetBezierPoint(bezier, 2, &read), Code(5, 6));
    EXPECT_EQ(VkGiGetBezierPoint(bezier, -1, &read), Code(5, 6));
}

// A run read gives what as many point reads give, for line points stored without handles as for points
// with handles; a run that does not lie within the points copies nothing.
TEST_F(PathComponents, RunsOfPointsReadAsThePointsOneByOne) {
    void* lines = BezierOf({});
    const VKPOINT anchors[] = {{1, 2}, {3, -4}, {-0.0, 5}};
    ASSERT_EQ(store.AppendLinePoints(lines, anchors, 3), 0u);
    void* curves = BezierOf({Nth(0), Nth(1), Nth(2), Nth(3)});
    for (void* bezier : {lines, curves}) {
        long count = 0;
        ASSERT_EQ(VkGiGetPathSegmentCount(bezier, &count), 0u);
        std::vector<VKBEZIERPOINT> run(static_cast<std::size_t>(count));
        ASSERT_EQ(VkGiGetBezierPoints(bezier, 0, count, run.data()), 0u);
        for (long i = 0; i < count; ++i) {
            VKBEZIERPOINT one{};
            ASSERT_EQ(VkGiGetBezierPoint(bezier, i, &one), 0u);
            EXPECT_EQ(std::memcmp(&one, &run[static_cast<std::size_t>(i)], sizeof one), 0) << i;
        }
        VKBEZIERPOINT tail[2];
        ASSERT_EQ(VkGiGetBezierPoints(bezier, count - 2, 2, tail), 0u);
        EXPECT_TRUE(SameBezier(tail[1], run.back()));
        EXPECT_EQ(VkGiGetBezierPoints(bezier, count, 0, tail), 0u);  // an empty run at the end
    }

    const VKARCPOINT arcs[] = {Arc({0, 0}, {1, 1}, {1, 0}, 90, 1), Arc({1, 1}, {2, 0}, {1, 0}, 90, -1)};
    void* arc = ArcComponent(Make(4), {arcs[0], arcs[1]});
    VKARCPOINT read[2]{};
    ASSERT_EQ(VkGiGetArcPoints(arc, 0, 2, read), 0u);
    EXPECT_EQ(read[0].direction, 1);
    EXPECT_TRUE(SamePoint(read[1].end, arcs[1].end));
    EXPECT_EQ(read[1].direction, -1);

    VKBEZIERPOINT untouched[4];
    std::memset(untouched, 0x5A, sizeof untouched);
    VKARCPOINT a[2]{};
    struct Case {
        const char* what;
        unsigned long code, expected;
    } cases[] = {
        {"past the end", VkGiGetBezierPoints(curves, 2, 3, untouched), Code(5, 6)},
        {"from beyond the end", VkGiGetBezierPoints(curves, 5, 0, untouched), Code(5, 6)},
        {"negative index", VkGiGetBezierPoints(curves, -1, 2, untouched), Code(5, 6)},
        {"negative count", VkGiGetBezierPoints(curves, 0, -1, untouched), Code(5, 6)},
        {"largest count", VkGiGetBezierPoints(curves, 1, std::numeric_limits<long>::max(), untouched), Code(5, 6)},
        {"bezier null", VkGiGetBezierPoints(nullptr, 0, 1, untouched), Code(5, 13)},
        {"bezier from arc", VkGiGetBezierPoints(arc, 0, 1, untouched), Code(5, 14)},
        {"arcs past the end", VkGiGetArcPoints(arc, 1, 2, a), Code(5, 6)},
        {"arcs from a bezier", VkGiGetArcPoints(curves, 0, 1, a), Code(5, 14)},
        {"arcs null", VkGiGetArcPoints(nullptr, 0, 1, a), Code(5, 13)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(untouched);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof untouched, [](unsigned char b) { return b == 0x5A; }));
}

// The anchors of a run are the anchors of the points; lineOnly tells whether the points are all there is to
// read: 1 while no point holds handles or extra bytes of its own, whichever way the line points were added.
TEST_F(PathComponents, RunsOfAnchorsAndWhetherTheComponentHoldsOnlyLinePoints) {
    void* appended = BezierOf({});
    const VKPOINT some[] = {{1, 2}, {3, -4}, {-0.0, 5}};
    ASSERT_EQ(store.AppendLinePoints(appended, some, 3), 0u);
    void* empty = BezierOf({});
    struct Component {
        const char* what;
        void* bezier;
        int lineOnly;
    } components[] = {
        {"appended line points", appended, 1},
        {"line points one by one", BezierOf({LinePoint(1, 1), LinePoint(-2, 7)}), 1},
        {"a handle", BezierOf({LinePoint(1, 1), CurvePoint({2, 2}, {2, 2}, {2, 3})}), 0},
        {"extra bytes alone", BezierOf({LinePoint(1, 1), LinePoint(2, 2, 0x01)}), 0},
        {"curves", BezierOf({Nth(0), Nth(1), Nth(2)}), 0},
        {"no points", empty, 1},
    };
    for (const Component& c : components) {
        SCOPED_TRACE(c.what);
        const std::vector<VKBEZIERPOINT> points = PointsOf(c.bezier);
        const long count = static_cast<long>(points.size());
        std::vector<VKPOINT> anchors(points.size() + 1);
        int lineOnly = -1;
        ASSERT_EQ(VkGiGetBezierAnchors(c.bezier, 0, count, anchors.data(), &lineOnly), 0u);
        EXPECT_EQ(lineOnly, c.lineOnly);
        for (std::size_t i = 0; i < points.size(); ++i)
            EXPECT_EQ(std::memcmp(&anchors[i], &points[i].anchor, sizeof(VKPOINT)), 0) << i;
        if (count >= 2) {
            VKPOINT last{};
            lineOnly = -1;
            ASSERT_EQ(VkGiGetBezierAnchors(c.bezier, count - 1, 1, &last, &lineOnly), 0u);
            EXPECT_TRUE(SamePoint(last, points.back().anchor));
            EXPECT_EQ(lineOnly, c.lineOnly);  // of the whole component, not of the run read
        }
        EXPECT_EQ(VkGiGetBezierAnchors(c.bezier, count, 0, anchors.data(), nullptr), 0u);  // without lineOnly
    }
    // Once a point with handles is stored, lineOnly stays 0: the answer never claims more than is known.
    void* replaced = BezierOf({LinePoint(1, 1), CurvePoint({2, 2}, {1, 2}, {3, 2})});
    VKBEZIERPOINT line = LinePoint(2, 2);
    ASSERT_EQ(VkGiReplaceBezierPoint(replaced, 1, &line), 0u);
    int lineOnly = -1;
    VKPOINT two[2];
    ASSERT_EQ(VkGiGetBezierAnchors(replaced, 0, 2, two, &lineOnly), 0u);
    EXPECT_EQ(lineOnly, 0);

    // The checks and codes of the point runs, in their order; nothing is copied and lineOnly is left alone.
    void* curves = components[4].bezier;
    void* arc = ArcComponent(Make(4), {Arc({0, 0}, {1, 1}, {1, 0}, 90, 1)});
    VKPOINT untouched[4];
    std::memset(untouched, 0x5A, sizeof untouched);
    int flag = 7;
    struct Case {
        const char* what;
        unsigned long code, expected;
    } cases[] = {
        {"past the end", VkGiGetBezierAnchors(curves, 2, 2, untouched, &flag), Code(5, 6)},
        {"from beyond the end", VkGiGetBezierAnchors(curves, 4, 0, untouched, &flag), Code(5, 6)},
        {"negative index", VkGiGetBezierAnchors(curves, -1, 2, untouched, &flag), Code(5, 6)},
        {"negative count", VkGiGetBezierAnchors(curves, 0, -1, untouched, &flag), Code(5, 6)},
        {"largest count", VkGiGetBezierAnchors(appended, 1, std::numeric_limits<long>::max(), untouched, &flag),
         Code(5, 6)},
        {"null", VkGiGetBezierAnchors(nullptr, 0, 1, untouched, &flag), Code(5, 13)},
        {"null before the run", VkGiGetBezierAnchors(nullptr, -1, 1, untouched, &flag), Code(5, 13)},
        {"an arc component", VkGiGetBezierAnchors(arc, 0, 1, untouched, &flag), Code(5, 14)},
        {"an arc before the run", VkGiGetBezierAnchors(arc, 9, 1, untouched, &flag), Code(5, 14)},
        {"a path", VkGiGetBezierAnchors(Make(4), 0, 0, untouched, &flag), Code(5, 14)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(untouched);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof untouched, [](unsigned char b) { return b == 0x5A; }));
    EXPECT_EQ(flag, 7);
}

// A path's arc records in one call: every arc component's, in child order past the line components between
// them, copied only when they fit; none for a path whose flags miss the mask; the art after the path as the
// sibling. The checks come first, and what they refuse leaves the caller's records as they were.
TEST_F(PathComponents, PathArcsInOneCall) {
    void* path = Make(4);
    ASSERT_EQ(VkGiSetPathAttrFlag(path, 0x05), 0u);
    const VKARCPOINT arcs[] = {Arc({0, 0}, {1, 1}, {1, 0}, 90, 1), Arc({1, 1}, {2, 0}, {1, 0}, 90, -1),
                               Arc({5, 5}, {5, 5}, {6, 5}, 360, 1)};
    ArcComponent(path, {arcs[0], arcs[1]});
    void* line = Make(2, 5, path);
    VKBEZIERPOINT p = LinePoint(3, 3);
    ASSERT_EQ(VkGiSetBezierPoint(line, &p), 0u);
    ArcComponent(path, {arcs[2]});
    Make(5, 5, path);  // an arc component without records
    void* after = Make(4);

    VKARCPOINT read[4];
    std::memset(read, 0x5A, sizeof read);
    long count = -1;
    void* sibling = nullptr;
    ASSERT_EQ(VkGiGetPathArcs(path, 0x01, read, 4, &count, &sibling), 0u);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(sibling, after);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(SamePoint(read[i].start, arcs[i].start) && SamePoint(read[i].end, arcs[i].end)) << i;
        EXPECT_TRUE(SamePoint(read[i].center, arcs[i].center)) << i;
        EXPECT_EQ(read[i].sweep, arcs[i].sweep) << i;
        EXPECT_EQ(read[i].direction, arcs[i].direction) << i;
    }
    const auto untouched = [](const VKARCPOINT* r, std::size_t n) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(r);
        return std::all_of(bytes, bytes + n * sizeof(VKARCPOINT), [](unsigned char b) { return b == 0x5A; });
    };
    EXPECT_TRUE(untouched(read + 3, 1));

    // Too little room: the number, nothing copied. A mask the flags miss: none. No sibling wanted.
    std::memset(read, 0x5A, sizeof read);
    ASSERT_EQ(VkGiGetPathArcs(path, 0x01, read, 2, &count, &sibling), 0u);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(untouched(read, 4));
    ASSERT_EQ(VkGiGetPathArcs(path, 0x02, read, 4, &count, &sibling), 0u);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(untouched(read, 4));
    ASSERT_EQ(VkGiGetPathArcs(after, 0xFF, read, 4, &count, nullptr), 0u);  // the last path, without flags
    EXPECT_EQ(count, 0);
    ASSERT_EQ(VkGiGetPathArcs(path, 0x04, read, 4, &count, nullptr), 0u);
    EXPECT_EQ(count, 3);

    sibling = path;
    count = 7;
    std::memset(read, 0x5A, sizeof read);
    EXPECT_EQ(VkGiGetPathArcs(nullptr, 0xFF, read, 4, &count, &sibling), Code(5, 13));
    EXPECT_EQ(VkGiGetPathArcs(line, 0xFF, read, 4, &count, &sibling), Code(5, 14));
    EXPECT_EQ(VkGiGetPathArcs(layer, 0xFF, read, 4, &count, &sibling), Code(5, 14));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(sibling, path);
    EXPECT_TRUE(untouched(read, 4));
}

TEST_F(PathComponents, HandleAndKindChecks) {
    void* path = Make(4);
    void* arc = Make(5, 5, path);
    VKBEZIERPOINT p = Nth(0);
    VKARCPOINT a{};
    struct Case {
        const char* what;
        unsigned long code, expected;
    } cases[] = {
        {"append null", VkGiSetBezierPoint(nullptr, &p), Code(5, 13)},
        {"append to arc", VkGiSetBezierPoint(arc, &p), Code(5, 14)},
        {"insert into path", VkGiSetBezierPoint(path, 0, &p), Code(5, 14)},
        {"replace in arc", VkGiReplaceBezierPoint(arc, 0, &p), Code(5, 14)},
        {"read bezier from arc", VkGiGetBezierPoint(arc, 0, &p), Code(5, 14)},
        {"read arc from path", VkGiGetArcPoint(path, 0, &a), Code(5, 14)},
        {"read arc null", VkGiGetArcPoint(nullptr, 0, &a), Code(5, 13)},
        {"reverse arc", VkGiReverseBezierPoint(arc), Code(5, 14)},
        {"sort null", VkGiSortBezierPoint(nullptr, 1, 0), Code(5, 13)},
        {"start-in on path", VkGiSetBezierStartInPoint(path, VKPOINT{1, 1}), Code(5, 14)},
        {"segment of path", VkGiGetPathSegment(path, 0, &p), Code(5, 14)},
        {"segment of null", VkGiGetPathSegment(nullptr, 0, &p), Code(6, 16)},
        {"closed of arc", VkGiGetPathClosed(arc, nullptr), Code(5, 14)},
        {"set closed null", VkGiSetPathClosed(nullptr, 1), Code(5, 13)},
        {"set closed on arc", VkGiSetPathClosed(arc, 1), 0},
        {"clockwise null", VkGiGetPathClockWise(nullptr, nullptr), Code(5, 13)},
        {"rotate arc", store.RotateBezierPoint(arc, 1), Code(5, 14)},
        {"rotate null", store.RotateBezierPoint(nullptr, 1), Code(5, 13)},
        {"arc point to path", store.AddArcPoint(path, &a), Code(5, 14)},
        {"line run to arc", store.AppendLinePoints(arc, &p.anchor, 1), Code(5, 14)},
        {"line run to null", store.AppendLinePoints(nullptr, &p.anchor, 1), Code(5, 13)},
        {"bounds of null", store.CalcPathBounds(nullptr, nullptr), Code(5, 13)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
    long count = 0;
    EXPECT_EQ(VkGiGetPathSegmentCount(layer, &count), Code(6, 14));
    EXPECT_EQ(VkGiGetPathSegmentCount(nullptr, &count), Code(5, 13));
    EXPECT_EQ(store.GetPrevPointIndex(arc, 0), -1);
    EXPECT_EQ(store.GetNextPointIndex(nullptr, 0), -1);
}

TEST_F(PathComponents, SegmentCountsAndRecordKinds) {
    void* bezier = nullptr;
    void* path = BezierPath({Nth(0), Nth(1), Nth(2), Nth(3)}, &bezier);
    const VKARCPOINT first = Arc({0, 0}, {1, 1}, {1, 0}, 90, 1);
    void* arc = ArcComponent(path, {first, Arc({1, 1}, {2, 0}, {1, 0}, 90, -1)});
    void* spline = Make(6, 5, path);
    static_cast<CVkSpline*>(spline)->Points() = {{3, 4}, {5, 6}};
    long count = 0;
    EXPECT_EQ(VkGiGetPathSegmentCount(path, &count), 0u);
    EXPECT_EQ(count, 8);  // 4 points + 2 arcs + 2 spline points
    EXPECT_EQ(VkGiGetPathSegmentCount(bezier, &count), 0u);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(VkGiGetPathSegmentCount(arc, &count), 0u);
    EXPECT_EQ(count, 2);

    VKBEZIERPOINT b{};
    EXPECT_EQ(VkGiGetPathSegment(bezier, 3, &b), 0u);
    EXPECT_TRUE(SameBezier(b, Nth(3)));
    VKARCPOINT a{};
    EXPECT_EQ(VkGiGetPathSegment(arc, 0, &a), 0u);
    EXPECT_TRUE(SamePoint(a.end, first.end));
    EXPECT_EQ(a.direction, 1);
    EXPECT_EQ(VkGiGetArcPoint(arc, 1, &a), 0u);
    EXPECT_EQ(a.direction, -1);
    VKPOINT s{};
    EXPECT_EQ(VkGiGetPathSegment(spline, 1, &s), 0u);
    EXPECT_TRUE(SamePoint(s, VKPOINT{5, 6}));
    EXPECT_EQ(VkGiGetPathSegment(spline, 2, &s), Code(5, 6));

    // A path copy carries the components' records only through component copies.
    void* splineCopy = nullptr;
    ASSERT_EQ(VkGiCopyPath(spline, 5, path, &splineCopy), 0u);
    EXPECT_EQ(VkGiGetPathSegment(splineCopy, 0, &s), 0u);
    EXPECT_TRUE(SamePoint(s, VKPOINT{3, 4}));
    void* arcCopy = nullptr;
    ASSERT_EQ(VkGiCopyPath(arc, 5, path, &arcCopy), 0u);
    EXPECT_EQ(VkGiGetPathSegmentCount(path, &count), 0u);
    EXPECT_EQ(count, 12);
}

TEST_F(PathComponents, ReverseExchangesHandlesAndEndHandles) {
    void* bezier = BezierOf({Nth(0), Nth(1), Nth(2)});
    ASSERT_EQ(VkGiSetBezierStartInPoint(bezier, VKPOINT{-5, -5}), 0u);
    ASSERT_EQ(VkGiReverseBezierPoint(bezier), 0u);
    std::vector<VKBEZIERPOINT> points = PointsOf(bezier);
    ASSERT_EQ(points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const VKBEZIERPOINT source = Nth(2 - i);
        EXPECT_TRUE(SamePoint(points[i].anchor, source.anchor));
        EXPECT_TRUE(SamePoint(points[i].inHandle, source.outHandle));
        EXPECT_TRUE(SamePoint(points[i].outHandle, source.inHandle));
        EXPECT_EQ(points[i].extra[0], source.extra[0]);
    }
    const auto* model = static_cast<CVkBezier*>(bezier);
    // endOut took the first point's outHandle before the exchange with startIn.
    EXPECT_TRUE(SamePoint(model->GetStartIn(), Nth(0).outHandle));
    EXPECT_TRUE(SamePoint(model->GetEndOut(), VKPOINT{-5, -5}));

    ASSERT_EQ(VkGiReverseBezierPoint(bezier), 0u);
    points = PointsOf(bezier);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SameBezier(points[i], Nth(i)));
    EXPECT_TRUE(SamePoint(model->GetStartIn(), VKPOINT{-5, -5}));
    EXPECT_TRUE(SamePoint(model->GetEndOut(), Nth(0).outHandle));

    void* single = BezierOf({Nth(4)});
    ASSERT_EQ(VkGiReverseBezierPoint(single), 0u);
    EXPECT_TRUE(SameBezier(PointsOf(single)[0], Nth(4)));
    EXPECT_EQ(static_cast<CVkBezier*>(single)->GetEndOutSet(), 0);
}

TEST_F(PathComponents, RotateAndCyclicIndexes) {
    struct Case {
        long index;
        std::vector<int> order;
    } cases[] = {{2, {2, 3, 0, 1}}, {0, {0, 1, 2, 3}}, {4, {0, 1, 2, 3}}, {3, {3, 0, 1, 2}}, {9, {0, 1, 2, 3}}};
    for (const Case& c : cases) {
        void* bezier = BezierOf({Nth(0), Nth(1), Nth(2), Nth(3)});
        ASSERT_EQ(store.RotateBezierPoint(bezier, c.index), 0u);
        const std::vector<VKBEZIERPOINT> points = PointsOf(bezier);
        for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(SameBezier(points[i], Nth(c.order[i]))) << c.index << " " << i;
        EXPECT_EQ(store.GetPrevPointIndex(bezier, 0), 3);
        EXPECT_EQ(store.GetPrevPointIndex(bezier, 2), 1);
        EXPECT_EQ(store.GetNextPointIndex(bezier, 3), 0);
        EXPECT_EQ(store.GetNextPointIndex(bezier, 1), 2);
    }
}

TEST_F(PathComponents, SortOpenRunRotates) {
    void* bezier = BezierOf({Nth(0), Nth(1), Nth(2), Nth(3)});
    ASSERT_EQ(VkGiSortBezierPoint(bezier, 2, 0), 0u);
    std::vector<VKBEZIERPOINT> points = PointsOf(bezier);
    const int order[] = {2, 3, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameBezier(points[i], Nth(order[i])));
    ASSERT_EQ(VkGiSortBezierPoint(bezier, 0, 1), 0u);  // index 0 changes nothing, closed or not
    EXPECT_EQ(PointsOf(bezier).size(), 4u);
}

TEST_F(PathComponents, SortClosedRunRecloses) {
    // A closed run A, B, C, A' whose first in-handle sits in startIn.
    const VKBEZIERPOINT a = CurvePoint({0, 0}, {0, 0}, {1, 1}, 1);
    const VKBEZIERPOINT b = CurvePoint({10, 0}, {9, -1}, {11, 1}, 2);
    const VKBEZIERPOINT c = CurvePoint({10, 10}, {11, 9}, {9, 11}, 3);
    const VKBEZIERPOINT closing = CurvePoint({0, 0}, {1, 9}, {0, 0}, 4);
    void* bezier = BezierOf({a, b, c, closing});
    const VKPOINT startIn{-1, 1};
    ASSERT_EQ(VkGiSetBezierStartInPoint(bezier, startIn), 0u);

    ASSERT_EQ(VkGiSortBezierPoint(bezier, 1, 1), 0u);
    const std::vector<VKBEZIERPOINT> points = PointsOf(bezier);
    ASSERT_EQ(points.size(), 4u);
    // B with its in-handle retracted, C, A with the former startIn, and B' closing with B's in-handle.
    EXPECT_TRUE(SameBezier(points[0], CurvePoint(b.anchor, b.anchor, b.outHandle, 2)));
    EXPECT_TRUE(SameBezier(points[1], c));
    EXPECT_TRUE(SameBezier(points[2], CurvePoint(a.anchor, startIn, a.outHandle, 1)));
    EXPECT_TRUE(SameBezier(points[3], CurvePoint(b.anchor, b.inHandle, b.anchor, 2)));
    EXPECT_TRUE(SamePoint(static_cast<CVkBezier*>(bezier)->GetStartIn(), b.inHandle));

    void* lone = BezierOf({a});
    ASSERT_EQ(VkGiSortBezierPoint(lone, 1, 1), 0u);  // no closed run to re-close: unchanged
    EXPECT_TRUE(SameBezier(PointsOf(lone)[0], a));
}

TEST_F(PathComponents, ErasingPointsAndArcs) {
    void* bezier = BezierOf({Nth(0), Nth(1), Nth(2)});
    auto* model = static_cast<CVkBezier*>(bezier);
    EXPECT_EQ(model->ErasePoint(1), 0u);
    EXPECT_EQ(model->ErasePoint(2), Code(5, 6));
    const std::vector<VKBEZIERPOINT> points = PointsOf(bezier);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_TRUE(SameBezier(points[1], Nth(2)));
    void* arc = ArcComponent(Make(4), {Arc({0, 0}, {1, 1}, {1, 0}, 90, 1)});
    EXPECT_EQ(static_cast<CVkArc*>(arc)->EraseArcPoint(0), 0u);
    EXPECT_EQ(static_cast<CVkArc*>(arc)->EraseArcPoint(0), Code(5, 6));
}

struct BoundsCase {
    const char* what;
    std::vector<VKARCPOINT> arcs;
    double top, left, right, bottom;
};

TEST_F(PathComponents, ArcBoxes) {
    const BoundsCase cases[] = {
        // quarter circle r 10 from (10, 0) to (0, 10) around the origin
        {"ccw quarter", {Arc({10, 0}, {0, 10}, {0, 0}, 90, 1)}, 10, 0, 10, 0},
        // clockwise it passes (0, -10) and (-10, 0)
        {"cw three quarters", {Arc({10, 0}, {0, 10}, {0, 0}, 90, -1)}, 10, -10, 10, -10},
        {"negative sweep", {Arc({10, 0}, {0, 10}, {0, 0}, -90, 1)}, 10, 0, 10, 0},
        // a direction other than +1 or -1 matches no turning sense
        {"direction 0", {Arc({10, 0}, {0, 10}, {0, 0}, 90, 0)}, 10, 0, 10, 0},
        // start equals end: a full circle, every extreme counts as counter-clockwise
        {"full circle", {Arc({10, 0}, {10, 0}, {0, 0}, 360, 1)}, 10, -10, 10, -10},
        // a full turn back to the start covers the circle clockwise too
        {"full circle cw", {Arc({10, 0}, {10, 0}, {0, 0}, 360, -1)}, 10, -10, 10, -10},
        // beyond one turn the whole circle is drawn, wherever the arc ends and in either direction; the
        // quarter-circle cases above end at the same place
        {"450 ccw", {Arc({10, 0}, {0, 10}, {0, 0}, 450, 1)}, 10, -10, 10, -10},
        {"450 cw", {Arc({10, 0}, {0, -10}, {0, 0}, 450, -1)}, 10, -10, 10, -10},
        {"negative sweep beyond a turn", {Arc({10, 0}, {0, 10}, {0, 0}, -450, 1)}, 10, -10, 10, -10},
        {"just over one turn", {Arc({10, 0}, {10, 1e-4}, {0, 0}, 360.001, 1)}, 10, -10, 10, -10},
        {"just over one turn cw", {Arc({10, 0}, {10, -1e-4}, {0, 0}, 360.001, -1)}, 10, -10, 10, -10},
        // two turns whose computed end is a rounding away from the start
        {"720 ccw", {Arc({10, 0}, {10, 1e-12}, {0, 0}, 720, 1)}, 10, -10, 10, -10},
        {"1080 cw", {Arc({10, 0}, {10, 0}, {0, 0}, 1080, -1)}, 10, -10, 10, -10},
        {"1000 ccw", {Arc({10, 0}, {1.736482, -9.848078}, {0, 0}, 1000, 1)}, 10, -10, 10, -10},
        // a sweep that is not finite is drawn as no turn: only the start, end and direction count
        {"infinite sweep", {Arc({10, 0}, {0, 10}, {0, 0}, std::numeric_limits<double>::infinity(), 1)}, 10, 0,
         10, 0},
        // tiny arc: |g| below 1 leaves the extremes undecided
        {"tiny", {Arc({0.1, 0}, {-0.1, 0}, {0, 0}, 180, 1)}, 0, -0.1, 0.1, 0},
        // three records: the third one's box is included ((10,0)..(0,-10) clockwise around the origin)
        {"three records",
         {Arc({0, 10}, {-10, 0}, {0, 0}, 90, 1), Arc({-10, 0}, {0, -10}, {0, 0}, 90, 1),
          Arc({0, -10}, {10, 0}, {0, 0}, 90, 1)},
         10, -10, 10, -10},
    };
    for (const BoundsCase& c : cases) {
        void* path = Make(4);
        ArcComponent(path, c.arcs);
        VKRECT r{};
        EXPECT_EQ(store.CalcPathBounds(path, &r), 0u) << c.what;
        SCOPED_TRACE(c.what);
        ExpectRect(r, c.top, c.left, c.right, c.bottom);
    }
}

// The rule an arc's extremes follow, written out in full as the reference: the turning sense of start S,
// extreme P and end E is the sign of twice their signed area g, undecided (0) when |g| < 1 or when the circle
// through them has its centre more than 14000 mm from S; S == E counts as counter-clockwise, P on S or E as
// undecided. An extreme widens the box when its sense is the record's direction.
int ReferenceSense(const VKPOINT& s, const VKPOINT& p, const VKPOINT& e) {
    auto same = [](const VKPOINT& a, const VKPOINT& b) { return a.x == b.x && a.y == b.y; };
    if (same(s, e)) return 1;
    if (same(p, s) || same(p, e)) return 0;
    const double g = (p.x - s.x) * (e.y - p.y) - (p.y - s.y) * (e.x - p.x);
    if (!(std::fabs(g) >= 1.0)) return 0;
    const double h = p.x * p.x - s.x * s.x + p.y * p.y - s.y * s.y;
    const double l = e.x * e.x - p.x * p.x + e.y * e.y - p.y * p.y;
    const double cx = (h * (e.y - p.y) - l * (p.y - s.y)) / g * 0.5;
    const double cy = (l * (p.x - s.x) - h * (e.x - p.x)) / g * 0.5;
    if (vk::DistanceExceeds(s.x - cx, s.y - cy, 14000.0)) return 0;
    return g > 0 ? 1 : -1;
}

TEST_F(PathComponents, ArcBoxesFollowTheRuleOnRandomRecords) {
    std::mt19937_64 random(20261224);
    auto coordinate = [&](double range) { return std::uniform_real_distribution<double>(-range, range)(random); };
    const double ranges[] = {0.3, 50, 5000, 30000};
    const short directions[] = {1, -1, 0, 2};
    int widenedBySense[3] = {0, 0, 0};  // extremes widened with direction -1, 0, 1
    for (int n = 0; n < 20000; ++n) {
        const double range = ranges[n % 4];
        VKARCPOINT arc{};
        arc.center = {coordinate(range), coordinate(range)};
        arc.start = {coordinate(range), coordinate(range)};
        // Ends on the circle, anywhere near it, on the start itself, or nearly in line with start and centre.
        const double r = std::hypot(arc.start.x - arc.center.x, arc.start.y - arc.center.y);
        const double a = coordinate(3.14159);
        switch (n % 5) {
            case 0: arc.end = arc.start; break;
            case 1: arc.end = {2 * arc.center.x - arc.start.x + coordinate(1e-3), 2 * arc.center.y - arc.start.y}; break;
            case 2: arc.end = {coordinate(range), coordinate(range)}; break;
            default: arc.end = {arc.center.x + r * std::cos(a), arc.center.y + r * std::sin(a)}; break;
        }
        arc.sweep = coordinate(359);
        arc.direction = directions[(n / 5) % 4];

        VKRECT expected{std::max(arc.start.y, arc.end.y), std::min(arc.start.x, arc.end.x),
                        std::max(arc.start.x, arc.end.x), std::min(arc.start.y, arc.end.y)};
        const VKPOINT extremes[4] = {{arc.center.x + r, arc.center.y}, {arc.center.x, arc.center.y - r},
                                     {arc.center.x - r, arc.center.y}, {arc.center.x, arc.center.y + r}};
        for (const VKPOINT& p : extremes) {
            if (ReferenceSense(arc.start, p, arc.end) != arc.direction) continue;
            if (arc.direction >= -1 && arc.direction <= 1) ++widenedBySense[arc.direction + 1];
            expected = {std::max(expected.top, p.y), std::min(expected.left, p.x), std::max(expected.right, p.x),
                        std::min(expected.bottom, p.y)};
        }
        void* path = Make(4);
        ArcComponent(path, {arc});
        VKRECT box{};
        ASSERT_EQ(store.CalcPathBounds(path, &box), 0u);
        // The start rectangle of every path is widened by the box.
        expected = {std::max(expected.top, -32768.0), std::min(expected.left, 32767.0),
                    std::max(expected.right, -32768.0), std::min(expected.bottom, 32767.0)};
        ASSERT_EQ(0, std::memcmp(&expected, &box, sizeof box)) << "record " << n;
        void* gone = path;
        ASSERT_EQ(store.DeleteArt(&gone), 0u);
    }
    // Every kind of answer was met: extremes passed clockwise, counter-clockwise and undecided.
    EXPECT_GT(widenedBySense[0], 100);
    EXPECT_GT(widenedBySense[1], 100);
    EXPECT_GT(widenedBySense[2], 100);
}

TEST_F(PathComponents, PathBoundsJoinComponentsOfDifferentKinds) {
    // Bezier (0,0)-(10,0), then an arc from (20,0) ccw around (25,0) to (30,0) passing (25,-5), then a
    // Bezier from (40,20). Joins: (10,0)-(20,0) and the arc box ending at (40,20).
    void* path = Make(4);
    void* first = Make(2, 5, path);
    VKBEZIERPOINT p = LinePoint(0, 0);
    VkGiSetBezierPoint(first, &p);
    p = CurvePoint({10, 0}, {50, 50}, {-50, -50});  // handles are not part of the bounds
    VkGiSetBezierPoint(first, &p);
    ArcComponent(path, {Arc({20, 0}, {30, 0}, {25, 0}, 180, 1)});
    void* last = Make(2, 5, path);
    p = LinePoint(40, 20);
    VkGiSetBezierPoint(last, &p);
    VKRECT r{};
    ASSERT_EQ(store.CalcPathBounds(path, &r), 0u);
    // Boxes: (0,0)-(10,0); join (10,0)-(20,0); the arc's own box (20,0)-(30,0) widened by (25,-5); the join
    // from the arc record to (40,20), widened by the extremes (30,0) and (25,-5), which turn counter-clockwise
    // on the way from (20,0) to (40,20).
    ExpectRect(r, 20, 0, 40, -5);

    void* empty = Make(4);
    EXPECT_EQ(store.CalcPathBounds(empty, &r), Code(5, 8));
    ExpectRect(r, -32768, 32767, -32768, 32767);
    void* single = BezierPath({LinePoint(3, 4)});
    EXPECT_EQ(store.CalcPathBounds(single, &r), 0u);
    ExpectRect(r, -32768, 32767, -32768, 32767);
    // Other art leaves the rectangle as it was.
    r = VKRECT{1, 2, 3, 4};
    EXPECT_EQ(store.CalcPathBounds(layer, &r), 0u);
    ExpectRect(r, 1, 2, 3, 4);
}

// The boxes of consecutive anchors, merged pair by pair as the bounds are defined, against the one pass the
// bounds take: the same bits on runs full of NaN, infinities and zeros of both signs.
TEST_F(PathComponents, BezierBoundsAreThePairwiseBoxesBitForBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double values[] = {nan, -0.0, 0.0, 1.0, -1.0, inf, -inf, 40000.0, -32768.0, 32767.0, 5e-324};
    auto pairMax = [](double a, double b) { return std::max(a, b); };
    auto pairMin = [](double a, double b) { return std::min(a, b); };
    unsigned state = 12345;
    for (int trial = 0; trial < 3000; ++trial) {
        const std::size_t n = 1 + trial % 9;
        std::vector<VKBEZIERPOINT> points;
        for (std::size_t i = 0; i < n; ++i) {
            state = state * 1103515245u + 12345u;
            const double x = values[(state >> 8) % 11], y = values[(state >> 16) % 11];
            points.push_back(LinePoint(x, y));
        }
        VKRECT expected{-32768.0, 32767.0, -32768.0, 32767.0};
        for (std::size_t i = 1; i < n; ++i) {
            const VKPOINT p = points[i - 1].anchor, q = points[i].anchor;
            expected.top = pairMax(expected.top, pairMax(p.y, q.y));
            expected.left = pairMin(expected.left, pairMin(p.x, q.x));
            expected.right = pairMax(expected.right, pairMax(p.x, q.x));
            expected.bottom = pairMin(expected.bottom, pairMin(p.y, q.y));
        }
        void* path = BezierPath(points);
        VKRECT r{};
        ASSERT_EQ(store.CalcPathBounds(path, &r), 0u);
        ASSERT_EQ(std::memcmp(&r, &expected, sizeof r), 0)
            << "trial " << trial << ": " << r.top << " " << r.left << " " << r.right << " " << r.bottom << " against "
            << expected.top << " " << expected.left << " " << expected.right << " " << expected.bottom;
    }
}

TEST_F(PathComponents, SameKindComponentsAreNotJoinedAndEmptyOnesArePassedOver) {
    void* path = Make(4);
    void* a = Make(2, 5, path);
    Make(2, 5, path);  // empty: no geometry, no end
    void* b = Make(2, 5, path);
    for (VKBEZIERPOINT p : {LinePoint(0, 0), LinePoint(1, 1)}) VkGiSetBezierPoint(a, &p);
    for (VKBEZIERPOINT p : {LinePoint(5, 5), LinePoint(6, 7)}) VkGiSetBezierPoint(b, &p);
    VKRECT r{};
    ASSERT_EQ(store.CalcPathBounds(path, &r), 0u);
    ExpectRect(r, 7, 0, 6, 0);  // union of (0,0)-(1,1) and (5,5)-(6,7); the gap is not a segment

    void* spline = Make(6, 5, path);
    static_cast<CVkSpline*>(spline)->Points() = {{-3, 2}, {-4, 9}};
    ASSERT_EQ(store.CalcPathBounds(path, &r), 0u);
    // Join (6,7)-(-3,2) and the spline segment (-3,2)-(-4,9).
    ExpectRect(r, 9, -4, 6, 0);
}

// Bit for bit: a stored point must read back exactly, signed zeros and NaN payloads included.
bool SameBits(const VKBEZIERPOINT& p, const VKBEZIERPOINT& q) { return std::memcmp(&p, &q, sizeof p) == 0; }
bool SameBits(const VKPOINT& p, const VKPOINT& q) { return std::memcmp(&p, &q, sizeof p) == 0; }

// Line points are stored as their anchors alone until a point needs its handles; every mix of both kinds must
// read back as written. Each case edits a component step by step and keeps a plain list of what it expects.
TEST_F(PathComponents, LinePointsAndCurvePointsReadBackBitForBit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const VKBEZIERPOINT line = LinePoint(3, 4);
    const VKBEZIERPOINT negativeZero = LinePoint(-0.0, 0.0);
    const VKBEZIERPOINT notANumber = LinePoint(nan, 1);
    const VKBEZIERPOINT curve = Nth(5);
    VKBEZIERPOINT signedHandle = LinePoint(0.0, 2);  // handle -0.0 against anchor +0.0: not a line point
    signedHandle.outHandle.x = -0.0;
    const VKBEZIERPOINT tagged = LinePoint(7, 8, 0x01);  // handles on the anchor, but extra bytes

    // kAppendLine appends a line point at the step point's anchor through the line-run operation; kAppendRun
    // appends `index` line points in one such call, the step point's anchor moved by 0, 1, 2... in x.
    enum Op { kAppend, kAppendLine, kAppendRun, kInsert, kReplace, kErase };
    struct Step {
        Op op;
        long index;
        VKBEZIERPOINT point;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"line points only", {{kAppend, 0, line}, {kAppend, 0, negativeZero}, {kAppend, 0, notANumber}}},
        {"curve point appended after line points",
         {{kAppend, 0, line}, {kAppend, 0, negativeZero}, {kAppend, 0, curve}, {kAppend, 0, line}}},
        {"curve point inserted at the front", {{kAppend, 0, line}, {kAppend, 0, line}, {kInsert, 0, curve}}},
        {"curve point inserted in the middle", {{kAppend, 0, line}, {kAppend, 0, notANumber}, {kInsert, 1, curve}}},
        {"line point replaced by a curve point", {{kAppend, 0, line}, {kAppend, 0, line}, {kReplace, 1, curve}}},
        {"curve point replaced by a line point", {{kAppend, 0, curve}, {kAppend, 0, line}, {kReplace, 0, line}}},
        {"a handle differing only in the sign of zero", {{kAppend, 0, line}, {kAppend, 0, signedHandle}}},
        {"extra bytes on a line point", {{kAppend, 0, line}, {kInsert, 1, tagged}, {kAppend, 0, line}}},
        {"erased to empty, then line points again",
         {{kAppend, 0, curve}, {kErase, 0, {}}, {kAppend, 0, line}, {kInsert, 0, negativeZero}}},
        {"line run after line points, signed zero and NaN anchors",
         {{kAppend, 0, line}, {kAppendLine, 0, negativeZero}, {kAppendLine, 0, notANumber}}},
        {"line run after a curve point", {{kAppendLine, 0, line}, {kAppend, 0, curve}, {kAppendLine, 0, negativeZero}}},
        {"curve point erased, its neighbours kept",
         {{kAppend, 0, line}, {kAppend, 0, curve}, {kAppend, 0, notANumber}, {kErase, 1, {}}}},
        {"runs into an empty component, past its first blocks",
         {{kAppendRun, 3, line}, {kAppendRun, 70, negativeZero}, {kAppendRun, 200, line}, {kAppendRun, 0, line}}},
        {"a run after a curve point", {{kAppend, 0, curve}, {kAppendRun, 40, line}, {kAppend, 0, line}}},
        {"a run, then a curve point inserted into it", {{kAppendRun, 50, line}, {kInsert, 20, curve}, {kAppendRun, 5, line}}},
    };
    for (const Case& c : cases) {
        void* bezier = BezierOf({});
        std::vector<VKBEZIERPOINT> expected;
        for (Step step : c.steps) {
            const auto at = expected.begin() + step.index;
            switch (step.op) {
            case kAppend:
                ASSERT_EQ(VkGiSetBezierPoint(bezier, &step.point), 0u) << c.what;
                expected.push_back(step.point);
                break;
            case kAppendLine:
                ASSERT_EQ(store.AppendLinePoints(bezier, &step.point.anchor, 1), 0u) << c.what;
                expected.push_back(step.point);
                break;
            case kAppendRun: {
                std::vector<VKPOINT> run;
                for (long k = 0; k < step.index; ++k) {
                    VKBEZIERPOINT p = LinePoint(step.point.anchor.x + static_cast<double>(k), step.point.anchor.y);
                    run.push_back(p.anchor);
                    expected.push_back(p);
                }
                ASSERT_EQ(store.AppendLinePoints(bezier, run.data(), static_cast<int>(run.size())), 0u) << c.what;
                break;
            }
            case kInsert:
                ASSERT_EQ(VkGiSetBezierPoint(bezier, step.index, &step.point), 0u) << c.what;
                expected.insert(at, step.point);
                break;
            case kReplace:
                ASSERT_EQ(VkGiReplaceBezierPoint(bezier, step.index, &step.point), 0u) << c.what;
                *at = step.point;
                break;
            case kErase:
                ASSERT_EQ(static_cast<CVkBezier*>(bezier)->ErasePoint(step.index), 0u) << c.what;
                expected.erase(at);
                break;
            }
        }
        const std::vector<VKBEZIERPOINT> points = PointsOf(bezier);
        ASSERT_EQ(points.size(), expected.size()) << c.what;
        for (size_t i = 0; i < points.size(); ++i) EXPECT_TRUE(SameBits(points[i], expected[i])) << c.what << " " << i;
        // The bounds read the anchors, whichever way the points are stored.
        const auto& anchors = static_cast<CVkBezier*>(bezier)->Anchors();
        for (size_t i = 0; i < anchors.size(); ++i) EXPECT_TRUE(SameBits(anchors[i], expected[i].anchor)) << c.what;
    }
}

// The reordering operations give the same points and end handles whether a run of line points is stored as
// anchors alone or with its handles (made so by a curve point appended and erased again).
TEST_F(PathComponents, ReorderingLinePointsDoesNotDependOnTheirStorage) {
    const std::vector<VKBEZIERPOINT> run = {LinePoint(0, 0), LinePoint(10, 0), LinePoint(10, 10), LinePoint(0, 0)};
    struct Case {
        const char* what;
        void (*apply)(CVkDataAccess&, void*);
    };
    const Case cases[] = {
        {"reverse", [](CVkDataAccess& s, void* b) { EXPECT_EQ(s.ReverseBezierPoint(b), 0u); }},
        {"reverse twice",
         [](CVkDataAccess& s, void* b) {
             EXPECT_EQ(s.ReverseBezierPoint(b), 0u);
             EXPECT_EQ(s.ReverseBezierPoint(b), 0u);
         }},
        {"rotate", [](CVkDataAccess& s, void* b) { EXPECT_EQ(s.RotateBezierPoint(b, 2), 0u); }},
        {"sort open", [](CVkDataAccess& s, void* b) { EXPECT_EQ(s.SortBezierPoint(b, 1, 0), 0u); }},
        {"sort closed", [](CVkDataAccess& s, void* b) { EXPECT_EQ(s.SortBezierPoint(b, 2, 1), 0u); }},
    };
    for (const Case& c : cases) {
        void* anchorsOnly = BezierOf(run);
        void* withHandles = BezierOf(run);
        VKBEZIERPOINT curve = Nth(3);
        ASSERT_EQ(VkGiSetBezierPoint(withHandles, &curve), 0u);
        ASSERT_EQ(static_cast<CVkBezier*>(withHandles)->ErasePoint(4), 0u);
        ASSERT_FALSE(static_cast<CVkBezier*>(anchorsOnly)->HasDetails());
        ASSERT_TRUE(static_cast<CVkBezier*>(withHandles)->HasDetails());
        for (void* bezier : {anchorsOnly, withHandles}) {
            ASSERT_EQ(VkGiSetBezierStartInPoint(bezier, VKPOINT{-1, 2}), 0u);
            c.apply(store, bezier);
        }
        const std::vector<VKBEZIERPOINT> a = PointsOf(anchorsOnly), b = PointsOf(withHandles);
        ASSERT_EQ(a.size(), b.size()) << c.what;
        for (size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(SameBits(a[i], b[i])) << c.what << " " << i;
        const auto* x = static_cast<CVkBezier*>(anchorsOnly);
        const auto* y = static_cast<CVkBezier*>(withHandles);
        EXPECT_TRUE(SameBits(x->GetStartIn(), y->GetStartIn())) << c.what;
        EXPECT_TRUE(SameBits(x->GetEndOut(), y->GetEndOut())) << c.what;
        EXPECT_EQ(x->GetEndOutSet(), y->GetEndOutSet()) << c.what;
    }
}

TEST_F(PathComponents, TrimmingAFinishedPathKeepsItsGeometry) {
    void* bezier = nullptr;
    void* path = BezierPath({LinePoint(0, 0), LinePoint(1, 0), Nth(2), LinePoint(3, 3), LinePoint(4, 0)}, &bezier);
    void* arc = ArcComponent(path, {Arc({4, 0}, {6, 0}, {5, 0}, 180, 1)});
    const std::vector<VKBEZIERPOINT> before = PointsOf(bezier);

    EXPECT_EQ(store.TrimPathStorage(nullptr), Code(5, 13));
    EXPECT_EQ(store.TrimPathStorage(bezier), Code(5, 14));  // a component is not a path
    ASSERT_EQ(store.TrimPathStorage(path), 0u);
    const auto* model = static_cast<CVkBezier*>(bezier);
    EXPECT_EQ(model->Anchors().capacity(), model->Anchors().size());
    EXPECT_EQ(static_cast<CVkArc*>(arc)->Points().capacity(), 1u);
    const std::vector<VKBEZIERPOINT> after = PointsOf(bezier);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(SameBits(after[i], before[i])) << i;

    // A trimmed component still takes more points.
    VKBEZIERPOINT more = LinePoint(9, 9);
    ASSERT_EQ(VkGiSetBezierPoint(bezier, &more), 0u);
    EXPECT_TRUE(SameBits(PointsOf(bezier).back(), more));
}

}  // namespace
