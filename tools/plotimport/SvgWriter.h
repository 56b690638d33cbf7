// SVG 1.1 output of a drawing: one <path> per drawn path with absolute M, L, C and Z commands in host
// coordinates (points, y up), the flip to SVG's downward y axis on an enclosing group, and a page that fits
// the art with a small margin, in points, so the drawing opens at its true size and in its place.
#ifndef PLOTIMPORT_SVGWRITER_H
#define PLOTIMPORT_SVGWRITER_H

#include <cstdio>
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

// Writes the document; false when the stream reports an error. Large drawings are formatted on several
// threads; the output is the same whatever their number.
bool WriteSvg(const Drawing& drawing, std::FILE* out);

}  // namespace plotimport

#endif
