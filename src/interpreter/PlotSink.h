// The interpreter's hand-over: where finished lines and arcs go, in millimetres.
//
// The drawing primitives call these once per segment or arc (never per byte). The import builder implements
// them on the document model; tests implement them with a recording sink. A non-zero result is an error code,
// which the interpreter raises and which ends the import.
#ifndef VK_INTERPRETER_PLOTSINK_H
#define VK_INTERPRETER_PLOTSINK_H

namespace vk {

class PlotSink {
public:
    virtual ~PlotSink() = default;

    // A straight segment from (x0, y0) to (x1, y1). prevPenDown is the pen state of the previous hand-over,
    // newComponent is 1 right after an arc; the sink reads the current pen state from the plotter state.
    virtual unsigned long AddLine(double x0, double y0, double x1, double y1, int prevPenDown,
                                  int newComponent) = 0;

    // An arc from (sx, sy) around (cx, cy) to (ex, ey); sweep in degrees, direction 1 (counter-clockwise)
    // or -1 (clockwise).
    virtual unsigned long AddArc(double sx, double sy, double cx, double cy, double ex, double ey, double sweep,
                                 int direction, int prevPenDown, int newComponent) = 0;
};

}  // namespace vk

#endif
