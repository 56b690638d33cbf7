// The figures a cutter user reads off an import to estimate material and time: per layer the number of
// paths and points, the bounding box and the total cut length, in millimetres.
#ifndef PLOTIMPORT_STATS_H
#define PLOTIMPORT_STATS_H

#include <optional>
#include <string>
#include <vector>

#include "VifSnapshot.h"

namespace plotimport {

struct LayerStats {
    std::string name;
    std::size_t paths = 0;
    std::size_t points = 0;          // Bezier points, arc records and spline points
    std::optional<VKRECT> bounds;    // union of the paths' bounds; none without paths
    double cutLength = 0;            // every piece the path draws: segments, arcs, the ways between its
                                     // components and the way back of a closed path
};

std::vector<LayerStats> ComputeStats(const VifSnapshot& document);

// One line per layer, e.g.
// layer "SVPlotFileLayer": 1 paths, 5 points, x 0.000 to 100.000 mm, y 0.000 to 100.000 mm, cut length 400.000 mm
std::string FormatStats(const std::vector<LayerStats>& stats);

// Length of the cubic from p0 with control points c1, c2 to p3, to about a micrometre.
double CubicLength(VKPOINT p0, VKPOINT c1, VKPOINT c2, VKPOINT p3);

// Length of a circular arc record: radius |start - center| times the swept angle in radians.
double ArcLength(const VKARCPOINT& arc);

}  // namespace plotimport

#endif
