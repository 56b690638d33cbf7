// The path command object: segments and points, closed and clockwise values, Bezier editing, path copies,
// the path walk and group selection.
#include "api/CVkPathCmd.h"

#include "api/ApiSupport.h"
#include "api/CVkArtCmd.h"
#include "model/CVkContainerArt.h"
#include "model/CVkPathComponent.h"
#include "model/CVkVIFData.h"

#include <algorithm>
#include <cstring>

using vk::ArtOf;
using vk::Guarded;
using vk::Raise;
using vk::RaiseIfError;

namespace {

// Starts fetching the points of the path after `path` (the next one a walk in order reaches) into the cache.
// A drawing reads each path's points once, long after they were stored and far from those of the path before:
// without this, the first read of every path waits on memory. Paths of points come in runs (a drawing of
// polylines), so it is done where this path starts with a run of points; for anything else the walk to the
// next path's points would cost more than the wait. Nothing is read but nodes the walk reaches next anyway,
// and a prefetch never faults.
void PrefetchNextPath(CVkArt* path) {
#if defined(__GNUC__)
    constexpr std::size_t kFewestAnchors = 8;  // below, the path's own reading is too short to hide a fetch
    constexpr std::size_t kMostBytes = 2048;   // a longer run streams in once its first lines are asked for
    const CVkChildList& own = static_cast<const CVkContainerArt*>(path)->Children();
    if (own.Empty()) return;
    const CVkArt* first = *own.begin();
    if (first->GetType() != kVkArtBezier || static_cast<const CVkBezier*>(first)->Anchors().size() < kFewestAnchors)
        return;
    void* sibling = nullptr;
    CVkArtCmd art;
    if (art.GetArtSibling(path, &sibling) != 0 || sibling == nullptr) return;
    const CVkArt* next = ArtOf(sibling);
    if (next->GetType() != kVkArtPath) return;
    const CVkChildList& children = static_cast<const CVkContainerArt*>(next)->Children();
    if (children.Empty() || (*children.begin())->GetType() != kVkArtBezier) return;
    const auto& anchors = static_cast<const CVkBezier*>(*children.begin())->Anchors();
    const char* records = reinterpret_cast<const char*>(anchors.data());
    const std::size_t bytes = std::min(anchors.size() * sizeof(VKPOINT), kMostBytes);
    for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(records + at);
#else
    (void)path;
#endif
}

// Turns untyped art handles into typed nodes and runs one path operation on each. NonNull refuses
// null, As adds the kind check its cast depends on, and the operation then calls the node class.
// Apart from the two point-index queries, this happens in a lambda given to Guarded, which
// supplies the returned code. CopyPath also needs an active document with a layer, and TracePath
// goes through the store operations instead of the nodes. Code after a Raise counts on control not
// coming back.
CVkArt* NonNull(void* handle) {
    if (handle == nullptr) Raise(5, 13);
    return ArtOf(handle);
}

// The handle as the node class of `type`, or null with `code` set: (5,13) for no handle, (5,14) for another
// kind.
template <class Node>
Node* Checked(void* handle, short type, unsigned long& code) {
    if (handle == nullptr) {
        code = gMakeErrCode(5, 13);
        return nullptr;
    }
    CVkArt* art = ArtOf(handle);
    if (art->GetType() != type) {
        code = gMakeErrCode(5, 14);
        return nullptr;
    }
    return static_cast<Node*>(art);
}

// The handle as the node class of `type`; raises what Checked answers otherwise.
template <class Node>
Node* As(void* handle, short type) {
    unsigned long code = 0;
    Node* node = Checked<Node>(handle, type, code);
    RaiseIfError(code);
    return node;
}

CVkBezier* BezierOf(void* handle) { return As<CVkBezier>(handle, kVkArtBezier); }
CVkPath* PathOf(void* handle) { return As<CVkPath>(handle, kVkArtPath); }

// GetPathSegmentCount casts these kinds to CVkPathComponent without a further check, so a kind may
// be added here only if its class derives from that one.
bool IsComponent(short type) { return type == kVkArtBezier || type == kVkArtArc || type == kVkArtSpline; }

}  // namespace

// The reads a drawing makes for every path and component need no guarded frame: nothing in them can raise,
// a handle of the wrong kind or a run outside the records is a code, and a code is raised in a frame of its
// own (RaisedInFrame), as the frame of the function would have.
unsigned long CVkPathCmd::GetPathSegmentCount(void* art, long* count) {
    if (art == nullptr) return vk::RaisedInFrame(gMakeErrCode(5, 13));
    CVkArt* node = ArtOf(art);
    const short type = node->GetType();
    if (type == kVkArtPath) {
        *count = static_cast<CVkPath*>(node)->GetTotalSegmentCount();
    } else if (IsComponent(type)) {
        *count = static_cast<CVkPathComponent*>(node)->GetSegmentCount();
    } else {
        return vk::RaisedInFrame(gMakeErrCode(6, 14));
    }
    return 0;
}

// `record` is untyped, so the caller must know the component's kind and pass a matching buffer:
// VKBEZIERPOINT for a Bezier, VKARCPOINT for an arc, VKPOINT for a spline. Null raises (6, 16)
// here, which is why NonNull with its (5, 13) is not used.
unsigned long CVkPathCmd::GetPathSegment(void* component, long index, void* record) {
    return Guarded([&] {
        if (component == nullptr) Raise(6, 16);
        CVkArt* node = ArtOf(component);
        switch (node->GetType()) {
        case kVkArtBezier:
            RaiseIfError(static_cast<CVkBezier*>(node)->GetPoint(index, static_cast<VKBEZIERPOINT*>(record)));
            break;
        case kVkArtArc:
            RaiseIfError(static_cast<CVkArc*>(node)->GetArcPoint(index, static_cast<VKARCPOINT*>(record)));
            break;
        case kVkArtSpline:
            RaiseIfError(static_cast<CVkSpline*>(node)->GetSplinePoint(index, static_cast<VKPOINT*>(record)));
            break;
        default:
            // A path handle ends here too: its segments are read through its components.
            Raise(5, 14);
        }
    });
}

unsigned long CVkPathCmd::GetBezierPoint(void* component, long index, VKBEZIERPOINT* point) {
    return Guarded([&] { RaiseIfError(BezierOf(component)->GetPoint(index, point)); });
}

unsigned long CVkPathCmd::GetArcPoint(void* component, long index, VKARCPOINT* arc) {
    return Guarded([&] { RaiseIfError(As<CVkArc>(component, kVkArtArc)->GetArcPoint(index, arc)); });
}

unsigned long CVkPathCmd::GetBezierPoints(void* component, long index, long count, VKBEZIERPOINT* points) {
    return Guarded([&] { RaiseIfError(BezierOf(component)->GetPoints(index, count, points)); });
}

unsigned long CVkPathCmd::GetBezierAnchors(void* component, long index, long count, VKPOINT* anchors,
                                           int* lineOnly) {
    unsigned long code = 0;
    const CVkBezier* bezier = Checked<const CVkBezier>(component, kVkArtBezier, code);
    if (bezier != nullptr) code = bezier->GetAnchors(index, count, anchors);
    if (code != 0) return vk::RaisedInFrame(code);
    if (lineOnly != nullptr) *lineOnly = bezier->HasDetails() ? 0 : 1;
    return 0;
}

unsigned long CVkPathCmd::GetArcPoints(void* component, long index, long count, VKARCPOINT* arcs) {
    unsigned long code = 0;
    const CVkArc* arc = Checked<const CVkArc>(component, kVkArtArc, code);
    if (arc != nullptr) code = arc->GetArcPoints(index, count, arcs);
    return code == 0 ? 0 : vk::RaisedInFrame(code);
}

unsigned long CVkPathCmd::GetPathArcs(void* path, unsigned char mask, VKARCPOINT* arcs, long capacity,
                                      long* count, void** sibling) {
    unsigned long code = 0;
    const CVkPath* node = Checked<const CVkPath>(path, kVkArtPath, code);
    if (node == nullptr) return vk::RaisedInFrame(code);
    long total = 0;
    if ((AttributeFlags(node->GetAttrRecord()) & mask) != 0) {
        for (const CVkArt* child : node->Children()) {
            if (child->GetType() == kVkArtArc)
                total += static_cast<long>(static_cast<const CVkArc*>(child)->Points().size());
        }
        if (total <= capacity) {
            VKARCPOINT* to = arcs;
            for (const CVkArt* child : node->Children()) {
                if (child->GetType() != kVkArtArc) continue;
                const auto& points = static_cast<const CVkArc*>(child)->Points();
                if (points.size() != 0) std::memcpy(to, points.data(), points.size() * sizeof(VKARCPOINT));
                to += points.size();
            }
        }
    }
    *count = total;
    if (sibling != nullptr) {
        CVkArtCmd art;
        return art.GetArtSibling(path, sibling);
    }
    return 0;
}

// AddPoint gives no code to pass on, unlike the insert and replace calls below, where the node can
// refuse the index.
unsigned long CVkPathCmd::AppendBezierPoint(void* component, const VKBEZIERPOINT* point) {
    return Guarded([&] { BezierOf(component)->AddPoint(*point); });
}

unsigned long CVkPathCmd::InsertBezierPoint(void* component, long index, const VKBEZIERPOINT* point) {
    return Guarded([&] { RaiseIfError(BezierOf(component)->InsertPoint(index, *point)); });
}

unsigned long CVkPathCmd::ReplaceBezierPoint(void* component, long index, const VKBEZIERPOINT* point) {
    return Guarded([&] { RaiseIfError(BezierOf(component)->ReplacePoint(index, *point)); });
}

unsigned long CVkPathCmd::GetPathClosed(void* path, int* closed) {
    unsigned long code = 0;
    const CVkPath* node = Checked<const CVkPath>(path, kVkArtPath, code);
    if (node == nullptr) return vk::RaisedInFrame(code);
    *closed = node->GetClosed();
    return 0;
}

// More lenient than GetPathClosed: a handle of another kind is ignored and the call returns 0,
// while the getter raises (5, 14). Null still raises (5, 13).
unsigned long CVkPathCmd::SetPathClosed(void* path, int closed) {
    return Guarded([&] {
        CVkArt* node = NonNull(path);
        if (node->GetType() == kVkArtPath) static_cast<CVkPath*>(node)->SetClosed(closed);
    });
}

unsigned long CVkPathCmd::GetPathClockWise(void* path, int* clockwise) {
    return Guarded([&] { *clockwise = PathOf(path)->GetClockwise(); });
}

// Ignores other kinds in the same way as SetPathClosed.
unsigned long CVkPathCmd::SetPathClockWise(void* path, int clockwise) {
    return Guarded([&] {
        CVkArt* node = NonNull(path);
        if (node->GetType() == kVkArtPath) static_cast<CVkPath*>(node)->SetClockwise(clockwise);
    });
}

unsigned long CVkPathCmd::ReverseBezierPoint(void* component) {
    return Guarded([&] { BezierOf(component)->ReversePoints(); });
}

unsigned long CVkPathCmd::SortBezierPoint(void* component, long index, int closed) {
    return Guarded([&] { BezierOf(component)->SortPoints(index, closed); });
}

unsigned long CVkPathCmd::SetBezierStartInPoint(void* component, VKPOINT point) {
    return Guarded([&] { BezierOf(component)->SetStartInPoint(point); });
}

// The checks run in a fixed order that decides which code the caller sees: null source (5, 13), no
// active document (9, 29), no layer (5, 6), then a kind that cannot be copied (6, 13). A null
// source therefore gives (5, 13) even when no document is open.
unsigned long CVkPathCmd::CopyPath(void* source, short placement, void* reference, void** newArt) {
    return Guarded([&] {
        CVkArt* from = NonNull(source);
        const CVkVIFMemoryData* document = CVkDataAccess::GetInstance()->GetActiveDocument();
        if (document == nullptr) Raise(9, 29);
        short count = 0;
        RaiseIfError(document->GetLayerCount(&count));
        if (count < 1) Raise(5, 6);
        std::unique_ptr<CVkArt> copy;
        switch (from->GetType()) {
        case kVkArtPath: copy = static_cast<CVkPath*>(from)->MakeCopy(); break;
        case kVkArtBezier: copy = static_cast<CVkBezier*>(from)->MakeCopy(); break;
        case kVkArtArc: copy = static_cast<CVkArc*>(from)->MakeCopy(); break;
        case kVkArtSpline: copy = static_cast<CVkSpline*>(from)->MakeCopy(); break;
        default: Raise(6, 13);
        }
        *newArt = copy.get();
        // Ownership passes to the placement here and `copy` is null afterwards, so the caller's
        // handle has to be read before this line.
        vk::PlaceNewArt(std::move(copy), placement, reference);
    });
}

unsigned long CVkPathCmd::TracePath(void* root, unsigned char mask, void* userData, VkTraceProc callback) {
    return Guarded([&] {
        CVkDataAccess& store = *CVkDataAccess::GetInstance();
        // Depth first in child order through the store operations, so the walk sees the tree exactly as the
        // art functions report it; components are never entered, root is never reported.
        void* current = nullptr;
        RaiseIfError(store.GetArtFirstChild(root, &current));
        while (current != nullptr) {
            short type = 0;
            RaiseIfError(store.GetArtType(current, &type));
            void* next = nullptr;
            if (type == kVkArtPath) {
                unsigned char flags = 0;
                RaiseIfError(store.GetPathAttrFlag(current, &flags));
                if ((flags & mask) != 0) {
                    PrefetchNextPath(ArtOf(current));
                    RaiseIfError(callback(userData, current));
                }
            } else {
                RaiseIfError(store.GetArtFirstChild(current, &next));
            }
            // Without a child to descend into: the next sibling, else climb until a parent has one.
            while (next == nullptr) {
                RaiseIfError(store.GetArtSibling(current, &next));
                if (next != nullptr) break;
                void* parent = nullptr;
                RaiseIfError(store.GetArtParent(current, &parent));
                if (parent == nullptr || parent == root) break;
                current = parent;
            }
            current = next;
        }
    });
}

// Only groups carry the selection; other kinds are ignored with result 0. Null raises (6, 13), not
// the (5, 13) of NonNull.
unsigned long CVkPathCmd::SetSelect(void* art, int select) {
    return Guarded([&] {
        if (art == nullptr) Raise(6, 13);
        CVkArt* node = ArtOf(art);
        if (node->GetType() == kVkArtGroup) static_cast<CVkGroup*>(node)->SetSelected(select);
    });
}

// For an art that is not a group, `select` is left unwritten and the result is still 0, so the
// caller should initialise it.
unsigned long CVkPathCmd::GetSelect(void* art, int* select) {
    return Guarded([&] {
        if (art == nullptr) Raise(6, 13);
        CVkArt* node = ArtOf(art);
        if (node->GetType() == kVkArtGroup) *select = static_cast<CVkGroup*>(node)->GetSelected();
    });
}

// Runs outside Guarded because the result is an index, not a code: -1 stands for a null handle or
// a node that is not a Bezier.
long CVkPathCmd::GetPrevPointIndex(void* component, long index) {
    CVkArt* node = ArtOf(component);
    if (node == nullptr || node->GetType() != kVkArtBezier) return -1;
    return static_cast<CVkBezier*>(node)->PrevIndex(index);
}

long CVkPathCmd::GetNextPointIndex(void* component, long index) {
    CVkArt* node = ArtOf(component);
    if (node == nullptr || node->GetType() != kVkArtBezier) return -1;
    return static_cast<CVkBezier*>(node)->NextIndex(index);
}

unsigned long CVkPathCmd::RotateBezierPoint(void* component, long index) {
    return Guarded([&] { BezierOf(component)->RotatePoints(index); });
}

unsigned long CVkPathCmd::AddArcPoint(void* component, const VKARCPOINT* arc) {
    return Guarded([&] { As<CVkArc>(component, kVkArtArc)->AddArcPoint(*arc); });
}

// Accepts an art of any kind; only null is refused here, and the node's own CalcBounds decides the
// rest.
unsigned long CVkPathCmd::CalcPathBounds(void* art, VKRECT* rect) {
    return Guarded([&] { RaiseIfError(NonNull(art)->CalcBounds(rect)); });
}

unsigned long CVkPathCmd::AppendLinePoints(void* component, const VKPOINT* anchors, int count) {
    return Guarded([&] {
        CVkBezier* bezier = BezierOf(component);
        // A count of zero or less adds nothing and returns 0. The test also keeps a negative count
        // from the cast, where -1 would become the largest std::size_t value.
        if (count > 0) bezier->AddLinePoints(anchors, static_cast<std::size_t>(count));
    });
}

unsigned long CVkPathCmd::TrimPathStorage(void* path) {
    return Guarded([&] { PathOf(path)->ShrinkComponents(); });
}
