// The document store: document slots, the active document, version answers, progress functions and the
// keeping of art that no container holds.
#include "model/CVkDataAccess.h"

#include "model/CVkArt.h"
#include "model/CVkContainerArt.h"
#include "model/DocumentTeardown.h"
#include "model/VkCodes.h"

#include <climits>

CVkDataAccess::~CVkDataAccess() { DeleteAllDocuments(); }

CVkVIFMemoryData* CVkDataAccess::GetActiveDocument() const {
    if (active_ < 0 || static_cast<std::size_t>(active_) >= documents_.size()) return nullptr;
    return documents_[static_cast<std::size_t>(active_)].get();
}

void CVkDataAccess::KeepDetached(CVkArt* art) {
    if (art != nullptr) detached_.insert(art);
}

bool CVkDataAccess::DestroyDetached(CVkArt* art) {
    if (detached_.erase(art) == 0) return false;
    ReleaseParentsInside(art);
    delete art;
    return true;
}

void CVkDataAccess::ReleaseParentsInside(CVkArt* root) {
    if (detached_.empty() || root == nullptr) return;
    // The nodes about to go, gathered without recursion however deep the tree is nested.
    std::unordered_set<const CVkArt*> doomed;
    std::vector<CVkArt*> pending{root};
    while (!pending.empty()) {
        CVkArt* art = pending.back();
        pending.pop_back();
        doomed.insert(art);
        const short type = art->GetType();
        if (type == kVkArtLayer || type == kVkArtGroup || type == kVkArtCompound || type == kVkArtPath) {
            for (CVkArt* child : static_cast<CVkContainerArt*>(art)->Children()) pending.push_back(child);
        }
    }
    for (CVkArt* kept : detached_) {
        if (doomed.count(kept->GetParent()) != 0) kept->SetParent(nullptr);
    }
}

unsigned long CVkDataAccess::CreateDocument(short kind, short* index) {
    if (kind != 0) return VkCode(2, 28);
    // Slots are never reused, so the 16-bit index runs out after SHRT_MAX + 1 documents.
    if (documents_.size() > static_cast<std::size_t>(SHRT_MAX)) return VkCode(2, 6);
    documents_.push_back(std::make_unique<CVkVIFMemoryData>());
    active_ = static_cast<short>(documents_.size() - 1);
    *index = active_;
    return 0;
}

unsigned long CVkDataAccess::GetActiveDocumentIndex(short* index) {
    *index = active_;
    return 0;
}

unsigned long CVkDataAccess::SetActiveDocument(short index) {
    if (index < 0 || static_cast<std::size_t>(index) >= documents_.size() ||
        !documents_[static_cast<std::size_t>(index)])
        return VkCode(9, 29);
    active_ = index;
    return 0;
}

unsigned long CVkDataAccess::DeleteActiveDocument() {
    CVkVIFMemoryData* document = GetActiveDocument();
    if (document == nullptr) return 0;
    short layers = 0;
    document->GetLayerCount(&layers);
    for (short i = 0; i < layers; ++i) {
        CVkLayer* layer = nullptr;
        if (document->GetLayer(i, &layer) == 0) ReleaseParentsInside(layer);
    }
    // A large document is destroyed on a thread while the caller goes on (see DocumentTeardown.h).
    vk::TearDown(std::move(documents_[static_cast<std::size_t>(active_)]));
    // The nearest lower slot that still holds a document, or -1; higher slots are never chosen.
    do {
        --active_;
    } while (active_ >= 0 && !documents_[static_cast<std::size_t>(active_)]);
    return 0;
}

unsigned long CVkDataAccess::DeleteAllDocuments() {
    documents_.clear();
    active_ = -1;
    // Detached art may point into the documents just destroyed; it goes with them.
    for (CVkArt* art : detached_) delete art;
    detached_.clear();
    return 0;
}

unsigned long CVkDataAccess::GetDocBoundBox(VKRECT* rect) {
    CVkVIFMemoryData* document = GetActiveDocument();
    if (document == nullptr) return VkCode(9, 29);
    document->GetDocBox(rect);
    return 0;
}

unsigned long CVkDataAccess::SetDocBoundingBox(const VKRECT* rect) {
    CVkVIFMemoryData* document = GetActiveDocument();
    if (document == nullptr) return VkCode(9, 29);
    document->SetDocBox(rect);
    return 0;
}

unsigned long CVkDataAccess::GetLayerCount(short* count) {
    const CVkVIFMemoryData* document = GetActiveDocument();
    if (document == nullptr) {
        *count = 0;
        return 0;
    }
    return document->GetLayerCount(count);
}

unsigned long CVkDataAccess::GetLibVersion(short* major, short* minor, short* revision) {
    *major = 1;
    *minor = 3;
    *revision = 0;
    return 0;
}

unsigned long CVkDataAccess::SetUseLibVersion(short major, short minor) {
    usedMajor_ = major;
    usedMinor_ = minor;
    return 0;
}

unsigned long CVkDataAccess::SetProgressFunction(ProgressStartProc start, ProgressStepProc step,
                                                 ProgressEndProc end, ProgressAbortProc abort,
                                                 ProgressTextProc text) {
    progressStart_ = start;
    progressStep_ = step;
    progressEnd_ = end;
    progressAbort_ = abort;
    progressText_ = text;
    return 0;
}
