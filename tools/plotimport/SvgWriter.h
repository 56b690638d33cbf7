// SVG 1.1 output of a drawing: one <path> per drawn path with absolute M, L, C and Z commands, and a page that
// fits the art with a small margin, so the drawing opens at its true size and in its place. Two flavours:
//  - plain: coordinates in host points (y up), the flip to SVG's downward y axis on an enclosing group, the
//    page in points;
//  - Inkscape: coordinates in millimetres with y flipped in the numbers themselves, the page in millimetres,
//    the document's units set to millimetres, and the art in one layer named as the host layer that holds it,
//    so that what is drawn next in that layer lands in the same coordinates.
// Named groups of the drawing (pen layers) become one <g> each, labelled with the name: a plain group with a
// title, or a sub-layer in the Inkscape flavour.
#ifndef PLOTIMPORT_SVGWRITER_H
#define PLOTIMPORT_SVGWRITER_H

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Drawing.h"

namespace plotimport {

struct Bounds {
    double left, bottom, right, top;
};

// The bounds of a path's geometry: its anchors and the extremes of its curved pieces (not the direction
// points themselves); none for a path without anchors.
std::optional<Bounds> PathBounds(const DrawnPath& path);

// Appends the shortest text that identifies `v`. The import hands the host single-precision coordinates
// (widened to double), so such a value is written with the fewest digits that read back, in single
// precision, as exactly that value ("283.46414", not "283.4641418457031"): an SVG reader keeps coordinates
// in single precision, and the file is half as long. Any other value is written with the digits that read
// back as the same double.
void AppendNumber(std::string& out, double v);

enum class SvgFlavour { kPlain, kInkscape };

struct SvgOptions {
    SvgFlavour flavour = SvgFlavour::kPlain;
    // Threads that format a large drawing: 0 for as many as help (up to 8), 1 for none, at most 64. The
    // output is the same whatever their number.
    unsigned threads = 0;
};

// Millimetres per host point.
constexpr double kMillimetresPerPoint = 0.35277829;

// Writes the document; false when the stream reports an error.
bool WriteSvg(const Drawing& drawing, std::FILE* out, const SvgOptions& options = {});

// The same in two steps, for a caller that has time to spare before it can write: Measure finds the bounds of
// the art and its widest stroke, on the writer's threads; Write writes the document, measuring first if that
// was not done. The output is WriteSvg's. The drawing must not change between the steps.
class SvgWriter {
public:
    explicit SvgWriter(const Drawing& drawing, const SvgOptions& options = {});
    ~SvgWriter();
    SvgWriter(const SvgWriter&) = delete;
    SvgWriter& operator=(const SvgWriter&) = delete;

    void Measure();
    bool Write(std::FILE* out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace plotimport

#endif
