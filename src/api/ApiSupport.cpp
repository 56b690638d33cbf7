// Placement of newly created and copied art.
#include "api/ApiSupport.h"

#include "model/CVkVIFData.h"

// Ownership stays with the unique_ptr until the last statement, so a raise from one of the checks
// still destroys the node.
void vk::PlaceNewArt(std::unique_ptr<CVkArt> node, short placement, void* reference) {
    CVkDataAccess& store = *CVkDataAccess::GetInstance();
    CVkArt* ref = ArtOf(reference);
    CVkArt* container = nullptr;
    switch (placement) {
    case 0:
    case 3: {
        if (ref != nullptr) Raise(3, 13);
        const CVkVIFMemoryData* document = store.GetActiveDocument();
        if (document == nullptr) Raise(9, 29);
        void* layer = nullptr;
        RaiseIfError(store.GetLayer(&layer, document->GetCurrentLayer()));
        container = ArtOf(layer);
        container->AddChild(placement == 0 ? kVkChildFirst : kVkChildLast, node.get());
        break;
    }
    case 1:
    case 2: {
        if (ref == nullptr) Raise(3, 13);
        container = ref->GetParent();
        if (container == nullptr) Raise(3, 16);
        // FindChild turns the reference into its position in the parent, and the new node goes
        // just before it for 1 or just after it for 2.
        container->InsertChild(placement == 1 ? kVkChildBefore : kVkChildAfter, container->FindChild(ref),
                               node.get());
        break;
    }
    case 4:
    case 5:
        if (ref == nullptr) Raise(3, 13);
        container = ref;
        container->AddChild(placement == 4 ? kVkChildFirst : kVkChildLast, node.get());
        break;
    default:
        // The container stays null here, so the node gets no parent and ends up with the store.
        break;
    }
    // A refusing container still becomes the parent; only a listed node belongs to it.
    if (container != nullptr) node->SetParent(container);
    // Tests the listing and not the container, since a refused node has a parent but no owner yet.
    if (!node->IsListed()) store.KeepDetached(node.get());
    node.release();
}
