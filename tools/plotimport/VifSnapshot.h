// A plain copy of a VIF document read through the module's document API: layers, their paths (groups and
// compound paths are walked through, so paths appear in tree order) and every component with its records.
// Coordinates are millimetres, y growing upwards.
#ifndef PLOTIMPORT_VIFSNAPSHOT_H
#define PLOTIMPORT_VIFSNAPSHOT_H

#include <optional>
#include <string>
#include <vector>

#include <vk/VkTypes.h>

#include "DocumentApi.h"

namespace plotimport {

struct VifColor {
    std::string name;
    short kind = 0;
    unsigned char value[4] = {0, 0, 0, 0};
};

struct VifComponent {
    enum class Kind { kBezier, kArc, kSpline } kind = Kind::kBezier;
    std::vector<VKBEZIERPOINT> bezier;
    std::vector<VKARCPOINT> arcs;
    std::vector<VKPOINT> spline;
};

struct VifPath {
    bool closed = false;
    int clockwise = 0;
    unsigned char flags = 0;
    std::optional<VifColor> color[2];  // slots 1 and 2
    VKRECT bounds{};                   // as the document stores it
    std::vector<VifComponent> components;
};

struct VifLayer {
    std::string name;
    std::optional<VifColor> color;
    std::vector<VifPath> paths;
};

struct VifSnapshot {
    short documentIndex = -1;
    std::vector<VifLayer> layers;
};

// Reads the module's active document. Returns 0 or the first error code of the document API; `failedCall`
// then names the function that returned it.
unsigned long ReadActiveDocument(const DocumentApi& api, VifSnapshot& snapshot, std::string& failedCall);

}  // namespace plotimport

#endif
