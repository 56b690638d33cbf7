// Both SVG flavours in a real renderer: rsvg-convert draws the plain SVG (points) and the Inkscape flavour
// (millimetres, y flipped in the numbers) of the same drawing at the same resolution, and they give a page of
// the same true size with the ink in the same pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "PngImage.h"
#include "SvgWriter.h"
#include "ToolTestSupport.h"

namespace tooltest {
namespace {

plotimport::Anchor Corner(double xMm, double yMm) {
    const plotimport::Point p{HostCoordinate(xMm), HostCoordinate(yMm)};
    return {p, p, p};
}

// A frame 100 x 60 mm with its corner at the origin, a diagonal, and a circle of 15 mm radius drawn as four
// cubic pieces, all 0.5 mm wide.
plotimport::PathList Drawing() {
    plotimport::PathList list;
    plotimport::DrawnPath p;
    p.stroke = {true, {0, 0, 0}};
    p.strokeWidth = 0.5 / kMillimetresPerPoint;
    p.anchors = {Corner(0, 0), Corner(100, 0), Corner(100, 60), Corner(0, 60)};
    p.closed = true;
    list.paths.push_back(p);
    p.anchors = {Corner(10, 10), Corner(50, 50)};
    p.closed = false;
    list.paths.push_back(p);
    const double cx = 70, cy = 30, r = 15, h = r * 0.5522847498;
    p.anchors.clear();
    const double turn[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& d : turn) {
        plotimport::Anchor a = Corner(cx + r * d[0], cy + r * d[1]);
        // Tangents run counter-clockwise: direction (-d[1], d[0]).
        a.in = {HostCoordinate(cx + r * d[0] + h * d[1]), HostCoordinate(cy + r * d[1] - h * d[0])};
        a.out = {HostCoordinate(cx + r * d[0] - h * d[1]), HostCoordinate(cy + r * d[1] + h * d[0])};
        p.anchors.push_back(a);
    }
    p.closed = true;
    list.paths.push_back(p);
    return list;
}

GreyImage Render(const ScratchDir& dir, const std::string& name, const plotimport::PathList& drawing,
                 plotimport::SvgFlavour flavour) {
    plotimport::SvgOptions options;
    options.flavour = flavour;
    const std::string svg = dir.File(name + ".svg"), png = dir.File(name + ".png");
    std::FILE* out = std::fopen(svg.c_str(), "wb");
    EXPECT_NE(out, nullptr);
    EXPECT_TRUE(plotimport::WriteSvg(drawing, out, options));
    std::fclose(out);
    const std::string command = "rsvg-convert --dpi-x 96 --dpi-y 96 -b white -o '" + png + "' '" + svg + "'";
    EXPECT_EQ(RunShell(command), 0) << command;
    GreyImage image;
    std::string why;
    EXPECT_TRUE(DecodePng(ReadFile(png), image, why)) << why;
    return image;
}

TEST(SvgFlavourRender, InkscapeFlavourDrawsTheSamePixelsAtTheSameTrueSize) {
    if (RunShell("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin); the renderer check needs it";
    ScratchDir dir;
    const plotimport::PathList drawing = Drawing();
    const GreyImage plain = Render(dir, "plain", drawing, plotimport::SvgFlavour::kPlain);
    const GreyImage ink = Render(dir, "inkscape", drawing, plotimport::SvgFlavour::kInkscape);
    ASSERT_GT(plain.width, 0);
    // The page: the art (100.5 x 60.5 mm with the stroke) and its margin of 1 mm each side, at 96 dpi.
    const double pixelsPerMm = 96 / 25.4;
    EXPECT_NEAR(plain.width, 102.5 * pixelsPerMm, 2);
    EXPECT_NEAR(plain.height, 62.5 * pixelsPerMm, 2);
    EXPECT_NEAR(ink.width, plain.width, 1);
    EXPECT_NEAR(ink.height, plain.height, 1);

    // Every dark pixel of one has a dark pixel at most one pixel away in the other.
    auto darkNear = [](const GreyImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.At(x + dx, y + dy) < 160) return true;
        return false;
    };
    std::size_t dark = 0, unmatched = 0;
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            if (plain.At(x, y) < 96) {
                ++dark;
                unmatched += darkNear(ink, x, y) ? 0 : 1;
            }
            if (ink.At(x, y) < 96) unmatched += darkNear(plain, x, y) ? 0 : 1;
        }
    EXPECT_GT(dark, 1000u);
    EXPECT_EQ(unmatched, 0u);

    // The frame's lower left corner (the origin) is one margin in from the image's lower left corner, where
    // host y up becomes image y down; the circle's top is dark in both.
    const int originX = static_cast<int>(std::lround(1.25 * pixelsPerMm));
    const int originY = plain.height - 1 - static_cast<int>(std::lround(1.25 * pixelsPerMm));
    EXPECT_TRUE(darkNear(plain, originX, originY));
    EXPECT_TRUE(darkNear(ink, originX, originY));
    const int topX = originX + static_cast<int>(std::lround(70 * pixelsPerMm));
    const int topY = originY - static_cast<int>(std::lround(45 * pixelsPerMm));
    EXPECT_TRUE(darkNear(plain, topX, topY));
    EXPECT_TRUE(darkNear(ink, topX, topY));
    EXPECT_FALSE(darkNear(ink, topX, topY + static_cast<int>(std::lround(5 * pixelsPerMm))));
}

}  // namespace
}  // namespace tooltest
