// The import builder: paths, Bezier and arc components, colour, flags, closing and bounds of imported art.
#include "interpreter/ImportBuilder.h"

#include "foundation/Guard.h"
#include "model/CVkArt.h"
#include "model/CVkDataAccess.h"
#include "model/CVkPathComponent.h"

#include <cmath>
#include <cstring>

using vk::Guarded;
using vk::RaiseIfError;

namespace {

// Placement of every node the builder creates: the last child of the reference.
constexpr short kLastChildOf = 5;
// Colour slot, kind and name of every finished path.
constexpr short kPathColorSlot = 2;
constexpr short kBlackKind = 1;
constexpr const char* kBlackName = "Black";
// Attribute flags of every finished path: the bits a trace with mask 7 looks for.
constexpr unsigned char kImportedPathFlags = 0x07;
// The result of finishing when nothing was ever drawn: a bare value, not a composed code.
constexpr unsigned long kNothingDrawn = 1;

CVkDataAccess& Store() { return *CVkDataAccess::GetInstance(); }

// Layer 0 of the active document, where the front end put the layer "SVPlotFileLayer".
void* LayerZero() {
    void* layer = nullptr;
    RaiseIfError(Store().GetLayer(&layer, 0));
    return layer;
}

void* CreateLastChild(short type, void* parent) {
    void* art = nullptr;
    RaiseIfError(Store().CreateArt(type, kLastChildOf, parent, &art));
    return art;
}

// A line point: both handles on the anchor, so the segment into and out of it is straight.
VKBEZIERPOINT LinePoint(double x, double y) {
    VKBEZIERPOINT point;
    point.anchor = {x, y};
    point.inHandle = point.anchor;
    point.outHandle = point.anchor;
    std::memset(point.extra, 0, sizeof point.extra);
    return point;
}

}  // namespace

unsigned long CVkPLTImportData::AddLine(double x0, double y0, double x1, double y1, int prevPenDown,
                                        int newComponent) {
    return Guarded([&] {
        if (prevPenDown == 0) {
            if (st_.penDown == 0) return;  // a move with the pen up
            st_.curPath = CreateLastChild(kVkArtPath, LayerZero());
            st_.curBezier = CreateLastChild(kVkArtBezier, st_.curPath);
            st_.firstX = x0;
            st_.firstY = y0;
            RaiseIfError(AddLinePoints(x0, y0, x1, y1, 1));
            return;
        }
        LayerZero();  // fails, and ends the import, only when the document lost its layers
        if (st_.penDown == 0) {
            RaiseIfError(FinishPath(newComponent));  // the pen was lifted
            return;
        }
        int mode = 2;
        if (newComponent != 0) {
            // The previous hand-over was an arc: the line run goes on in a Bezier component of its own.
            st_.curBezier = CreateLastChild(kVkArtBezier, st_.curPath);
            mode = 1;
        }
        RaiseIfError(AddLinePoints(x0, y0, x1, y1, mode));
    });
}

unsigned long CVkPLTImportData::AddLinePoints(double x0, double y0, double x1, double y1, int mode) {
    return Guarded([&] {
        CVkDataAccess& store = Store();
        if (mode == 1) {
            VKBEZIERPOINT start = LinePoint(x0, y0);
            RaiseIfError(store.SetBezierPoint(st_.curBezier, &start));
        }
        // A continued run adds only its end point: it goes on from the last point even when this segment's
        // start differs from it after a change of scaling or rotation.
        VKBEZIERPOINT end = LinePoint(x1, y1);
        RaiseIfError(store.SetBezierPoint(st_.curBezier, &end));
        st_.lastX = x1;
        st_.lastY = y1;
    });
}

unsigned long CVkPLTImportData::AddArc(double sx, double sy, double cx, double cy, double ex, double ey,
                                       double sweep, int direction, int prevPenDown, int newComponent) {
    return Guarded([&] {
        CVkDataAccess& store = Store();
        if (prevPenDown == 0) {
            st_.curPath = CreateLastChild(kVkArtPath, LayerZero());
            CreateLastChild(kVkArtArc, st_.curPath);
            RaiseIfError(store.GetArtFirstChild(st_.curPath, &st_.curArc));
            st_.firstX = sx;
            st_.firstY = sy;
        } else {
            LayerZero();
            // Consecutive arcs share one arc component.
            if (newComponent != 1) st_.curArc = CreateLastChild(kVkArtArc, st_.curPath);
        }
        VKARCPOINT arc;
        arc.start = {sx, sy};
        arc.end = {ex, ey};
        arc.center = {cx, cy};
        arc.sweep = sweep;
        arc.direction = static_cast<short>(direction);
        RaiseIfError(store.AddArcPoint(st_.curArc, &arc));
        st_.lastX = ex;
        st_.lastY = ey;
    });
}

namespace {

// Moves the last point of the component onto `first`: the point is read, erased, changed and appended again,
// so only its anchor (Bezier) or its end (arc) changes and everything else it carries is kept.
void MoveLastPointOnto(int componentKind, void* component, VKPOINT first) {
    CVkDataAccess& store = Store();
    long count = 0;
    RaiseIfError(store.GetPathSegmentCount(component, &count));
    if (count <= 0) return;
    CVkArt* node = static_cast<CVkArt*>(component);
    if (componentKind == 0) {
        VKBEZIERPOINT last;
        RaiseIfError(store.GetBezierPoint(component, count - 1, &last));
        RaiseIfError(static_cast<CVkBezier*>(node)->ErasePoint(count - 1));
        last.anchor = first;
        RaiseIfError(store.SetBezierPoint(component, &last));
    } else {
        VKARCPOINT last;
        RaiseIfError(store.GetArcPoint(component, count - 1, &last));
        RaiseIfError(static_cast<CVkArc*>(node)->EraseArcPoint(count - 1));
        last.end = first;
        RaiseIfError(store.AddArcPoint(component, &last));
    }
}

}  // namespace

unsigned long CVkPLTImportData::FinishPath(int componentKind) {
    return Guarded([&] {
        if (st_.curPath == nullptr) RaiseIfError(kNothingDrawn);
        CVkDataAccess& store = Store();

        VKCOLOR black;
        black.kind = kBlackKind;
        std::memset(black.value, 0, sizeof black.value);
        RaiseIfError(store.SetPathColor(kPathColorSlot, st_.curPath, &black, kBlackName));
        RaiseIfError(store.SetPathAttrFlag(st_.curPath, kImportedPathFlags));

        const double d = std::hypot(st_.lastX - st_.firstX, st_.lastY - st_.firstY);
        const int closed = d <= kCloseTolerance ? 1 : 0;
        if (closed != 0 && (st_.lastX != st_.firstX || st_.lastY != st_.firstY)) {
            void* component = componentKind == 0 ? st_.curBezier : st_.curArc;
            // The component handles are checked by the store operations (GetPathSegmentCount raises on a null
            // one); the kind is checked there too, so a mismatch fails instead of editing the wrong node.
            MoveLastPointOnto(componentKind, component, VKPOINT{st_.firstX, st_.firstY});
            st_.lastX = st_.firstX;
            st_.lastY = st_.firstY;
        }
        RaiseIfError(store.SetPathClosed(st_.curPath, closed));

        VKRECT bounds{0, 0, 0, 0};
        RaiseIfError(store.CalcPathBounds(st_.curPath, &bounds));
        RaiseIfError(store.SetBoundingBox(st_.curPath, &bounds));
    });
}
