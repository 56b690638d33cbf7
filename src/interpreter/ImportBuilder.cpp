// The import builder: paths, Bezier and arc components, colour, flags, closing and bounds of imported art.
#include "interpreter/ImportBuilder.h"

#include "foundation/DistanceCompare.h"
#include "foundation/Guard.h"
#include "interpreter/PathBoundsThread.h"
#include "model/CVkArt.h"
#include "model/CVkContainerArt.h"
#include "model/CVkDataAccess.h"
#include "model/CVkPathComponent.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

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

// Layer 0 of the active document, where the front end put the layer "SVPlotFileLayer".
void* LayerZero(CVkDataAccess& store) {
    void* layer = nullptr;
    RaiseIfError(store.GetLayer(&layer, 0));
    return layer;
}

// The layer named `name` among the first `count` layers of the active document; null when there is none.
void* FindImportLayer(CVkDataAccess& store, std::int32_t count, const char* name) {
    for (std::int32_t i = 0; i < count && i <= 0x7FFF; ++i) {
        void* layer = nullptr;
        // These layers are the import's own, named "Pen N": their names fit.
        char found[32] = "";
        if (store.GetLayer(&layer, static_cast<short>(i)) != 0 || store.GetLayerName(layer, found) != 0) return nullptr;
        if (std::strcmp(found, name) == 0) return layer;
    }
    return nullptr;
}

// Position of a new pen layer: directly after the reference layer.
constexpr short kAfterReference = 2;

// A new node of the kinds the builder makes (paths and their components); none for another type.
std::unique_ptr<CVkArt> NewBuilderNode(short type) {
    switch (type) {
    case kVkArtPath: return std::unique_ptr<CVkArt>(new CVkPath);
    case kVkArtBezier: return std::unique_ptr<CVkArt>(new CVkBezier);
    case kVkArtArc: return std::unique_ptr<CVkArt>(new CVkArc);
    default: return nullptr;
    }
}

// A new path or component as the last child of `parent`, made and placed as the store operation makes and
// places it, without its frame (a path and its component every few bytes of a file of arcs). Where the
// operation would refuse (no document with a layer, no parent, another type) it is called, and raises what it
// returns.
void* CreateLastChild(CVkDataAccess& store, short type, void* parent) {
    const CVkVIFMemoryData* document = store.GetActiveDocument();
    short layers = 0;
    if (parent != nullptr && document != nullptr && document->GetLayerCount(&layers) == 0 && layers >= 1) {
        if (std::unique_ptr<CVkArt> node = NewBuilderNode(type)) {
            CVkArt* container = static_cast<CVkArt*>(parent);
            container->AddChild(kVkChildLast, node.get());
            // A refusing container still becomes the parent; only a listed node belongs to it.
            node->SetParent(container);
            if (!node->IsListed()) store.KeepDetached(node.get());
            return node.release();
        }
    }
    void* art = nullptr;
    RaiseIfError(store.CreateArt(type, kLastChildOf, parent, &art));
    return art;
}

}  // namespace

CVkPLTImportData::CVkPLTImportData(vk::PLTFirmState& state)
    : st_(&state), store_(*CVkDataAccess::GetInstance()) {}

unsigned long CVkPLTImportData::AddLineOtherwise(double x0, double y0, double x1, double y1, int prevPenDown,
                                                 int newComponent) {
    // A run continued when it is full: it is stored first, and a failed store is the result.
    if (prevPenDown != 0 && st_->penDown != 0 && newComponent == 0) {
        if (pendingCount_ == kRunPoints) {
            if (const unsigned long code = StorePending()) return code;
        }
        pending_[pendingCount_++] = VKPOINT{x1, y1};
        st_->lastX = x1;
        st_->lastY = y1;
        return 0;
    }
    return Guarded([&] {
        RaiseIfError(StorePending());
        if (prevPenDown == 0) {
            if (st_->penDown == 0) return;  // a move with the pen up
            HandFinishedOver();
            st_->curPath = CreateLastChild(store_, kVkArtPath, PathLayer());
            ++st_->pathsMade;
            st_->curBezier = CreateLastChild(store_, kVkArtBezier, st_->curPath);
            st_->firstX = x0;
            st_->firstY = y0;
            AppendLinePoints(x0, y0, x1, y1, 1);
            return;
        }
        // A segment that continues a path needs no layer: the path is at hand. (Looking layer 0 up here would
        // find the same layer every time; nothing can take it away while the file is being read.)
        if (st_->penDown == 0) {
            Finish(newComponent);  // the pen was lifted
            return;
        }
        int mode = 2;
        if (newComponent != 0) {
            // The previous hand-over was an arc: the line run goes on in a Bezier component of its own.
            SettleFinished();
            st_->curBezier = CreateLastChild(store_, kVkArtBezier, st_->curPath);
            mode = 1;
        }
        AppendLinePoints(x0, y0, x1, y1, mode);
    });
}

void* CVkPLTImportData::PathLayer() {
    // Without pen layers no layer is made while the file is read, so layer 0 stays the one found first.
    if (st_->penLayers == 0) {
        if (layerZero_ == nullptr) layerZero_ = LayerZero(store_);
        return layerZero_;
    }
    const std::int32_t pen = st_->pen;
    for (std::int32_t i = 0; i < st_->penLayerCount; ++i) {
        if (st_->penLayerPen[i] == pen) return st_->penLayer[i];
    }
    char name[32];
    std::snprintf(name, sizeof name, "Pen %d", static_cast<int>(pen));
    void* layer = nullptr;
    bool made = false;
    if (st_->penLayersMade == 0) {
        // The first pen to draw takes the import's own layer.
        layer = LayerZero(store_);
        made = true;
    } else {
        // A pen beyond the table may have its layer already: one of the import's own layers, which are the
        // first of the document.
        if (st_->penLayerCount == vk::kMaxPenLayerTable) layer = FindImportLayer(store_, st_->penLayersMade, name);
        if (layer == nullptr) {
            RaiseIfError(store_.CreateLayer(kAfterReference, st_->lastPenLayer, &layer));
            made = true;
        }
    }
    if (made) {
        RaiseIfError(store_.SetLayerName(layer, name));
        ++st_->penLayersMade;
        st_->lastPenLayer = layer;
    }
    if (st_->penLayerCount < vk::kMaxPenLayerTable) {
        st_->penLayerPen[st_->penLayerCount] = pen;
        st_->penLayer[st_->penLayerCount] = layer;
        ++st_->penLayerCount;
    }
    return layer;
}

unsigned long CVkPLTImportData::AddLinePoints(double x0, double y0, double x1, double y1, int mode) {
    return Guarded([&] {
        RaiseIfError(StorePending());
        AppendLinePoints(x0, y0, x1, y1, mode);
        RaiseIfError(StorePending());
    });
}

unsigned long CVkPLTImportData::StorePending() {
    if (pendingCount_ == 0) return 0;
    SettleFinished();
    BeforeChanging(st_->curBezier);
    const unsigned long code = store_.AppendLinePoints(st_->curBezier, pending_, pendingCount_);
    if (code == 0) st_->pointsMade += static_cast<std::uint64_t>(pendingCount_);
    pendingCount_ = 0;
    return code;
}

void CVkPLTImportData::AppendLinePoints(double x0, double y0, double x1, double y1, int mode) {
    // A new run stores both ends; a continued run adds only its end point: it goes on from the last point
    // even when this segment's start differs from it after a change of scaling or rotation. The points wait
    // with the others of the run (the callers store what waited before a new run begins).
    if (pendingCount_ + 2 > kRunPoints) RaiseIfError(StorePending());
    if (mode == 1) pending_[pendingCount_++] = VKPOINT{x0, y0};
    pending_[pendingCount_++] = VKPOINT{x1, y1};
    st_->lastX = x1;
    st_->lastY = y1;
}

unsigned long CVkPLTImportData::AddArc(double sx, double sy, double cx, double cy, double ex, double ey,
                                       double sweep, int direction, int prevPenDown, int newComponent) {
    return Guarded([&] {
        RaiseIfError(StorePending());
        if (prevPenDown == 0) {
            HandFinishedOver();
            st_->curPath = CreateLastChild(store_, kVkArtPath, PathLayer());
            ++st_->pathsMade;
            CreateLastChild(store_, kVkArtArc, st_->curPath);
            RaiseIfError(store_.GetArtFirstChild(st_->curPath, &st_->curArc));
            st_->firstX = sx;
            st_->firstY = sy;
        } else {
            // The path goes on: a finished path still waiting gets its bounds before it changes.
            SettleFinished();
            if (newComponent == 1) BeforeChanging(st_->curArc);
            // Consecutive arcs share one arc component; after a line the arc starts a component of its own.
            if (newComponent != 1) st_->curArc = CreateLastChild(store_, kVkArtArc, st_->curPath);
        }
        VKARCPOINT arc;
        arc.start = {sx, sy};
        arc.end = {ex, ey};
        arc.center = {cx, cy};
        arc.sweep = sweep;
        arc.direction = static_cast<short>(direction);
        CVkArt* component = static_cast<CVkArt*>(st_->curArc);
        if (component != nullptr && component->GetType() == kVkArtArc) {
            static_cast<CVkArc*>(component)->AddArcPoint(arc);  // as the store operation appends it
        } else {
            RaiseIfError(store_.AddArcPoint(st_->curArc, &arc));
        }
        ++st_->pointsMade;
        st_->lastX = ex;
        st_->lastY = ey;
    });
}

namespace {

// Moves the last point of the component onto `first`: the point is read, erased, changed and appended again,
// so only its anchor (Bezier) or its end (arc) changes and everything else it carries is kept.
void MoveLastPointOnto(CVkDataAccess& store, int componentKind, void* component, VKPOINT first) {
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
    return Guarded([&] { Finish(componentKind); });
}

void CVkPLTImportData::Finish(int componentKind) {
    RaiseIfError(StorePending());
    SettleFinished();
    if (st_->curPath == nullptr) RaiseIfError(kNothingDrawn);

    VKCOLOR black;
    black.kind = kBlackKind;
    std::memset(black.value, 0, sizeof black.value);
    CVkArt* node = static_cast<CVkArt*>(st_->curPath);
    CVkPath* path = node->GetType() == kVkArtPath ? static_cast<CVkPath*>(node) : nullptr;
    if (path != nullptr) {
        // What the store operation does for a path, without its frame and its copy of the name: the path
        // takes the record every imported path shares.
        static const std::string kBlackText = kBlackName;
        RaiseIfError(path->SetColor(kPathColorSlot, black, kBlackText));
    } else {
        RaiseIfError(store_.SetPathColor(kPathColorSlot, st_->curPath, &black, kBlackName));
    }
    // The attribute flags as the store operation writes them: the whole word, in a record made when missing.
    CVkAttrRecord* record = node->GetAttrRecord();
    if (record == nullptr) {
        record = new CVkAttrRecord();
        node->SetAttrRecord(record);
    }
    record->attrWord = kImportedPathFlags;

    const int closed = vk::DistanceWithin(st_->lastX - st_->firstX, st_->lastY - st_->firstY, kCloseTolerance) ? 1 : 0;
    if (closed != 0 && (st_->lastX != st_->firstX || st_->lastY != st_->firstY)) {
        // The store operations check the handle (null, or a component of the other kind, fails) before the
        // point is erased, so a mismatch ends the import instead of editing the wrong node.
        void* component = componentKind == 0 ? st_->curBezier : st_->curArc;
        BeforeChanging(component);
        MoveLastPointOnto(store_, componentKind, component, VKPOINT{st_->firstX, st_->firstY});
        st_->lastX = st_->firstX;
        st_->lastY = st_->firstY;
    }
    if (path != nullptr) path->SetClosed(closed);  // as the store operation does

    if (boundsThread_ != nullptr && path != nullptr && vk::BoundsCannotFail(*path)) {
        finished_ = path;
        return;
    }
    VKRECT bounds{0, 0, 0, 0};
    RaiseIfError(store_.CalcPathBounds(st_->curPath, &bounds));
    RaiseIfError(store_.SetBoundingBox(st_->curPath, &bounds));
    // The path gets no more points: its components give their spare room back, which on a large drawing is
    // a good part of the memory the points take while they grow.
    RaiseIfError(store_.TrimPathStorage(st_->curPath));
}

void CVkPLTImportData::SetBoundsThread(vk::PathBoundsThread* thread) {
    SettleFinished();
    boundsThread_ = thread;
}

void CVkPLTImportData::SettleFinished() noexcept {
    if (finished_ == nullptr) return;
    vk::SettlePath(*finished_);
    finished_ = nullptr;
}

void CVkPLTImportData::BeforeChanging(void* component) noexcept {
    if (boundsThread_ == nullptr || component == nullptr) return;
    if (static_cast<CVkArt*>(component)->GetParent() != st_->curPath) boundsThread_->Drain();
}

void CVkPLTImportData::HandFinishedOver() noexcept {
    if (finished_ == nullptr) return;
    boundsThread_->Add(*finished_);
    finished_ = nullptr;
}
