// Pen layers through the program: with --pen-layers each pen's paths are one labelled group of the SVG, and
// the paths themselves are those of the import without groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "ToolTestSupport.h"

namespace tooltest {
namespace {

// The lines of `text` that are path elements, and the group elements with what they hold.
std::vector<std::string> PathLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("<path ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(PlotImportPenLayers, EachPenIsALabelledGroupOfItsPaths) {
    ScratchDir dir;
    const std::string plot =
        dir.Write("pens.plt", "IN;SP1;PU0,0;PD4000,0,4000,4000;SP2;PU0,2000;PD4000,2000;SP1;PU0,1000;PD2000,1000;"
                              "SP3;PU100,100;PD200,200;\n");
    const RunResult plain = RunPlotImport({plot, "-o", "-"}, dir.Path());
    const RunResult pens = RunPlotImport({"--pen-layers", plot, "-o", "-"}, dir.Path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(pens.status, 0) << pens.err;
    EXPECT_EQ(plain.out.find("<g id="), std::string::npos);

    // Pen 1 holds two paths, pens 2 and 3 one each, in pen order, inside the flipping group.
    const std::string& svg = pens.out;
    const std::size_t flip = svg.find("<g transform=\"scale(1,-1)\">\n");
    const std::size_t pen1 = svg.find("<g id=\"Pen_1\">\n<title>Pen 1</title>\n");
    const std::size_t pen2 = svg.find("<g id=\"Pen_2\">\n<title>Pen 2</title>\n");
    const std::size_t pen3 = svg.find("<g id=\"Pen_3\">\n<title>Pen 3</title>\n");
    ASSERT_NE(pen1, std::string::npos) << svg;
    ASSERT_NE(pen2, std::string::npos) << svg;
    ASSERT_NE(pen3, std::string::npos) << svg;
    EXPECT_LT(flip, pen1);
    EXPECT_LT(pen1, pen2);
    EXPECT_LT(pen2, pen3);
    EXPECT_EQ(PathLines(svg.substr(pen1, pen2 - pen1)).size(), 2u);
    EXPECT_EQ(PathLines(svg.substr(pen2, pen3 - pen2)).size(), 1u);
    EXPECT_EQ(PathLines(svg.substr(pen3)).size(), 1u);
    EXPECT_NE(svg.find("/>\n</g>\n</g>\n</svg>\n"), std::string::npos);

    // The same paths, in pen order rather than drawing order, on the same page.
    std::vector<std::string> a = PathLines(plain.out), b = PathLines(svg);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
    EXPECT_EQ(plain.out.substr(0, flip), svg.substr(0, flip));
}

}  // namespace
}  // namespace tooltest
