// End-to-end tests of the import builder: which paths and components the hand-overs become, the closing test
// with the moved last point, and what every finished path carries (colour, flags, bounds).
#include "interpreter/ImportTestSupport.h"

#include <cmath>

namespace importtest {
namespace {

constexpr double k = 0.025;  // default millimetres per plotter unit

void ExpectPoint(double x, double y, const VKPOINT& p, const char* what) {
    EXPECT_NEAR(x, p.x, 1e-12) << what;
    EXPECT_NEAR(y, p.y, 1e-12) << what;
}

// Every finished path: colour "Black" in slot 2 (kind 1, value zero), flags 0x07, stored bounds that hold
// every anchor and every arc end.
void ExpectFinished(const Document& doc) {
    for (const Path& path : doc.paths) {
        EXPECT_EQ(1, path.hasColor);
        EXPECT_EQ(1, path.color.kind);
        for (unsigned char byte : path.color.value) EXPECT_EQ(0, byte);
        EXPECT_EQ("Black", path.colorName);
        EXPECT_EQ(0x07, path.flags);
        auto inside = [&](const VKPOINT& p) {
            EXPECT_LE(path.bounds.left, p.x + 1e-9);
            EXPECT_GE(path.bounds.right, p.x - 1e-9);
            EXPECT_LE(path.bounds.bottom, p.y + 1e-9);
            EXPECT_GE(path.bounds.top, p.y - 1e-9);
        };
        for (const Component& c : path.components) {
            for (const VKBEZIERPOINT& p : c.points) inside(p.anchor);
            for (const VKARCPOINT& a : c.arcs) {
                inside(a.start);
                inside(a.end);
            }
        }
    }
}

struct OutlineCase {
    const char* name;
    std::string bytes;
    std::string outline;
};

class BuilderOutline : public ImportTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(BuilderOutline, GivesThesePathsAndComponents) {
    const OutlineCase& c = GetParam();
    Document doc = ImportOk(c.bytes);
    EXPECT_EQ(c.outline, Outline(doc)) << c.bytes;
    ExpectFinished(doc);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BuilderOutline,
    ::testing::Values(
        // The closing test at 0.1 mm (4 plotter units at 0.025 mm): (0,4) closes, (0,5) does not.
        OutlineCase{"SquareExactlyClosed", "PU0,0;PD100,0,100,100,0,100,0,0;", "C:B5"},
        OutlineCase{"SquareAlmostClosed", "PU0,0;PD100,0,100,100,0,100,0,1;", "C:B5"},
        OutlineCase{"SquareAtTheTolerance", "PU0,0;PD100,0,100,100,0,100,0,4;", "C:B5"},
        OutlineCase{"SquareBeyondTheTolerance", "PU0,0;PD100,0,100,100,0,100,0,5;", "O:B5"},
        // hypot(3, 3) x 0.025 = 0.106 mm: open although each coordinate is within 0.1 mm.
        OutlineCase{"DiagonalBeyondTheTolerance", "PU0,0;PD100,0,100,100,3,3;", "O:B4"},
        // A dot (zero-length segment) is a closed path of two equal points.
        OutlineCase{"Dot", "PU10,10;PD10,10;PU;", "C:B2"},
        OutlineCase{"LineArcLine", "PU0,0;PD100,0;AA100,100,90;PD300,100;", "O:B2,A1,B2"},
        OutlineCase{"ConsecutiveArcs", "PU0,0;PD;AA0,100,90;AA0,100,90;", "O:A2"},
        OutlineCase{"ArcsLineArc", "PU0,0;PD;AA0,100,90;PD150,100;AR0,100,90;", "O:A1,B2,A1"},
        // Lifting the pen finishes the path; further pen-up moves do nothing.
        OutlineCase{"PenUpFinishes", "PU0,0;PD10,0;PU20,0;PU30,0;PD40,0;PU;PU50,0;", "O:B2 | O:B2"},
        // The builder sees the pen state only with the next hand-over: lifting and lowering the pen in place
        // hands nothing over, and the next line goes on in the same path.
        OutlineCase{"PenLiftInPlaceKeepsThePath", "PU0,0;PD10,0;PU;PD20,0;", "O:B3"},
        // A true arc is drawn whatever the pen state and leaves the pen down.
        OutlineCase{"CircleWithThePenUp", "PU100,100;CI50;", "C:A1"},
        OutlineCase{"PenStaysDownAfterTheArc", "PU100,100;CI50;PA300,100;", "O:A1,B2"},
        OutlineCase{"ArcThenPenUpThenLine", "PU0,0;PD;AA0,100,90;PU200,0;PD200,200;", "O:A1 | O:B2"},
        OutlineCase{"GpglSquare", Etx("M0,0|D100,0,100,100,0,100,0,1|"), "C:B5"}),
    [](const ::testing::TestParamInfo<OutlineCase>& info) { return std::string(info.param.name); });

TEST_F(ImportTest, AlmostClosedLineMovesOnlyTheLastAnchor) {
    Document doc = ImportOk("PU0,0;PD100,0,100,100,0,100,0,1;");
    ASSERT_EQ("C:B5", Outline(doc));
    const std::vector<VKBEZIERPOINT>& pts = doc.paths[0].components[0].points;
    ExpectPoint(0, 0, pts[4].anchor, "moved onto the first point");
    // The handles stay where the point was drawn, (0, 1) x 0.025.
    ExpectPoint(0, 1 * k, pts[4].inHandle, "in handle");
    ExpectPoint(0, 1 * k, pts[4].outHandle, "out handle");
    ExpectPoint(0, 100 * k, pts[3].anchor, "the point before");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pts[i].anchor.x, pts[i].inHandle.x);
        EXPECT_EQ(pts[i].anchor.y, pts[i].outHandle.y);
    }
}

TEST_F(ImportTest, AlmostClosedArcMovesTheArcEnd) {
    // From (100,0) around (50,0) by 180 degrees to (0,0); the path began at (0,1), 0.025 mm away.
    Document doc = ImportOk("PU0,1;PD100,0;AA50,0,180;");
    ASSERT_EQ("C:B2,A1", Outline(doc));
    const VKARCPOINT& arc = doc.paths[0].components[1].arcs[0];
    ExpectPoint(0, 1 * k, arc.end, "arc end moved onto the first point");
    ExpectPoint(100 * k, 0, arc.start, "arc start");
    ExpectPoint(50 * k, 0, arc.center, "arc centre");
    EXPECT_DOUBLE_EQ(180, arc.sweep);
    EXPECT_EQ(1, arc.direction);
}

TEST_F(ImportTest, LineArcLineKeepsTheDrawingOrder) {
    // (0,0)-(100,0); arc around (100,100) from (100,0) by 90 degrees counter-clockwise to (200,100); then
    // a line on to (300,100) in a Bezier component of its own, starting at the arc's end.
    Document doc = ImportOk("PU0,0;PD100,0;AA100,100,90;PD300,100;");
    ASSERT_EQ("O:B2,A1,B2", Outline(doc));
    const Path& path = doc.paths[0];
    ExpectPoint(0, 0, path.components[0].points[0].anchor, "first");
    ExpectPoint(100 * k, 0, path.components[0].points[1].anchor, "second");
    const VKARCPOINT& arc = path.components[1].arcs[0];
    ExpectPoint(100 * k, 0, arc.start, "arc start");
    ExpectPoint(100 * k, 100 * k, arc.center, "arc centre");
    ExpectPoint(200 * k, 100 * k, arc.end, "arc end");
    EXPECT_DOUBLE_EQ(90, arc.sweep);
    EXPECT_EQ(1, arc.direction);
    ExpectPoint(200 * k, 100 * k, path.components[2].points[0].anchor, "line after the arc");
    ExpectPoint(300 * k, 100 * k, path.components[2].points[1].anchor, "its end");
    EXPECT_EQ(0, path.closed);
    // Bounds from the components: the arc's extreme point (200,100) lies on the right; the top is y = 100.
    EXPECT_DOUBLE_EQ(100 * k, path.bounds.top);
    EXPECT_DOUBLE_EQ(0, path.bounds.left);
    EXPECT_DOUBLE_EQ(300 * k, path.bounds.right);
    EXPECT_DOUBLE_EQ(0, path.bounds.bottom);
}

TEST_F(ImportTest, ConsecutiveArcsShareOneComponent) {
    // Around (0,100): (0,0) to (100,100), then (100,100) to (0,200).
    Document doc = ImportOk("PU0,0;PD;AA0,100,90;AA0,100,90;");
    ASSERT_EQ("O:A2", Outline(doc));
    const std::vector<VKARCPOINT>& arcs = doc.paths[0].components[0].arcs;
    ExpectPoint(0, 0, arcs[0].start, "first start");
    ExpectPoint(100 * k, 100 * k, arcs[0].end, "first end");
    ExpectPoint(100 * k, 100 * k, arcs[1].start, "second start");
    ExpectPoint(0, 200 * k, arcs[1].end, "second end");
}

TEST_F(ImportTest, FullCircleBoundsAreTheCircles) {
    // CI50 around (100,100): radius 50 x 0.025 = 1.25 mm around (2.5, 2.5).
    Document doc = ImportOk("PU100,100;CI50;");
    ASSERT_EQ("C:A1", Outline(doc));
    const VKARCPOINT& arc = doc.paths[0].components[0].arcs[0];
    ExpectPoint(150 * k, 100 * k, arc.start, "start at C + (r, 0)");
    ExpectPoint(150 * k, 100 * k, arc.end, "ends where it started");
    EXPECT_DOUBLE_EQ(360, arc.sweep);
    const VKRECT& b = doc.paths[0].bounds;
    EXPECT_DOUBLE_EQ(3.75, b.top);
    EXPECT_DOUBLE_EQ(1.25, b.left);
    EXPECT_DOUBLE_EQ(3.75, b.right);
    EXPECT_DOUBLE_EQ(1.25, b.bottom);
}

// An arc around (0, 2.5 mm) from the origin, radius 2.5 mm: up to a full turn its bounds are those of the
// part of the circle it passes; from a full turn on, in either direction, the whole circle, wherever the
// arc ends.
TEST_F(ImportTest, ArcBoundsCoverTheWholeCircleFromOneTurnOn) {
    struct Case {
        const char* sweep;
        double left, right, bottom, top;
    };
    const Case cases[] = {
        {"90", 0, 2.5, 0, 2.5},        {"-90", -2.5, 0, 0, 2.5},       {"270", -2.5, 2.5, 0, 5},
        {"360", -2.5, 2.5, 0, 5},      {"-360", -2.5, 2.5, 0, 5},      {"360.5", -2.5, 2.5, 0, 5},
        {"450", -2.5, 2.5, 0, 5},      {"-450", -2.5, 2.5, 0, 5},      {"720", -2.5, 2.5, 0, 5},
        {"-720", -2.5, 2.5, 0, 5},     {"1000", -2.5, 2.5, 0, 5},      {"-1000", -2.5, 2.5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sweep);
        Document doc = ImportOk(std::string("IN;PU0,0;PD;AA0,100,") + c.sweep + ";PU;");
        ASSERT_EQ(1u, doc.paths.size());
        const VKRECT& b = doc.paths[0].bounds;
        EXPECT_NEAR(c.left, b.left, 1e-9);
        EXPECT_NEAR(c.right, b.right, 1e-9);
        EXPECT_NEAR(c.bottom, b.bottom, 1e-9);
        EXPECT_NEAR(c.top, b.top, 1e-9);
    }
}

TEST_F(ImportTest, PathStillOpenAtTheEndIsFinished) {
    Document doc = ImportOk("PU0,0;PD100,0,100,100;");
    ASSERT_EQ("O:B3", Outline(doc));
    ExpectFinished(doc);
    EXPECT_DOUBLE_EQ(2.5, doc.paths[0].bounds.top);
    EXPECT_DOUBLE_EQ(2.5, doc.paths[0].bounds.right);
}

}  // namespace
}  // namespace importtest
