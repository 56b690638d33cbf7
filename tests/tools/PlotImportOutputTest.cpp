// plotimport's outputs: the samples to SVG and JSON, checked against the document the library imports from
// the same file, the placement of the page, and the --stats figures.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

using nlohmann::json;

double Single(double v) { return static_cast<double>(static_cast<float>(v)); }

TEST(PlotImportOutput, SamplesBecomeSvgWithOnePathPerImportedPathInHostPoints) {
    const auto samples = SamplePlotFiles();
    ASSERT_FALSE(samples.empty()) << "no sample plot files in samples/";
    for (const std::string& sample : samples) {
        SCOPED_TRACE(sample);
        const RefDocument ref = ImportInProcess(sample, 0.025);
        ASSERT_EQ(ref.result, 0u);
        ASSERT_FALSE(ref.paths.empty());

        ScratchDir dir;
        const RunResult run = RunPlotImport({sample, "-o", dir.File("out.svg")}, dir.Path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const SvgDocument svg = ParseSvg(ReadFile(dir.File("out.svg")));
        EXPECT_EQ(svg.groupTransform, "scale(1,-1)");
        ASSERT_EQ(svg.paths.size(), ref.paths.size());

        for (std::size_t i = 0; i < ref.paths.size(); ++i) {
            const RefPath& r = ref.paths[i];
            const SvgPath& p = svg.paths[i];
            SCOPED_TRACE("path " + std::to_string(i));
            EXPECT_EQ(p.fill, "none");
            EXPECT_EQ(p.stroke, "#000000");
            EXPECT_EQ(p.strokeWidth, "0.25");
            ASSERT_FALSE(p.commands.empty());
            EXPECT_EQ(p.commands.front().op, 'M');
            EXPECT_EQ(p.commands.back().op == 'Z', r.closed);
            // A path that starts with a Bezier component starts at its first anchor, divided by 0.35277829
            // and rounded to single precision; the next anchors are the ends of straight pieces (L). The
            // numbers are written to read back exactly in single precision.
            if (r.kinds.front() != 2) continue;
            const auto& points = r.bezier.front();
            ASSERT_EQ(p.commands[0].numbers.size(), 2u);
            EXPECT_EQ(Single(p.commands[0].numbers[0]), HostCoordinate(points[0].anchor.x));
            EXPECT_EQ(Single(p.commands[0].numbers[1]), HostCoordinate(points[0].anchor.y));
            for (std::size_t k = 1; k < points.size() && k < p.commands.size() && k < 4; ++k) {
                ASSERT_EQ(p.commands[k].op, 'L');
                EXPECT_EQ(Single(p.commands[k].numbers[0]), HostCoordinate(points[k].anchor.x));
                EXPECT_EQ(Single(p.commands[k].numbers[1]), HostCoordinate(points[k].anchor.y));
            }
        }
    }
}

TEST(PlotImportOutput, SamplesBecomeJsonHoldingTheImportedDocument) {
    for (const std::string& sample : SamplePlotFiles()) {
        SCOPED_TRACE(sample);
        const RefDocument ref = ImportInProcess(sample, 0.025);
        ScratchDir dir;
        const RunResult run = RunPlotImport({sample, "-o", dir.File("out.json")}, dir.Path());
        ASSERT_EQ(run.status, 0) << run.err;
        const json doc = json::parse(ReadFile(dir.File("out.json")));
        EXPECT_EQ(doc["units"], "mm");
        ASSERT_EQ(doc["layers"].size(), 1u);
        const json& layer = doc["layers"][0];
        EXPECT_EQ(layer["name"], ref.layerName);
        ASSERT_EQ(layer["paths"].size(), ref.paths.size());
        for (std::size_t i = 0; i < ref.paths.size(); ++i) {
            const json& p = layer["paths"][i];
            const RefPath& r = ref.paths[i];
            EXPECT_EQ(p["closed"], r.closed);
            EXPECT_EQ(p["flags"], r.flags);
            EXPECT_EQ(p["color2"]["name"], "Black");
            ASSERT_EQ(p["components"].size(), r.kinds.size());
            for (std::size_t c = 0; c < r.kinds.size(); ++c) {
                const json& comp = p["components"][c];
                if (r.kinds[c] == 5) {
                    EXPECT_EQ(comp["type"], "arc");
                    EXPECT_FALSE(comp["arcs"].empty());
                    continue;
                }
                if (r.kinds[c] != 2) continue;
                EXPECT_EQ(comp["type"], "bezier");
                const auto& points = r.bezier[c];
                ASSERT_EQ(comp["points"].size(), points.size());
                // Doubles survive JSON exactly: the writer prints 17 significant digits.
                for (std::size_t k = 0; k < points.size(); ++k) {
                    const json& q = comp["points"][k];
                    EXPECT_EQ(q["anchor"][0].get<double>(), points[k].anchor.x);
                    EXPECT_EQ(q["anchor"][1].get<double>(), points[k].anchor.y);
                    EXPECT_EQ(q["in"][0].get<double>(), points[k].inHandle.x);
                    EXPECT_EQ(q["out"][1].get<double>(), points[k].outHandle.y);
                }
            }
        }
    }
}

// The page fits the art wherever it lies: the viewBox is in host points and holds the art's flipped bounds
// with a margin, and width and height in pt equal the viewBox's, so one unit is one point.
TEST(PlotImportOutput, PageFitsTheArtWhateverItsLowestCoordinates) {
    struct Case {
        const char* plot;
        double left, bottom, right, top;  // millimetres
    };
    const Case cases[] = {
        {"IN;PU0,0;PD4000,0,4000,2000;PU;", 0, 0, 100, 50},
        {"IN;PU-4000,-6000;PD-2000,-6000,-2000,-5000;PU;", -100, -150, -50, -125},
        {"IN;PU40000,40000;PD44000,42000;PU;", 1000, 1000, 1100, 1050},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot);
        ScratchDir dir;
        const std::string in = dir.Write("in.plt", c.plot);
        const RunResult run = RunPlotImport({in, "-o", dir.File("out.svg")}, dir.Path());
        ASSERT_EQ(run.status, 0) << run.err;
        const SvgDocument svg = ParseSvg(ReadFile(dir.File("out.svg")));
        const double* box = svg.viewBox;
        // SVG x runs as host x; SVG y is host y negated, so the art spans -top .. -bottom.
        const double left = c.left / kMillimetresPerPoint, right = c.right / kMillimetresPerPoint;
        const double top = -c.top / kMillimetresPerPoint, bottom = -c.bottom / kMillimetresPerPoint;
        EXPECT_LT(box[0], left);
        EXPECT_GT(box[0], left - 0.05 * (right - left) - 2);
        EXPECT_LT(box[1], top);
        EXPECT_GT(box[0] + box[2], right);
        EXPECT_GT(box[1] + box[3], bottom);
        EXPECT_LT(box[1] + box[3], bottom + 0.05 * (bottom - top) + 2);
        ASSERT_GT(svg.width.size(), 2u);
        EXPECT_EQ(svg.width.substr(svg.width.size() - 2), "pt");
        EXPECT_DOUBLE_EQ(std::stod(svg.width), box[2]);
        EXPECT_DOUBLE_EQ(std::stod(svg.height), box[3]);
    }
}

TEST(PlotImportOutput, DashWritesSvgToStandardOutputAndNoFile) {
    ScratchDir dir;
    const std::string in = dir.Write("in.plt", "IN;PU0,0;PD400,0;PU;");
    const RunResult run = RunPlotImport({in, "-o", "-"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ParseSvg(run.out).paths.size(), 1u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"in.plt"});
}

TEST(PlotImportOutput, WithoutOutputTheSvgLandsBesideTheInput) {
    ScratchDir dir;
    const std::string in = dir.Write("cut.plt", "IN;PU0,0;PD400,0;PU;");
    const RunResult run = RunPlotImport({"cut.plt"}, dir.Path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"cut.plt", "cut.svg"}));
    EXPECT_EQ(ParseSvg(ReadFile(dir.File("cut.svg"))).paths.size(), 1u);
}

TEST(PlotImportOutput, AnExistingOutputIsReplacedWhole) {
    // A large old file is held open over the rename and let go while the program ends; a small one is not.
    for (std::size_t oldSize : {std::size_t{100000}, std::size_t{3} << 20}) {
        ScratchDir dir;
        const std::string in = dir.Write("in.plt", "IN;PU0,0;PD400,0;PU;");
        dir.Write("out.svg", std::string(oldSize, 'x'));
        ASSERT_EQ(RunPlotImport({in, "-o", "out.svg"}, dir.Path()).status, 0) << oldSize;
        EXPECT_EQ(ParseSvg(ReadFile(dir.File("out.svg"))).paths.size(), 1u) << oldSize;
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in.plt", "out.svg"})) << oldSize;
    }
}

TEST(PlotImportOutput, ALargeOutputReplacesItselfAndALinkIsReplacedNotFollowed) {
    ScratchDir dir;
    std::string plot = "IN;";
    for (int path = 0; path < 3000; ++path) {
        plot += "PU" + std::to_string(path * 7 % 30000) + "," + std::to_string(path * 13 % 30000) + ";PD";
        for (int k = 1; k < 50; ++k)
            plot += (k > 1 ? "," : "") + std::to_string((path * 31 + k * 577) % 30000) + "," +
                    std::to_string((path * 17 + k * 911) % 30000);
        plot += ";\n";
    }
    const std::string in = dir.Write("in.plt", plot + "PU;");
    ASSERT_EQ(RunPlotImport({in, "-o", "first.svg"}, dir.Path()).status, 0);
    const std::string first = ReadFile(dir.File("first.svg"));
    ASSERT_GT(first.size(), std::size_t{2} << 20) << "the drawing makes an output of megabytes";

    // Run again over its own output, and over a link to a large file, whose file stays as it was.
    ASSERT_EQ(RunPlotImport({in, "-o", "first.svg"}, dir.Path()).status, 0);
    EXPECT_EQ(ReadFile(dir.File("first.svg")), first);
    const std::string kept(std::size_t{3} << 20, 'k');
    dir.Write("kept.svg", kept);
    ASSERT_EQ(symlink("kept.svg", dir.File("link.svg").c_str()), 0);
    ASSERT_EQ(RunPlotImport({in, "-o", "link.svg"}, dir.Path()).status, 0);
    EXPECT_EQ(ReadFile(dir.File("link.svg")), first);
    EXPECT_EQ(ReadFile(dir.File("kept.svg")), kept);
    struct stat info {};
    ASSERT_EQ(lstat(dir.File("link.svg").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself is replaced";
}

// A pipe or a device at the output's name is written to, as a shell's redirection would, and never replaced
// by a file: as root, renaming onto /dev/null would have put a regular file there.
TEST(PlotImportOutput, APipeOrADeviceAtTheOutputIsWrittenToNotReplaced) {
    ScratchDir dir;
    const std::string in = dir.Write("in.plt", "IN;PU0,0;PD400,0;PU;");
    ASSERT_EQ(mkfifo(dir.File("pipe.svg").c_str(), 0600), 0);
    // Open before the program runs, which would otherwise wait for a reader; one path fits the pipe's buffer.
    const int reader = open(dir.File("pipe.svg").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const RunResult run = RunPlotImport({in, "-o", "pipe.svg"}, dir.Path());
    EXPECT_EQ(run.status, 0) << run.err;
    std::string piped;
    char buffer[4096];
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) piped.append(buffer, static_cast<std::size_t>(n));
    close(reader);
    EXPECT_EQ(ParseSvg(piped).paths.size(), 1u);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"in.plt", "pipe.svg"}));

    struct Device {
        const char* path;
        int status;
    };
    for (const Device& device : {Device{"/dev/null", 0}, Device{"/dev/full", 1}}) {
        struct stat before {};
        if (lstat(device.path, &before) != 0 || !S_ISCHR(before.st_mode)) continue;  // not a device here
        const RunResult written = RunPlotImport({in, "-o", device.path}, dir.Path());
        EXPECT_EQ(written.status, device.status) << device.path << ": " << written.err;
        struct stat after {};
        ASSERT_EQ(lstat(device.path, &after), 0) << device.path;
        EXPECT_TRUE(S_ISCHR(after.st_mode)) << device.path;
        EXPECT_EQ(after.st_rdev, before.st_rdev) << device.path;
    }
}

// --stats: per layer, paths, points, bounds and cut length in millimetres.
TEST(PlotImportOutput, StatsGiveTheFiguresOfKnownShapes) {
    struct Case {
        const char* plot;
        const char* step;
        const char* line;
    };
    const Case cases[] = {
        // A 4000-unit square at 0.025 mm per unit: 100 mm sides, 4 x 100 = 400 mm; five points, the last
        // repeating the first.
        {"IN;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;", "0.025",
         "layer \"SVPlotFileLayer\": 1 paths, 5 points, x 0.000 to 100.000 mm, y 0.000 to 100.000 mm, "
         "cut length 400.000 mm\n"},
        // The same at 0.01 mm per unit: 40 mm sides, 160 mm.
        {"IN;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;", "0.01",
         "layer \"SVPlotFileLayer\": 1 paths, 5 points, x 0.000 to 40.000 mm, y 0.000 to 40.000 mm, "
         "cut length 160.000 mm\n"},
        // Two open paths below and left of the origin: 100 + 50 and 25 mm.
        {"IN;PU-4000,-2000;PD0,-2000,0,0;PU-4000,-4000;PD-4000,-3000;PU;", "0.025",
         "layer \"SVPlotFileLayer\": 2 paths, 5 points, x -100.000 to 0.000 mm, y -100.000 to 0.000 mm, "
         "cut length 175.000 mm\n"},
        // A quarter circle of radius 1000 units = 25 mm around (0, 25 mm) from the origin counter-clockwise
        // to (25, 25): 25 x pi / 2 = 39.270 mm, one arc record.
        {"IN;PU0,0;PD;AA0,1000,90;PU;", "0.025",
         "layer \"SVPlotFileLayer\": 1 paths, 1 points, x 0.000 to 25.000 mm, y 0.000 to 25.000 mm, "
         "cut length 39.270 mm\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plot);
        ScratchDir dir;
        const std::string in = dir.Write("in.plt", c.plot);
        const RunResult run = RunPlotImport({in, "--stats", "--step", c.step, "-o", "out.svg"}, dir.Path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.line);
    }
}

}  // namespace
}  // namespace tooltest
