// The SVG writer: its plain output byte for byte as recorded (a drawing that uses every style the writer
// knows, and one large enough for many blocks on several threads), the same bytes whatever the number of
// threads, the Inkscape flavour's page, layer and millimetre coordinates, named groups, and write errors.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SvgWriter.h"
#include "WriterFixture.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

using plotimport::SvgFlavour;
using plotimport::SvgOptions;

SvgOptions Options(SvgFlavour flavour, unsigned threads = 0) {
    SvgOptions o;
    o.flavour = flavour;
    o.threads = threads;
    return o;
}

// The writer's output through a real stream: in one call, or measured first and written after.
std::string Written(const plotimport::Drawing& drawing, const SvgOptions& options = {}, bool measureFirst = false) {
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    if (file == nullptr) return {};
    if (measureFirst) {
        plotimport::SvgWriter writer(drawing, options);
        writer.Measure();
        writer.Measure();  // once measured, again changes nothing
        EXPECT_TRUE(writer.Write(file));
    } else {
        EXPECT_TRUE(plotimport::WriteSvg(drawing, file, options));
    }
    std::string text(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    EXPECT_EQ(std::fread(&text[0], 1, text.size(), file), text.size());
    std::fclose(file);
    return text;
}

std::uint64_t Fnv1a(const std::string& s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

TEST(SvgWriter, EveryStyleAsRecorded) {
    const std::string golden = ReadFile(VK_SOURCE_DIR "/tests/tools/golden/style-fixture.svg");
    EXPECT_EQ(Written(writertest::StyleFixture()), golden);
    EXPECT_EQ(Written(writertest::StyleFixture(), {}, true), golden);
    // Nothing to measure: the page of an empty drawing either way.
    EXPECT_EQ(Written(plotimport::PathList{}, {}, true), Written(plotimport::PathList{}));
}

TEST(SvgWriter, LargeDrawingAsRecorded) {
    // 450 000 anchors: several blocks, formatted side by side where threads are available.
    const std::string text = Written(writertest::LargeFixture(3000, 150));
    EXPECT_EQ(text.size(), 8574263u);
    EXPECT_EQ(Fnv1a(text), 0x062724eebedf2114ull);
}

TEST(SvgWriter, AppendNumberWritesSinglePrecisionValuesShort) {
    struct Case {
        double value;
        const char* text;
    } const cases[] = {
        {static_cast<float>(283.46414), "283.46414"}, {0.1, "0.1"}, {static_cast<float>(0.1), "0.1"},
        {-0.0, "0"}, {1e20, "1e+20"}, {static_cast<float>(1.0 / 3), "0.33333334"}, {1.0 / 3, "0.3333333333333333"},
        {16777216, "16777216"}, {static_cast<float>(1.5e-7), "1.5e-07"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        plotimport::AppendNumber(out, c.value);
        EXPECT_EQ(out, std::string("x") + c.text) << c.value;
    }
}

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The value of the first `name="..."` at or after `from`.
std::string Attribute(const std::string& text, const std::string& name, std::size_t from = 0) {
    const std::string key = " " + name + "=\"";
    const std::size_t at = text.find(key, from);
    if (at == std::string::npos) return "(none)";
    const std::size_t start = at + key.size();
    return text.substr(start, text.find('"', start) - start);
}

// Every path's d attribute, split into command letters and numbers.
struct PathData {
    std::string letters;
    std::vector<std::string> numbers;
    std::string strokeWidth;
};
std::vector<PathData> Paths(const std::string& svg) {
    std::vector<PathData> paths;
    for (std::size_t at = svg.find("<path d=\""); at != std::string::npos; at = svg.find("<path d=\"", at + 1)) {
        PathData p;
        std::istringstream d(Attribute(svg, "d", at));
        for (std::string word; d >> word;) {
            if (std::isalpha(static_cast<unsigned char>(word[0]))) {
                p.letters += word[0];
                word.erase(0, 1);
            }
            if (!word.empty()) p.numbers.push_back(word);
        }
        const std::size_t end = svg.find("/>", at);
        const std::size_t width = svg.find(" stroke-width=\"", at);
        p.strokeWidth = width < end ? Attribute(svg, "stroke-width", at) : "";
        paths.push_back(p);
    }
    return paths;
}

// "12.5mm" and the like: the number and the unit.
double Length(const std::string& value, const std::string& unit) {
    EXPECT_GT(value.size(), unit.size());
    EXPECT_EQ(value.substr(value.size() - unit.size()), unit) << value;
    return std::strtod(value.c_str(), nullptr);
}

float Mm(double points) { return static_cast<float>(points * plotimport::kMillimetresPerPoint); }

TEST(SvgWriter, TheSameBytesWhateverTheNumberOfThreads) {
    plotimport::PathList large = writertest::LargeFixture(3000, 150);
    for (SvgFlavour flavour : {SvgFlavour::kPlain, SvgFlavour::kInkscape})
        for (bool groups : {false, true}) {
            SCOPED_TRACE(testing::Message() << "flavour " << static_cast<int>(flavour) << ", groups " << groups);
            large.groupNames.clear();
            large.groupOf.clear();
            if (groups) {
                // Runs that start and end inside blocks and across their borders.
                large.groupNames = {"Pen 1", "Pen 2", "Pen 3"};
                for (std::size_t i = 0; i < large.paths.size(); ++i) large.groupOf.push_back(i / 700 % 4);
            }
            const std::string one = Written(large, Options(flavour, 1));
            for (unsigned threads : {2u, 3u, 8u}) EXPECT_EQ(Written(large, Options(flavour, threads)), one) << threads;
            // Measured in a run of its own, before the writing.
            for (unsigned threads : {1u, 3u}) EXPECT_EQ(Written(large, Options(flavour, threads), true), one) << threads;
            if (!groups && flavour == SvgFlavour::kPlain) {
                EXPECT_EQ(Fnv1a(one), 0x062724eebedf2114ull);
            }
        }
}

TEST(SvgWriter, EveryPathReadsAsItsNumbersFormattedOneByOne) {
    // Stretches of paths that repeat a few values alternate with stretches whose values never repeat, each
    // several blocks long, on one thread and on several. Every path must read as its numbers formatted one
    // by one.
    plotimport::PathList drawing;
    std::uint32_t state = 7;
    std::vector<std::string> expected;
    for (int stretch = 0; stretch < 4; ++stretch) {
        for (int i = 0; i < 2500; ++i) {
            plotimport::DrawnPath p;
            p.stroke = {true, {0, 0, 0}};
            p.strokeWidth = 0.25;
            std::string d = "M";
            for (int k = 0; k < 60; ++k) {
                state = state * 1664525u + 1013904223u;
                const float x = stretch % 2 == 0 ? static_cast<float>((state >> 8) % 40) * 0.7087f
                                                 : static_cast<float>(state >> 6) / 4096.0f;
                const float y = stretch % 2 == 0 ? static_cast<float>((state >> 16) % 40) * 1.4173f : -x / 3.0f;
                p.anchors.push_back(writertest::Corner(x, y));
                if (k != 0) d += " L";
                plotimport::AppendNumber(d, x);
                d += ' ';
                plotimport::AppendNumber(d, y);
            }
            expected.push_back(d);
            drawing.paths.push_back(std::move(p));
        }
    }
    for (unsigned threads : {1u, 4u}) {
        const std::string text = Written(writertest::StoredDrawing(drawing), Options(SvgFlavour::kPlain, threads));
        std::size_t at = 0, n = 0;
        for (; (at = text.find("<path d=\"", at)) != std::string::npos; ++n) {
            at += 9;
            const std::size_t end = text.find('"', at);
            ASSERT_LT(n, expected.size());
            ASSERT_EQ(text.substr(at, end - at), expected[n]) << "path " << n << ", " << threads << " threads";
        }
        EXPECT_EQ(n, expected.size());
    }
}

TEST(SvgWriter, PointsReadInPlaceGiveTheSameBytes) {
    plotimport::PathList drawing = writertest::LargeFixture(40, 30);
    // A closed path with a curved way back, a curve at the very start, and an empty path.
    drawing.paths[0].anchors[0].out = {1.5, 2.5};
    drawing.paths[0].anchors.back().out = {3.25, 4.75};
    drawing.paths[0].closed = true;
    drawing.paths.push_back(plotimport::DrawnPath{});
    drawing.groupNames = {"Pen 1"};
    drawing.groupOf.assign(drawing.paths.size(), 0);
    drawing.groupOf[3] = drawing.groupOf[4] = 1;
    const writertest::StoredDrawing stored(drawing);
    for (SvgFlavour flavour : {SvgFlavour::kPlain, SvgFlavour::kInkscape})
        EXPECT_EQ(Written(stored, Options(flavour)), Written(drawing, Options(flavour))) << static_cast<int>(flavour);
    const plotimport::PathList large = writertest::LargeFixture(3000, 150);
    EXPECT_EQ(Fnv1a(Written(writertest::StoredDrawing(large))), 0x062724eebedf2114ull);
}

// Read in place, a curve whose control points lie inside the art met before it in its block needs no extremes;
// one whose handles reach past that art on any side, or only to its edge, widens the page by its extremes.
TEST(SvgWriter, CurvesReachingPastTheArtBeforeThemWidenThePage) {
    using plotimport::Anchor;
    plotimport::PathList square;
    plotimport::DrawnPath p;
    p.anchors = {writertest::Corner(0, 0), writertest::Corner(100, 0), writertest::Corner(100, 100),
                 writertest::Corner(0, 100)};
    p.closed = true;
    p.stroke = {true, {0, 0, 0}};
    p.strokeWidth = 0.5;
    square.paths.push_back(p);
    const std::string squarePage = Attribute(Written(square), "viewBox");
    struct Case {
        const char* what;
        Anchor from, to;
        bool widens;
    };
    const Case cases[] = {
        {"inside", {{20, 20}, {20, 20}, {20, 60}}, {{80, 20}, {80, 60}, {80, 20}}, false},
        {"past the top", {{10, 50}, {10, 50}, {10, 150}}, {{90, 50}, {90, 150}, {90, 50}}, true},
        {"past the bottom", {{10, 50}, {10, 50}, {10, -50}}, {{90, 50}, {90, -50}, {90, 50}}, true},
        {"past the left", {{50, 10}, {50, 10}, {-50, 10}}, {{50, 90}, {-50, 90}, {50, 90}}, true},
        {"past the right", {{50, 10}, {50, 10}, {150, 10}}, {{50, 90}, {150, 90}, {50, 90}}, true},
        {"to the edge", {{10, 50}, {10, 50}, {10, 100}}, {{90, 50}, {90, 100}, {90, 50}}, false},
    };
    for (const Case& c : cases) {
        plotimport::PathList drawing = square;
        p.anchors = {c.from, c.to};
        p.closed = false;
        drawing.paths.push_back(p);
        const std::string inPlace = Written(writertest::StoredDrawing(drawing));
        EXPECT_EQ(inPlace, Written(drawing)) << c.what;
        EXPECT_EQ(Attribute(inPlace, "viewBox") != squarePage, c.widens) << c.what;
    }
}

TEST(SvgWriter, AWriteErrorIsReportedAndEndsTheWork) {
    std::FILE* full = std::fopen("/dev/full", "w");
    if (full == nullptr) GTEST_SKIP() << "no /dev/full";
    std::fclose(full);
    const plotimport::PathList large = writertest::LargeFixture(3000, 150);
    for (unsigned threads : {1u, 4u}) {
        std::FILE* out = std::fopen("/dev/full", "w");
        ASSERT_NE(out, nullptr);
        EXPECT_FALSE(plotimport::WriteSvg(large, out, Options(SvgFlavour::kPlain, threads))) << threads;
        std::fclose(out);
        out = std::fopen("/dev/full", "w");
        ASSERT_NE(out, nullptr);
        plotimport::SvgWriter measured(large, Options(SvgFlavour::kPlain, threads));
        measured.Measure();
        EXPECT_FALSE(measured.Write(out)) << threads << " threads, measured first";
        std::fclose(out);
    }
}

TEST(SvgWriter, InkscapeFlavourPageAndLayerInMillimetres) {
    plotimport::PathList drawing = writertest::StyleFixture();
    const std::string plain = Written(drawing), ink = Written(drawing, Options(SvgFlavour::kInkscape));
    EXPECT_EQ(ink.find("<!DOCTYPE"), std::string::npos);
    EXPECT_NE(ink.find(" xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(ink.find(" xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\""), std::string::npos);
    EXPECT_NE(ink.find(" xmlns:sodipodi=\"http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd\""), std::string::npos);
    const std::size_t view = ink.find("<sodipodi:namedview ");
    ASSERT_NE(view, std::string::npos);
    EXPECT_EQ(Attribute(ink, "inkscape:document-units", view), "mm");
    // One layer, named as the host layer (a default name when the drawing has none), and no transform
    // anywhere that art drawn later in the layer would inherit.
    EXPECT_EQ(Count(ink, "inkscape:groupmode=\"layer\""), 1u);
    EXPECT_EQ(Attribute(ink, "inkscape:label"), "Layer 1");
    EXPECT_EQ(ink.find("transform"), std::string::npos);
    EXPECT_LT(view, ink.find("<g "));
    EXPECT_EQ(ink.substr(ink.size() - 12), "</g>\n</svg>\n");
    drawing.layerName = "Plot & <cut>";
    EXPECT_EQ(Attribute(Written(drawing, Options(SvgFlavour::kInkscape)), "inkscape:label"), "Plot &amp; &lt;cut&gt;");

    // The page is the plain page in millimetres, to the hundredth.
    const double k = plotimport::kMillimetresPerPoint;
    EXPECT_NEAR(Length(Attribute(ink, "width"), "mm"), Length(Attribute(plain, "width"), "pt") * k, 0.02);
    EXPECT_NEAR(Length(Attribute(ink, "height"), "mm"), Length(Attribute(plain, "height"), "pt") * k, 0.02);
    std::istringstream plainBox(Attribute(plain, "viewBox")), inkBox(Attribute(ink, "viewBox"));
    for (int i = 0; i < 4; ++i) {
        double p = 0, m = 0;
        plainBox >> p;
        inkBox >> m;
        EXPECT_NEAR(m, p * k, 0.02) << "viewBox " << i;
    }
}

TEST(SvgWriter, InkscapeFlavourCoordinatesAreSinglePrecisionMillimetresWithYFlipped) {
    const plotimport::PathList drawing = writertest::StyleFixture();
    const std::vector<PathData> plain = Paths(Written(drawing)),
                                ink = Paths(Written(drawing, Options(SvgFlavour::kInkscape)));
    ASSERT_EQ(ink.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE("path " + std::to_string(i));
        // The same pieces, curves as curves.
        EXPECT_EQ(ink[i].letters, plain[i].letters);
        ASSERT_EQ(ink[i].numbers.size(), plain[i].numbers.size());
        for (std::size_t n = 0; n < plain[i].numbers.size(); ++n) {
            // The plain numbers read back as the host's values exactly.
            const double host = std::strtod(plain[i].numbers[n].c_str(), nullptr);
            const float want = Mm(n % 2 == 0 ? host : -host);
            const float got = std::strtof(ink[i].numbers[n].c_str(), nullptr);
            EXPECT_EQ(got, want) << ink[i].numbers[n];
        }
        if (plain[i].strokeWidth.empty()) {
            EXPECT_EQ(ink[i].strokeWidth, "");
        } else {
            EXPECT_EQ(std::strtof(ink[i].strokeWidth.c_str(), nullptr), Mm(std::strtod(plain[i].strokeWidth.c_str(), nullptr)));
        }
    }
}

TEST(SvgWriter, NamedGroupsBecomeLabelledGroupsAndSubLayers) {
    plotimport::PathList drawing = writertest::StyleFixture();
    const std::string before = Written(drawing);
    // Group names declared but no path in any group: nothing changes.
    drawing.groupNames = {"Pen 1"};
    EXPECT_EQ(Written(drawing), before);

    drawing.groupNames = {"Pen 1", "Pen <2> & \"3\"", std::string("a\x01" "b\xff" "\xc3\xa9", 6), "1st"};
    drawing.groupOf = {1, 1, 2, 0, 3, 4};
    const std::string plain = Written(drawing);
    EXPECT_NE(plain.find("<g transform=\"scale(1,-1)\">\n<g id=\"Pen_1\">\n<title>Pen 1</title>\n<path "), std::string::npos);
    EXPECT_NE(plain.find("/>\n</g>\n<g id=\"Pen__2_____3_\">\n<title>Pen &lt;2&gt; &amp; &quot;3&quot;</title>\n<path "),
              std::string::npos);
    // A path outside every group sits between the groups; control characters and bytes that are not UTF-8
    // do not reach the XML; an id starts with a letter or underscore.
    EXPECT_NE(plain.find("/>\n</g>\n<path d=\"\" "), std::string::npos);
    EXPECT_NE(plain.find("<g id=\"a_b___\">\n<title>a b\xef\xbf\xbd\xc3\xa9</title>\n"), std::string::npos);
    EXPECT_NE(plain.find("<g id=\"_1st\">"), std::string::npos);
    EXPECT_EQ(Count(plain, "<g "), 5u);
    EXPECT_EQ(Count(plain, "</g>"), 5u);
    EXPECT_EQ(Paths(plain).size(), drawing.paths.size());

    const std::string ink = Written(drawing, Options(SvgFlavour::kInkscape));
    EXPECT_NE(ink.find("<g id=\"layer1\" inkscape:groupmode=\"layer\" inkscape:label=\"Layer 1\">\n"
                       "<g id=\"Pen_1\" inkscape:groupmode=\"layer\" inkscape:label=\"Pen 1\">\n<path "),
              std::string::npos);
    EXPECT_EQ(Count(ink, "inkscape:groupmode=\"layer\""), 5u);
    EXPECT_EQ(Count(ink, "</g>"), 5u);
    EXPECT_EQ(ink.find("<title>"), std::string::npos);

    // A group whose paths come in two runs gets two elements with ids of their own.
    drawing.groupOf = {1, 2, 1};
    const std::string split = Written(drawing);
    EXPECT_NE(split.find("<g id=\"Pen_1\">"), std::string::npos);
    EXPECT_NE(split.find("<g id=\"Pen_1_2\">"), std::string::npos);
}

}  // namespace
