// The plain records that carry geometry and colour across the library's interface. Coordinates are
// millimetres, the y axis grows upwards, and VKRECT lists top, left, right, bottom in that order.
#ifndef VK_VKTYPES_H
#define VK_VKTYPES_H

#include <string>

struct VKPOINT {
    double x, y;
};

struct VKRECT {
    double top, left, right, bottom;
};

// (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
struct VKVIFMATRIX {
    double a, b, c, d, tx, ty;
};

// One anchor with its two handles. `extra` travels with the point wherever it is copied; nothing reads it.
struct VKBEZIERPOINT {
    VKPOINT anchor, inHandle, outHandle;
    unsigned char extra[8];
};

// A circular arc: from `start` around `center` by |sweep| degrees, counter-clockwise for direction 1 and
// clockwise for -1, ending at `end`.
struct VKARCPOINT {
    VKPOINT start, end, center;
    double sweep;
    short direction;
};

// The API passes a colour's name separately; the record carries it for the model's own storage.
struct VKCOLOR {
    std::string name;
    short kind;
    unsigned char value[4];
};

// An element of the arrays that the curve conversions return (released with VkViFreePoints).
struct VKCURVEPOINT {
    short kind;
    VKPOINT p1, p2, p3, p4;
    short direction;
};

// One path of the sequence that VkViJudgeInsideOutsidePath classifies.
struct VKPATHENTRY {
    void* path;
    int inside;
};

#endif
