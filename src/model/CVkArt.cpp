// The base art node and the owning child list.
#include "model/CVkArt.h"

#include "model/CVkContainerArt.h"
#include "model/VkCodes.h"

#include <iterator>

const VKVIFMATRIX CVkArt::kIdentity{1, 0, 0, 1, 0, 0};

CVkArt::CVkArt() = default;

CVkArt::CVkArt(const CVkArt& source) : parent_(source.parent_), bounds_(source.bounds_) {
    if (source.matrix_) matrix_ = std::make_unique<VKVIFMATRIX>(*source.matrix_);
}

CVkArt::~CVkArt() {
    if (ownsAttrRecord_ != 0) delete attrRecord_;
}

unsigned long CVkArt::CalcBounds(VKRECT*) { return 0; }

VKRECT CVkArt::GetBounds() const {
    const VKVIFMATRIX& m = GetMatrix();
    // Only the corners (left, top) and (right, bottom) are mapped; a rotating or mirroring matrix may leave
    // top below bottom or left right of right, and that is what callers receive.
    VKRECT result;
    result.left = m.a * bounds_.left + m.c * bounds_.top + m.tx;
    result.top = m.b * bounds_.left + m.d * bounds_.top + m.ty;
    result.right = m.a * bounds_.right + m.c * bounds_.bottom + m.tx;
    result.bottom = m.b * bounds_.right + m.d * bounds_.bottom + m.ty;
    return result;
}

void CVkArt::SetMatrix(const VKVIFMATRIX& matrix) {
    if (matrix_) {
        *matrix_ = matrix;
    } else {
        matrix_ = std::make_unique<VKVIFMATRIX>(matrix);
    }
}

unsigned long CVkArt::GetTag(const std::string& name, std::string* text) const {
    if (!tags_) return VkCode(6, 26);
    const auto found = tags_->find(name);
    if (found == tags_->end()) return VkCode(6, 26);
    *text = found->second;
    return 0;
}

void CVkArt::SetTag(const std::string& name, const std::string& text) {
    if (!tags_) tags_ = std::make_unique<TagMap>();
    (*tags_)[name] = text;
}

void CVkArt::SetAttrRecord(CVkAttrRecord* record) {
    if (ownsAttrRecord_ != 0 && attrRecord_ != record) delete attrRecord_;
    attrRecord_ = record;
    ownsAttrRecord_ = record != nullptr ? 1 : 0;
}

// --- CVkChildList

CVkChildList::~CVkChildList() {
    // Children go one after the other in list order, each with its subtree. The subtree is not destroyed by
    // recursion through the containers' destructors, which would need stack in proportion to the nesting depth:
    // a container's children are spliced to the front of the pending list before the container itself is
    // destroyed (with an empty list), so the whole tree goes in pre-order with no deeper stack than a flat
    // list needs, and splicing allocates nothing.
    if (entries_.empty()) return;  // every container destroyed below, its children taken over already
    CVkChildEntries pending;
    pending.splice(pending.end(), entries_);
    while (!pending.empty()) {
        CVkArt* art = pending.front();
        pending.pop_front();
        const short type = art->GetType();
        if (type == kVkArtLayer || type == kVkArtGroup || type == kVkArtCompound || type == kVkArtPath)
            pending.splice(pending.begin(), static_cast<CVkContainerArt*>(art)->Children().entries_);
        delete art;
    }
}

void CVkChildList::Link(CVkChildEntries::iterator entry) {
    CVkArt* child = *entry;
    ++child->listedCount_;
    child->lastEntry_ = ChildPos{&entries_, entry};
}

void CVkChildList::Unlink(CVkChildEntries::iterator entry) {
    CVkArt* child = *entry;
    --child->listedCount_;
    if (child->lastEntry_.list == &entries_ && child->lastEntry_.entry == entry) child->lastEntry_ = ChildPos{};
    entries_.erase(entry);
}

void CVkChildList::Add(short placement, CVkArt* child) {
    if (placement == kVkChildFirst) {
        Link(entries_.insert(entries_.begin(), child));
    } else if (placement == kVkChildLast) {
        Link(entries_.insert(entries_.end(), child));
    }
}

void CVkChildList::Insert(short placement, ChildPos position, CVkArt* child) {
    switch (placement) {
    case kVkChildFirst:
        Link(entries_.insert(entries_.begin(), child));
        break;
    case kVkChildLast:
        Link(entries_.insert(entries_.end(), child));
        break;
    case kVkChildAfter:
    case kVkChildBefore:
        // Next to the child at a position of this list only: the end position holds no child to stand by.
        if (position.list != &entries_ || position.IsEnd()) return;
        Link(entries_.insert(placement == kVkChildAfter ? std::next(position.entry) : position.entry, child));
        break;
    default:
        break;
    }
}

CVkArt* CVkChildList::GetEnd(short which) const {
    if (entries_.empty()) return nullptr;
    if (which == kVkChildFirst) return entries_.front();
    if (which == kVkChildLast) return entries_.back();
    return nullptr;
}

CVkArt* CVkChildList::GetRelative(short which, ChildPos position) const {
    if (entries_.empty()) return nullptr;
    switch (which) {
    case kVkChildFirst:
        return entries_.front();
    case kVkChildLast:
        return entries_.back();
    case kVkChildAfter: {
        if (position.list != &entries_ || position.IsEnd()) return nullptr;
        const auto next = std::next(position.entry);
        return next == entries_.end() ? nullptr : *next;
    }
    case kVkChildBefore:
        if (position.list != &entries_ || position.IsEnd() || position.entry == entries_.begin()) return nullptr;
        return *std::prev(position.entry);
    default:
        return nullptr;
    }
}

void CVkChildList::Remove(ChildPos position) {
    if (position.list != &entries_ || position.IsEnd()) return;
    Unlink(position.entry);
}

ChildPos CVkChildList::Find(CVkArt* child) {
    if (child == nullptr) return End();
    // A node listed exactly once, and last listed here, is found without a scan; anything else is searched
    // from the front so that the first entry holding the node is the one answered.
    if (child->listedCount_ == 1 && child->lastEntry_.list == &entries_) return child->lastEntry_;
    if (child->listedCount_ == 0) return End();
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (*entry == child) return ChildPos{&entries_, entry};
    }
    return End();
}

CVkChildEntries CVkChildList::TakeAll() {
    CVkChildEntries taken;
    while (!entries_.empty()) {
        CVkArt* child = entries_.front();
        Unlink(entries_.begin());
        taken.push_back(child);
    }
    return taken;
}
