// plotimport's measurements of a drawing: the bounds in the JSON and in --stats, and the --stats cut length
// checked against the length of what the SVG draws.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

using nlohmann::json;

struct StatsLine {
    double left = NAN, right = NAN, bottom = NAN, top = NAN, cutLength = NAN;
};

// The figures of the first layer line of --stats.
StatsLine ReadStats(const std::string& out) {
    StatsLine s;
    const std::size_t bounds = out.find(", x ");
    if (bounds != std::string::npos &&
        std::sscanf(out.c_str() + bounds, ", x %lf to %lf mm, y %lf to %lf mm", &s.left, &s.right, &s.bottom,
                    &s.top) != 4)
        s.left = s.right = s.bottom = s.top = NAN;
    const std::size_t cut = out.find("cut length ");
    if (cut != std::string::npos && std::sscanf(out.c_str() + cut, "cut length %lf mm", &s.cutLength) != 1)
        s.cutLength = NAN;
    return s;
}

StatsLine RunStats(const ScratchDir& dir, const std::string& plot) {
    const std::string in = dir.Write("in.plt", plot);
    const RunResult run = RunPlotImport({in, "--stats", "-o", "out.svg"}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    return ReadStats(run.out);
}

// An arc around (0, 2.5 mm) from the origin, radius 2.5 mm: beyond a quarter turn it passes the circle's
// left or right side, and from a full turn on, in either direction, it covers the whole circle, wherever it
// ends. The JSON carries each path's bounds and --stats their union.
TEST(PlotImportMeasure, ArcBoundsInTheJsonAndTheStats) {
    struct Case {
        const char* sweep;
        double left, right, bottom, top;
    };
    const Case cases[] = {
        {"90", 0, 2.5, 0, 2.5},     {"-90", -2.5, 0, 0, 2.5},   {"-360", -2.5, 2.5, 0, 5},
        {"370", -2.5, 2.5, 0, 5},   {"450", -2.5, 2.5, 0, 5},   {"-450", -2.5, 2.5, 0, 5},
        {"720", -2.5, 2.5, 0, 5},   {"1000", -2.5, 2.5, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sweep);
        ScratchDir dir;
        const std::string plot = std::string("IN;PU0,0;PD;AA0,100,") + c.sweep + ";PU;";
        const StatsLine stats = RunStats(dir, plot);
        EXPECT_NEAR(stats.left, c.left, 5e-4);
        EXPECT_NEAR(stats.right, c.right, 5e-4);
        EXPECT_NEAR(stats.bottom, c.bottom, 5e-4);
        EXPECT_NEAR(stats.top, c.top, 5e-4);

        ASSERT_EQ(RunPlotImport({"in.plt", "-o", "out.json"}, dir.Path()).status, 0);
        const json doc = json::parse(ReadFile(dir.File("out.json")));
        const json& bounds = doc["layers"][0]["paths"][0]["bounds"];
        EXPECT_NEAR(bounds["left"].get<double>(), c.left, 1e-9);
        EXPECT_NEAR(bounds["right"].get<double>(), c.right, 1e-9);
        EXPECT_NEAR(bounds["bottom"].get<double>(), c.bottom, 1e-9);
        EXPECT_NEAR(bounds["top"].get<double>(), c.top, 1e-9);
    }
}

// The length of the SVG's paths in millimetres, curves measured as fine polylines.
double DrawnLength(const SvgDocument& svg) {
    struct P {
        double x, y;
    };
    auto distance = [](P a, P b) { return std::hypot(b.x - a.x, b.y - a.y); };
    double length = 0;
    for (const SvgPath& path : svg.paths) {
        P at{0, 0}, start{0, 0};
        for (const SvgCommand& c : path.commands) {
            const std::vector<double>& n = c.numbers;
            const std::size_t wanted = c.op == 'C' ? 6 : (c.op == 'Z' ? 0 : 2);
            if (n.size() != wanted) {
                ADD_FAILURE() << "unexpected path data: " << c.op << " with " << n.size() << " numbers";
                return NAN;
            }
            if (c.op == 'M') {
                at = start = {n[0], n[1]};
            } else if (c.op == 'L') {
                length += distance(at, {n[0], n[1]});
                at = {n[0], n[1]};
            } else if (c.op == 'C') {
                const P p0 = at, p1{n[0], n[1]}, p2{n[2], n[3]}, p3{n[4], n[5]};
                P prev = p0;
                constexpr int kSteps = 4000;
                for (int i = 1; i <= kSteps; ++i) {
                    const double t = static_cast<double>(i) / kSteps, u = 1 - t;
                    const P q{u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
                              u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
                    length += distance(prev, q);
                    prev = q;
                }
                at = p3;
            } else if (c.op == 'Z') {
                length += distance(at, start);
                at = start;
            }
        }
    }
    return length * kMillimetresPerPoint;
}

// The cut length is what the drawing cuts: every piece the SVG draws, the way from one component of a path
// to the next and the way back of a closed path included.
TEST(PlotImportMeasure, CutLengthIsTheLengthOfWhatIsDrawn) {
    struct Case {
        const char* what;
        const char* plot;
        double cutLength;  // mm, as --stats prints it
    };
    const Case cases[] = {
        {"closed square back at its start", "IN;PU0,0;PD400,0,400,400,0,400,0,0;PU;", 40.000},
        // Closed 0.075 mm short of its start: the closing point carries the in handle of the way back, a
        // curve out to (0, 0.075) and back, 8/9 x 0.075 = 0.067 mm long.
        {"closed short of its start", "IN;PU0,0;PD400,0,400,400,0,400,0,3;PU;", 40.067},
        // The circle (2 pi x 2.5 mm), the way from its end back to the centre (2.5 mm), then 0.25 mm.
        {"circle, then a line from its centre", "IN;PA0,0;PD;CI100;PR10,0;PU;", 18.458},
        // A line of 2.5 mm, a quarter arc of radius 2.5 mm (3.927 mm) and another line of 2.5 mm.
        {"line, arc, line", "IN;PU0,0;PD100,0;AA100,100,90;PD300,100;PU;", 8.927},
        // An arc of one and a quarter turns: 1.25 x 2 pi x 2.5 mm.
        {"arc beyond one turn", "IN;PU0,0;PD;AA0,100,450;PU;", 19.635},
        // Two open paths, 2.5 + 2.5 and 5 mm: the pen-up move between them is not cut.
        {"two paths", "IN;PU0,0;PD100,0,100,100;PU0,400;PD200,400;PU;", 10.000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const StatsLine stats = RunStats(dir, c.plot);
        EXPECT_NEAR(stats.cutLength, c.cutLength, 5e-4);
        // The figure agrees with the drawing to the SVG's precision (host points in single precision, arcs
        // as cubic pieces).
        EXPECT_NEAR(stats.cutLength, DrawnLength(ParseSvg(ReadFile(dir.File("out.svg")))), 2e-3);
    }
}

}  // namespace
}  // namespace tooltest
