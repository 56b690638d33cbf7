// The layer command object: layers of the active document.
#include "api/CVkLayerCmd.h"

#include "api/ApiSupport.h"
#include "model/CVkContainerArt.h"
#include "model/CVkVIFData.h"

#include <cstdio>
#include <cstring>

using vk::ArtOf;
using vk::Guarded;
using vk::InText;
using vk::OutText;
using vk::Raise;
using vk::RaiseIfError;

namespace {

// Unlike the check in the art command, this one accepts a document without layers, so that the
// first layer can be created.
CVkVIFMemoryData* ActiveDocument() {
    CVkVIFMemoryData* document = CVkDataAccess::GetInstance()->GetActiveDocument();
    if (document == nullptr) Raise(9, 29);
    return document;
}

// A layer handle: null raises `nullModule` 16; another art raises (3,14).
CVkLayer* LayerOf(void* handle, unsigned char nullModule) {
    // The module number varies by caller: 3 gives (3,16) and 6 gives (6,16). The kind test below
    // is what makes the static cast valid.
    if (handle == nullptr) Raise(nullModule, 16);
    CVkArt* art = ArtOf(handle);
    if (art->GetType() != kVkArtLayer) Raise(3, 14);
    return static_cast<CVkLayer*>(art);
}

}  // namespace

unsigned long CVkLayerCmd::CreateLayer(short position, void* reference, void** newLayer) {
    return Guarded([&] {
        CVkVIFMemoryData* document = ActiveDocument();
        // A null reference is allowed and reaches AddLayer as null; only art of another kind is
        // refused.
        CVkArt* ref = ArtOf(reference);
        if (ref != nullptr && ref->GetType() != kVkArtLayer) Raise(3, 13);

        auto layer = std::make_unique<CVkLayer>();
        *newLayer = layer.get();
        // The unique_ptr still owns the layer at this point, so a failure raised here destroys it.
        RaiseIfError(document->AddLayer(position, static_cast<CVkLayer*>(ref), layer.get()));
        // A position outside 0..3 leaves the layer in no document; the store keeps it.
        CVkLayer* made = layer.get();
        // Ownership is given up only after the document or the store has the layer. If
        // KeepDetached throws, the unique_ptr still cleans up.
        if (!document->HoldsLayer(made)) CVkDataAccess::GetInstance()->KeepDetached(made);
        layer.release();

        short count = 0;
        // The count is read after the add, so the first layer of an empty document becomes
        // "Layer1". Names can repeat: with three layers, deleting one and adding another gives
        // "Layer3" again.
        RaiseIfError(document->GetLayerCount(&count));
        // "Layer" plus a short of at most six characters and the terminator needs 12 bytes, well
        // within 32.
        char name[32];
        std::snprintf(name, sizeof name, "Layer%d", static_cast<int>(count));
        made->SetName(name);
        VKCOLOR black;
        black.kind = 1;
        // Clears the whole value array so that no unset bytes are stored with the colour.
        std::memset(black.value, 0, sizeof black.value);
        made->SetColor(black, "R=0,G=0,B=0");
    });
}

unsigned long CVkLayerCmd::GetLayer(void** layer, short index) {
    return Guarded([&] {
        const CVkVIFMemoryData* document = ActiveDocument();
        CVkLayer* found = nullptr;
        // The index is checked by the document, and its code is raised before the output is
        // written.
        RaiseIfError(document->GetLayer(index, &found));
        *layer = found;
    });
}

unsigned long CVkLayerCmd::DeleteLayer(void* layer) {
    return Guarded([&] {
        CVkLayer* doomed = LayerOf(layer, 3);
        CVkVIFMemoryData* document = ActiveDocument();
        if (document->HoldsLayer(doomed)) {
            // The layer leaves the document first, so the document never lists a destroyed layer.
            // ReleaseParentsInside needs the layer alive and must stay ahead of the delete.
            document->RemoveLayer(doomed);
            CVkDataAccess::GetInstance()->ReleaseParentsInside(doomed);
            delete doomed;
            return;
        }
        // A layer created outside every document is the store's; a layer of another document is left alone,
        // since destroying it would leave that document holding a destroyed layer.
        CVkDataAccess::GetInstance()->DestroyDetached(doomed);
    });
}

unsigned long CVkLayerCmd::GetLayerName(void* layer, char* name) {
    return Guarded([&] { OutText(name, LayerOf(layer, 3)->GetName()); });
}

unsigned long CVkLayerCmd::SetLayerName(void* layer, const char* name) {
    return Guarded([&] {
        std::string text = InText(name);
        // Module 6 is passed here, so a null layer gives (6,16), while GetLayerName gives (3,16).
        LayerOf(layer, 6)->SetName(text);
    });
}

unsigned long CVkLayerCmd::GetLayerFromName(void** layer, const char* name) {
    return Guarded([&] {
        const CVkVIFMemoryData* document = ActiveDocument();
        const std::string wanted = InText(name);
        short count = 0;
        RaiseIfError(document->GetLayerCount(&count));
        CVkLayer* match = nullptr;
        // Stops at the first exact match, so the lowest index wins among layers with equal names.
        // Without a match the output becomes null and the code is 0.
        for (short i = 0; i < count && match == nullptr; ++i) {
            CVkLayer* candidate = nullptr;
            RaiseIfError(document->GetLayer(i, &candidate));
            if (candidate->GetName() == wanted) match = candidate;
        }
        *layer = match;
    });
}
