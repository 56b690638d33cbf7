// The SVG in a real renderer: rsvg-convert rasterises a sample's SVG, and the pixels along a straight piece
// of the imported drawing are dark while the page's margin is white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "PngImage.h"
#include "ToolTestSupport.h"

namespace tooltest {
namespace {

TEST(PlotImportRender, RsvgConvertDrawsTheSampleWhereTheSvgSaysAndNothingElse) {
    if (RunShell("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert is not installed (Debian package librsvg2-bin); the renderer check needs it";
    const auto samples = SamplePlotFiles();
    ASSERT_FALSE(samples.empty()) << "no sample plot files in samples/";
    const std::string sample = samples.front();
    SCOPED_TRACE(sample);

    // A straight piece of the reference import: two different anchors of a Bezier component.
    const RefDocument ref = ImportInProcess(sample, 0.025);
    ASSERT_EQ(ref.result, 0u);
    VKPOINT a{}, b{};
    bool found = false;
    for (const RefPath& p : ref.paths)
        for (const auto& points : p.bezier)
            for (std::size_t k = 1; !found && k < points.size(); ++k)
                if (std::hypot(points[k].anchor.x - points[k - 1].anchor.x, points[k].anchor.y - points[k - 1].anchor.y) > 5) {
                    a = points[k - 1].anchor;
                    b = points[k].anchor;
                    found = true;
                }
    ASSERT_TRUE(found) << "the sample has no straight piece longer than 5 mm";

    ScratchDir dir;
    ASSERT_EQ(RunPlotImport({sample, "-o", dir.File("out.svg")}, dir.Path()).status, 0);
    const SvgDocument svg = ParseSvg(ReadFile(dir.File("out.svg")));
    // 72 dots per inch make one point one pixel; the zoom makes the 0.25 pt stroke some pixels wide.
    const double zoom = std::min(8.0, 2400.0 / std::max(svg.viewBox[2], svg.viewBox[3]));
    char command[1024];
    std::snprintf(command, sizeof command, "rsvg-convert --dpi-x 72 --dpi-y 72 -z %.4f -b white -o '%s' '%s'", zoom,
                  dir.File("out.png").c_str(), dir.File("out.svg").c_str());
    ASSERT_EQ(RunShell(command), 0) << command;
    GreyImage image;
    std::string why;
    ASSERT_TRUE(DecodePng(ReadFile(dir.File("out.png")), image, why)) << why;
    ASSERT_GT(image.width, 0);
    const double scale = image.width / svg.viewBox[2];

    // Host (x, y) in points is SVG (x, -y); the viewBox's corner is the image's corner.
    auto pixel = [&](VKPOINT mm) {
        return std::pair<int, int>{static_cast<int>(std::floor((mm.x / kMillimetresPerPoint - svg.viewBox[0]) * scale)),
                                   static_cast<int>(std::floor((-mm.y / kMillimetresPerPoint - svg.viewBox[1]) * scale))};
    };
    // The darkest pixel next to a point on the line (the stroke may fall between pixel centres).
    auto darkest = [&](std::pair<int, int> p) {
        int v = 255;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) v = std::min(v, image.At(p.first + dx, p.second + dy));
        return v;
    };
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        const VKPOINT on{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        EXPECT_LT(darkest(pixel(on)), 100) << "no stroke at t = " << t;
    }
    // The margin holds no art: the image's corners are white.
    for (auto [x, y] : {std::pair<int, int>{1, 1}, {image.width - 2, 1}, {1, image.height - 2}, {image.width - 2, image.height - 2}})
        EXPECT_GE(image.At(x, y), 250) << "at " << x << ", " << y;
}

}  // namespace
}  // namespace tooltest
