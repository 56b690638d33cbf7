// The art command object: creation, copies, placement, tree walks, bounds, matrices, tags, colours of layers
// and paths, attribute records and the bounds accumulator.
#include "api/CVkArtCmd.h"

#include "api/ApiSupport.h"
#include "model/CVkContainerArt.h"
#include "model/CVkPathComponent.h"
#include "model/CVkVIFData.h"

#include <algorithm>

using vk::ArtOf;
using vk::Guarded;
using vk::InText;
using vk::OutText;
using vk::Raise;
using vk::RaiseIfError;

namespace {

// The active document with at least one layer: (9,29) without a document, (3,6) without a layer.
CVkVIFMemoryData* DocumentWithLayer() {
    // The checks run in a fixed order: document first, then a failed count call, then the count
    // itself. CreateArt and CopyArt start here, so these codes win over every argument error.
    CVkVIFMemoryData* document = CVkDataAccess::GetInstance()->GetActiveDocument();
    if (document == nullptr) Raise(9, 29);
    short count = 0;
    RaiseIfError(document->GetLayerCount(&count));
    if (count < 1) Raise(3, 6);
    return document;
}

// Callers use the result without a test of their own, since null never gets past this point. Only
// null is tested here, so any other handle must already refer to art.
CVkArt* NonNull(void* handle) {
    if (handle == nullptr) Raise(6, 16);
    return ArtOf(handle);
}

// What NonNull raises, raised in a frame of its own: for the reads that need no frame given a handle.
unsigned long NullHandle() { return vk::RaisedInFrame(gMakeErrCode(6, 16)); }

// Made with `new T`, not make_unique: value-initialising a node whose constructor is implicit zeroes the whole
// record before the constructor sets every member anyway, a string store of 160 bytes or more that showed in
// the import's profile. Every member has an initialiser or a constructor of its own.
template <class T>
std::unique_ptr<CVkArt> MakeNode() {
    return std::unique_ptr<CVkArt>(new T);
}

std::unique_ptr<CVkArt> MakeEmptyNode(short type) {
    switch (type) {
    case kVkArtGroup: return MakeNode<CVkGroup>();
    case kVkArtBezier: return MakeNode<CVkBezier>();
    case kVkArtCompound: return MakeNode<CVkCompound>();
    case kVkArtPath: return MakeNode<CVkPath>();
    case kVkArtArc: return MakeNode<CVkArc>();
    case kVkArtSpline: return MakeNode<CVkSpline>();
    default: return nullptr;
    }
}

// The next (which 2) or previous (which 3) child of the art's parent; none for an art without parent.
CVkArt* Sibling(CVkArt* art, short which) {
    // The position is looked up again on each call and nothing is kept between the steps of a
    // walk, so a changed child list is seen by the next step.
    CVkArt* parent = art->GetParent();
    if (parent == nullptr) return nullptr;
    return parent->GetRelativeChild(which, parent->FindChild(art));
}

}  // namespace

unsigned long CVkArtCmd::CreateArt(short type, short placement, void* reference, void** newArt) {
    return Guarded([&] {
        // Called only for its checks; the returned document is not needed.
        DocumentWithLayer();
        std::unique_ptr<CVkArt> node = MakeEmptyNode(type);
        if (!node) Raise(6, 13);
        *newArt = node.get();
        // The caller's pointer is set before this call because `node` gives up the art here.
        vk::PlaceNewArt(std::move(node), placement, reference);
    });
}

// With a usable document, a null source is reported as (6,16) before the type is looked at, so a
// null source with a bad type gives (6,16) and not (6,13).
unsigned long CVkArtCmd::CopyArt(short type, short placement, void* reference, void* source, void** newArt) {
    return Guarded([&] {
        DocumentWithLayer();
        CVkArt* from = NonNull(source);
        if (type < kVkArtGroup || type > kVkArtPath) Raise(6, 13);
        // The copy is made as the source's own kind; another type code names no copy that could be made.
        if (from->GetType() != type) Raise(6, 13);
        std::unique_ptr<CVkArt> copy;
        // The static casts rely on the test above that the source's kind equals `type`. The
        // default case takes what the range check lets through besides the three named kinds and
        // treats it as a path.
        switch (type) {
        case kVkArtGroup: copy = static_cast<CVkGroup*>(from)->MakeCopy(); break;
        case kVkArtBezier: copy = static_cast<CVkBezier*>(from)->MakeCopy(); break;
        case kVkArtCompound: copy = static_cast<CVkCompound*>(from)->MakeCopy(); break;
        default: copy = static_cast<CVkPath*>(from)->MakeCopy(); break;
        }
        *newArt = copy.get();
        vk::PlaceNewArt(std::move(copy), placement, reference);
    });
}

// Takes the address of the handle, and both the address and the handle must be non-null. Art
// without a parent is refused with (6,16) as well. The caller's handle is not cleared, so it still
// holds the old address afterwards.
unsigned long CVkArtCmd::DeleteArt(void** art) {
    return Guarded([&] {
        if (art == nullptr) Raise(6, 16);
        CVkArt* node = NonNull(*art);
        CVkArt* parent = node->GetParent();
        if (parent == nullptr) Raise(6, 16);
        const ChildPos position = parent->FindChild(node);
        if (position.IsEnd()) return;  // not listed there: nothing to unlink
        // The store takes the node before the parent lets go of it. If keeping it throws, the node
        // is still linked and the tree is unchanged.
        CVkDataAccess::GetInstance()->KeepDetached(node);
        parent->RemoveChild(position);
    });
}

// The walks through the tree read nothing that can raise: given a handle they answer without a guarded frame
// (a drawing's trace makes millions of these calls, and setting up the frame was most of each); a null
// handle fails with (6,16) as in every function.
unsigned long CVkArtCmd::GetArtType(void* art, short* type) {
    if (art == nullptr) return NullHandle();
    *type = ArtOf(art)->GetType();
    return 0;
}

unsigned long CVkArtCmd::GetArtParent(void* art, void** parent) {
    if (art == nullptr) return NullHandle();
    *parent = ArtOf(art)->GetParent();
    return 0;
}

unsigned long CVkArtCmd::GetArtFirstChild(void* art, void** child) {
    if (art == nullptr) return NullHandle();
    *child = ArtOf(art)->GetEndChild(kVkChildFirst);
    return 0;
}

unsigned long CVkArtCmd::GetArtSibling(void* art, void** sibling) {
    if (art == nullptr) return NullHandle();
    *sibling = Sibling(ArtOf(art), kVkChildAfter);
    return 0;
}

unsigned long CVkArtCmd::GetArtPreSibling(void* art, void** sibling) {
    if (art == nullptr) return NullHandle();
    *sibling = Sibling(ArtOf(art), kVkChildBefore);
    return 0;
}

unsigned long CVkArtCmd::GetArtBounds(void* art, VKRECT* rect) {
    return Guarded([&] { *rect = NonNull(art)->GetBounds(); });
}

unsigned long CVkArtCmd::SetBoundingBox(void* art, const VKRECT* rect) {
    // Only the art handle is checked; `rect` must point to a rectangle.
    return Guarded([&] { NonNull(art)->SetBounds(*rect); });
}

unsigned long CVkArtCmd::GetArtMatrix(void* art, VKVIFMATRIX* matrix) {
    return Guarded([&] { *matrix = NonNull(art)->GetMatrix(); });
}

unsigned long CVkArtCmd::SetArtMatrix(void* art, const VKVIFMATRIX* matrix) {
    return Guarded([&] { NonNull(art)->SetMatrix(*matrix); });
}

unsigned long CVkArtCmd::GetArtTag(void* art, const char* key, char* value) {
    return Guarded([&] {
        CVkArt* node = NonNull(art);
        std::string text;
        // A failed lookup raises here, so the caller's buffer is written only after the tag has
        // been read.
        RaiseIfError(node->GetTag(InText(key), &text));
        OutText(value, text);
    });
}

unsigned long CVkArtCmd::SetArtTag(void* art, const char* key, const char* value) {
    return Guarded([&] { NonNull(art)->SetTag(InText(key), InText(value)); });
}

// Empties a compound into a group that already exists, then takes the compound out of its parent.
// The handles are checked first, then the compound's parent, then both kinds, and nothing is
// changed until all of these have passed.
unsigned long CVkArtCmd::ConvertCompoundToGroup(void* group, void* compound) {
    return Guarded([&] {
        CVkArt* target = NonNull(group);
        CVkArt* source = NonNull(compound);
        CVkArt* sourceParent = source->GetParent();
        if (sourceParent == nullptr) Raise(6, 16);
        // Only a compound path into a group: moving the children of other art could link a node into its own
        // subtree.
        if (source->GetType() != kVkArtCompound || target->GetType() != kVkArtGroup) Raise(6, 14);
        auto* into = static_cast<CVkGroup*>(target);
        auto* from = static_cast<CVkCompound*>(source);

        // The group's own bounds are overwritten, not merged, so children it already had do not
        // count towards the new bounds.
        into->SetBounds(from->GetBounds());
        into->SetSelected(0);
        // The children change owner: the compound keeps none, and each goes to the group's front in turn,
        // so the group receives them in reverse order.
        CVkChildEntries moving = from->Children().TakeAll();
        // With children A, B, C the group ends up with C, B, A, followed by whatever it held
        // before. Taking the whole list first means the loop never walks a list that is being
        // changed.
        for (CVkArt* child : moving) {
            into->AddChild(kVkChildFirst, child);
            child->SetParent(into);
        }
        // A compound that its parent does not list has still handed over its children by now; only
        // the unlinking is skipped. The store again takes the node before the parent releases it,
        // as in DeleteArt.
        const ChildPos position = sourceParent->FindChild(from);
        if (!position.IsEnd()) {
            CVkDataAccess::GetInstance()->KeepDetached(from);
            sourceParent->RemoveChild(position);
        }
    });
}

// --- layer colour functions: the colour operations below, on layers only

unsigned long CVkArtCmd::GetLayerColor(void* layer, VKCOLOR* color, int* hasColor) {
    // The nested calls return codes, not exceptions, so each code is raised again here. The first
    // failure is therefore the one the caller receives: (6,16) from GetArtType for null, before
    // the layer test.
    return Guarded([&] {
        short type = 0;
        RaiseIfError(GetArtType(layer, &type));
        if (type != kVkArtLayer) Raise(3, 7);
        RaiseIfError(GetPathColor(0, layer, color, hasColor));
    });
}

unsigned long CVkArtCmd::SetLayerColor(void* layer, const VKCOLOR* color, const char* colorName) {
    return Guarded([&] {
        // The local string keeps the text alive for the nested call, which receives it as a plain
        // pointer.
        const std::string name = InText(colorName);
        short type = 0;
        RaiseIfError(GetArtType(layer, &type));
        if (type != kVkArtLayer) Raise(3, 7);
        RaiseIfError(SetPathColor(0, layer, color, name.c_str()));
    });
}

unsigned long CVkArtCmd::GetLayerColorName(void* layer, char* colorName) {
    return Guarded([&] {
        short type = 0;
        RaiseIfError(GetArtType(layer, &type));
        if (type != kVkArtLayer) Raise(3, 7);
        // The buffer is passed straight through; GetPathColorName does the writing.
        RaiseIfError(GetPathColorName(0, layer, colorName));
    });
}

// --- colours of layers and paths

unsigned long CVkArtCmd::GetPathColor(short index, void* art, VKCOLOR* color, int* hasColor) {
    return Guarded([&] {
        CVkArt* node = NonNull(art);
        // Layers and paths have separate colour calls, so the kind picks the cast. A layer reports
        // its colour as present whenever the read succeeds, while a path reports its own flag for
        // the slot.
        const short type = node->GetType();
        if (type == kVkArtLayer) {
            RaiseIfError(static_cast<CVkLayer*>(node)->GetColor(color));
            *hasColor = 1;
        } else if (type == kVkArtPath) {
            // The path's flag goes through a local, so `hasColor` is written only after the read
            // has succeeded.
            std::int32_t flag = 0;
            RaiseIfError(static_cast<CVkPath*>(node)->GetColor(index, color, &flag));
            *hasColor = flag;
        } else {
            // Reading a colour from other art gives (6,9); the two setters below use (6,10) for
            // the same case.
            Raise(6, 9);
        }
    });
}

unsigned long CVkArtCmd::GetPathColorName(short index, void* art, char* name) {
    return Guarded([&] {
        CVkArt* node = NonNull(art);
        const short type = node->GetType();
        // Both branches fill this string and share one write at the end, so a failed read leaves
        // the caller's buffer alone.
        std::string text;
        if (type == kVkArtLayer) {
            RaiseIfError(static_cast<CVkLayer*>(node)->GetColorName(&text));
        } else if (type == kVkArtPath) {
            RaiseIfError(static_cast<CVkPath*>(node)->GetColorName(index, &text));
        } else {
            Raise(6, 9);
        }
        OutText(name, text);
    });
}

unsigned long CVkArtCmd::SetPathColor(short index, void* art, const VKCOLOR* color, const char* name) {
    return Guarded([&] {
        const std::string text = InText(name);
        CVkArt* node = NonNull(art);
        const short type = node->GetType();
        if (type == kVkArtLayer) {
            // The layer call gives no code to check, unlike the path call, which can fail on its
            // index.
            static_cast<CVkLayer*>(node)->SetColor(*color, text);
        } else if (type == kVkArtPath) {
            RaiseIfError(static_cast<CVkPath*>(node)->SetColor(index, *color, text));
        } else {
            Raise(6, 10);
        }
    });
}

// Passes on a name without colour values, where SetPathColor passes both together.
unsigned long CVkArtCmd::SetPathColorName(short index, void* art, const char* name) {
    return Guarded([&] {
        const std::string text = InText(name);
        CVkArt* node = NonNull(art);
        const short type = node->GetType();
        if (type == kVkArtLayer) {
            static_cast<CVkLayer*>(node)->SetColorName(text);
        } else if (type == kVkArtPath) {
            RaiseIfError(static_cast<CVkPath*>(node)->SetColorName(index, text));
        } else {
            Raise(6, 10);
        }
    });
}

// --- attribute records

// Read for every path a drawing traces; like the walks, it cannot raise given a handle.
unsigned long CVkArtCmd::GetAttrRecord(void* art, CVkAttrRecord** record) {
    if (art == nullptr) return NullHandle();
    *record = ArtOf(art)->GetAttrRecord();
    return 0;
}

unsigned long CVkArtCmd::AttachAttrRecord(void* art, CVkAttrRecord* record) {
    // Ownership is taken before the art is checked, so a null art destroys the record on the way
    // out. The caller must not free it on either outcome.
    std::unique_ptr<CVkAttrRecord> owned(record);
    return Guarded([&] {
        CVkArt* node = NonNull(art);
        node->SetAttrRecord(owned.release());
    });
}

// --- bounds accumulator

void CVkArtCmd::ResetBounds() {
    // `selectAll` is left as it is, so the selection rule outlives a reset.
    boundsValid = 0;
    bounds = VKRECT{0, 0, 0, 0};
}

void CVkArtCmd::MergeBounds(const VKRECT& rect) {
    // Without this case the zeros from the reset would be merged in: a first rectangle with left
    // 10 would give min(0, 10) = 0 and stretch the bounds to the origin.
    if (boundsValid == 0) {
        bounds = rect;
        boundsValid = 1;
        return;
    }
    // Top is the larger vertical value here. Bounds of top 50, left 10, right 40, bottom 20 merged
    // with top 70, left 5, right 30, bottom 25 become 70, 5, 40, 20.
    bounds.top = std::max(bounds.top, rect.top);
    bounds.left = std::min(bounds.left, rect.left);
    bounds.right = std::max(bounds.right, rect.right);
    bounds.bottom = std::min(bounds.bottom, rect.bottom);
}

unsigned long CVkArtCmd::SelectionCallback(void* artCmd, void* art) {
    auto* accumulator = static_cast<CVkArtCmd*>(artCmd);
    CVkDataAccess& store = *CVkDataAccess::GetInstance();
    unsigned char flags = 0;
    // Errors leave as plain return codes, and before any merge, so a failed read does not change
    // the accumulated bounds.
    if (const unsigned long code = store.GetPathAttrFlag(art, &flags)) return code;
    const bool marked = (flags & 0x02) != 0;
    // Flags 0x02 pass under both settings and 0x10 alone under neither. Flags 0x12 pass only while
    // `selectAll` is not 0. Art without an attribute record reads as flags 0 and is skipped.
    const bool selected = accumulator->selectAll != 0 ? marked : marked && (flags & 0x10) == 0;
    // Skipped art returns 0 like merged art, so the caller cannot tell the two apart by the code.
    if (!selected) return 0;
    VKRECT rect;
    if (const unsigned long code = store.GetArtBounds(art, &rect)) return code;
    accumulator->MergeBounds(rect);
    return 0;
}
