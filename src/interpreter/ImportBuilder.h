// The import builder: turns the lines and arcs the interpreter hands over into VIF paths of layer 0 of the
// active document, working through the store operations of the document API. Only a finished path's bounds
// may come from the model operations themselves, on the bounds thread (PathBoundsThread.h).
#ifndef VK_INTERPRETER_IMPORTBUILDER_H
#define VK_INTERPRETER_IMPORTBUILDER_H

#include "interpreter/PLTFirmState.h"
#include "interpreter/PlotSink.h"

#include <vk/VkTypes.h>

class CVkDataAccess;
class CVkPath;

namespace vk {
class PathBoundsThread;
}

// A run of pen-down hand-overs becomes one path: straight segments become points of a Bezier component (the
// handles on the anchors), arcs become records of an arc component, one component per run of the same kind.
// Lifting the pen finishes the path. The current path and components and the first and last points live in
// the builder fields of the plotter state; the builder itself keeps only the line points not yet stored.
//
// Line points are gathered and stored in runs: a path of a few dozen points is stored in one store call,
// into storage of exactly its size, when it is finished (or when the run fills up, or anything else
// happens to the path). Nothing reads the document while a run is pending: every operation that does
// stores the run first.
//
// Every operation returns 0 or the code of the store operation that failed (or the bare 1 of FinishPath).
class CVkPLTImportData final : public vk::PlotSink {
public:
    // Distance in millimetres within which the last point of a path counts as its first: the path is closed.
    static constexpr double kCloseTolerance = 0.1;

    explicit CVkPLTImportData(vk::PLTFirmState& state);
    ~CVkPLTImportData() override = default;
    CVkPLTImportData(const CVkPLTImportData&) = delete;
    CVkPLTImportData& operator=(const CVkPLTImportData&) = delete;

    // Puts the builder on the builder fields (and the pen fields it reads) of another state record: the
    // driver's thread builds on a record of its own while the interpreter runs on another thread.
    void Bind(vk::PLTFirmState& state) { st_ = &state; }

    // While a large file is read on the reading thread: a finished path whose bounds cannot fail waits until
    // the builder has gone on to a new path, and then gets its bounds and trimming from `thread`. Should the
    // builder touch the waiting path once more before that, it is settled here first, as it would have been
    // when it was finished. Null (the default) settles every path when it is finished; setting null settles
    // the path still waiting.
    void SetBoundsThread(vk::PathBoundsThread* thread);

    // Most hand-overs continue a line run: the end point joins the run's pending points. That is done here, in
    // line and without a stack frame (the general way's guarded context spills every register first); all
    // else, a full run included, takes the general way.
    unsigned long AddLine(double x0, double y0, double x1, double y1, int prevPenDown, int newComponent) override {
        if (prevPenDown != 0 && st_->penDown != 0 && newComponent == 0 && pendingCount_ != kRunPoints) {
            pending_[pendingCount_++] = VKPOINT{x1, y1};
            st_->lastX = x1;
            st_->lastY = y1;
            return 0;
        }
        return AddLineOtherwise(x0, y0, x1, y1, prevPenDown, newComponent);
    }
    unsigned long AddArc(double sx, double sy, double cx, double cy, double ex, double ey, double sweep,
                         int direction, int prevPenDown, int newComponent) override;

    // Finishes the current path: colour "Black" in slot 2, attribute flags 0x07, the closing test (moving the
    // last point of the last component onto the first point when they are close but not equal), the closed
    // value and the bounds. componentKind 0: the last component is a Bezier component, 1 an arc component.
    // Without a current path (nothing was drawn) the result is the bare code 1.
    unsigned long FinishPath(int componentKind);

    // Appends (x0, y0) when mode is 1, then (x1, y1), to the current Bezier component.
    unsigned long AddLinePoints(double x0, double y0, double x1, double y1, int mode);

private:
    // AddLine beyond the continued run.
    unsigned long AddLineOtherwise(double x0, double y0, double x1, double y1, int prevPenDown, int newComponent);
    // The layer a new path goes into: layer 0, or with pen layers the layer of the current pen, made (and
    // named "Pen N") when the pen first draws.
    void* PathLayer();

    // The bodies of the operations above, run inside the caller's guarded context: they raise instead of
    // returning a code, so one context per hand-over suffices.
    void AppendLinePoints(double x0, double y0, double x1, double y1, int mode);
    void Finish(int componentKind);
    // Stores the pending line points in the current Bezier component; returns 0 or the store's code.
    unsigned long StorePending();
    // The finished path still waiting for its bounds: settled here, before the builder touches it again; or
    // handed to the bounds thread, once the builder has left it for a new path.
    void SettleFinished() noexcept;
    void HandFinishedOver() noexcept;
    // Before the builder changes a component: only the current path's are never with the bounds thread. A
    // component left from an earlier path (hand-overs the interpreter does not make can reach one) waits
    // until every path handed over is settled, so that its path keeps the bounds it was finished with.
    void BeforeChanging(void* component) noexcept;

    static constexpr int kRunPoints = 512;

    vk::PLTFirmState* st_;
    CVkDataAccess& store_;  // the process-wide document store, which outlives every import
    VKPOINT pending_[kRunPoints];
    int pendingCount_ = 0;
    vk::PathBoundsThread* boundsThread_ = nullptr;
    CVkPath* finished_ = nullptr;  // finished, its bounds still to come
    void* layerZero_ = nullptr;    // layer 0 once looked up, for an import without pen layers
};

#endif
