// The SVG in a real renderer: rsvg-convert rasterises a sample's SVG, and the pixels along a straight piece
// of the imported drawing are dark while the page's margin is white.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

// An 8-bit RGB or RGBA PNG, decoded to grey levels. The C library's zlib (always present; the development
// headers need not be) inflates the image data.
struct GreyImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> grey;
    int At(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

std::uint32_t BigEndian32(const std::string& s, std::size_t at) {
    return (std::uint32_t{static_cast<unsigned char>(s[at])} << 24) |
           (std::uint32_t{static_cast<unsigned char>(s[at + 1])} << 16) |
           (std::uint32_t{static_cast<unsigned char>(s[at + 2])} << 8) | std::uint32_t{static_cast<unsigned char>(s[at + 3])};
}

int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

bool DecodePng(const std::string& png, GreyImage& image, std::string& why) {
    using Uncompress = int (*)(unsigned char*, unsigned long*, const unsigned char*, unsigned long);
    void* zlib = dlopen("libz.so.1", RTLD_NOW);
    if (zlib == nullptr) return why = "no libz.so.1", false;
    auto uncompress = reinterpret_cast<Uncompress>(dlsym(zlib, "uncompress"));
    if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return why = "not a PNG", false;
    std::string data;
    int channels = 0;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian32(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            image.width = static_cast<int>(BigEndian32(png, at + 8));
            image.height = static_cast<int>(BigEndian32(png, at + 12));
            const int depth = static_cast<unsigned char>(png[at + 16]), colour = static_cast<unsigned char>(png[at + 17]);
            const int interlace = static_cast<unsigned char>(png[at + 20]);
            if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) return why = "unexpected PNG kind", false;
            channels = colour == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            data += png.substr(at + 8, length);
        }
        at += 12 + length;
    }
    const std::size_t stride = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(channels);
    std::vector<unsigned char> raw((stride + 1) * static_cast<std::size_t>(image.height));
    unsigned long rawSize = raw.size();
    const int z = uncompress(raw.data(), &rawSize, reinterpret_cast<const unsigned char*>(data.data()), data.size());
    dlclose(zlib);
    if (z != 0 || rawSize != raw.size()) return why = "image data does not inflate", false;

    // Undo the per-row filters (none, sub, up, average, Paeth), then blend onto white and take the luma.
    std::vector<unsigned char> prev(stride, 0), row(stride);
    image.grey.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) {
        const unsigned char* in = &raw[static_cast<std::size_t>(y) * (stride + 1)];
        const int filter = in[0];
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
            const int b = prev[i];
            const int c = i >= static_cast<std::size_t>(channels) ? prev[i - static_cast<std::size_t>(channels)] : 0;
            const int predictor = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            row[i] = static_cast<unsigned char>(in[1 + i] + predictor);
        }
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = &row[static_cast<std::size_t>(x) * static_cast<std::size_t>(channels)];
            const double alpha = channels == 4 ? p[3] / 255.0 : 1.0;
            const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            image.grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(std::lround(luma * alpha + 255 * (1 - alpha)));
        }
        std::swap(prev, row);
    }
    return true;
}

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
