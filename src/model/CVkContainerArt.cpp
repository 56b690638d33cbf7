// Containers (layer, group, compound path, path): child insertion by type, layer colour and path colour slots.
#include "model/CVkContainerArt.h"

#include "model/CVkPathComponent.h"
#include "model/VkCodes.h"

#include <cstring>

void CVkContainerArt::AddChild(short placement, CVkArt* child) {
    if (child == nullptr || !Accepts(child->GetType())) return;
    Children().Add(placement, child);
}

void CVkContainerArt::InsertChild(short placement, ChildPos position, CVkArt* child) {
    if (child == nullptr || !Accepts(child->GetType())) return;
    Children().Insert(placement, position, child);
}

// --- CVkLayer

unsigned long CVkLayer::GetColor(VKCOLOR* color) const {
    if (!color_) return VkCode(3, 9);
    color->kind = color_->kind;
    std::memcpy(color->value, color_->value, sizeof color->value);
    return 0;
}

void CVkLayer::SetColor(const VKCOLOR& color, const std::string& name) {
    if (!color_) {
        if (color.kind != 0 && color.kind != 1) return;  // no record to receive another kind
        color_ = std::make_unique<VKCOLOR>();
    }
    color_->kind = color.kind;
    std::memcpy(color_->value, color.value, sizeof color_->value);
    color_->name = name;
}

unsigned long CVkLayer::GetColorName(std::string* name) const {
    if (!color_) return VkCode(3, 9);
    *name = color_->name;
    return 0;
}

void CVkLayer::SetColorName(const std::string& name) {
    if (color_) color_->name = name;
}

// --- CVkPath

namespace {

// The colour record made last, which the next path coloured alike shares.
std::shared_ptr<const VKCOLOR>& LastColor() {
    static std::shared_ptr<const VKCOLOR> last;
    return last;
}

bool Holds(const std::shared_ptr<const VKCOLOR>& record, short kind, const unsigned char* value,
           const std::string& name) {
    return record && record->kind == kind && std::memcmp(record->value, value, sizeof record->value) == 0 &&
           record->name == name;
}

// A colour record with these contents: the one made last when it holds the same, else a new one.
std::shared_ptr<const VKCOLOR> SharedColor(VKCOLOR color) {
    std::shared_ptr<const VKCOLOR>& last = LastColor();
    if (!Holds(last, color.kind, color.value, color.name)) last = std::make_shared<const VKCOLOR>(std::move(color));
    return last;
}

}  // namespace

CVkPath::CVkPath(const CVkPath& source)
    : CVkContainerArt(source),
      color1_(source.color1_),
      color2_(source.color2_),
      clockwise_(source.clockwise_),
      closed_(source.closed_) {}

CVkPath::ColorRecord* CVkPath::Slot(short slot) {
    if (slot == 1) return &color1_;
    if (slot == 2) return &color2_;
    return nullptr;
}

long CVkPath::GetTotalSegmentCount() const {
    long total = 0;
    for (const CVkArt* child : Children()) {
        const short type = child->GetType();
        if (type == kVkArtBezier || type == kVkArtArc || type == kVkArtSpline)
            total += static_cast<const CVkPathComponent*>(child)->GetSegmentCount();
    }
    return total;
}

void CVkPath::ShrinkComponents() noexcept {
    for (CVkArt* child : Children()) {
        switch (child->GetType()) {
        case kVkArtBezier: static_cast<CVkBezier*>(child)->ShrinkToFit(); break;
        case kVkArtArc: static_cast<CVkArc*>(child)->ShrinkToFit(); break;
        case kVkArtSpline: static_cast<CVkSpline*>(child)->ShrinkToFit(); break;
        default: break;
        }
    }
}

unsigned long CVkPath::GetColor(short slot, VKCOLOR* color, std::int32_t* hasColor) const {
    if (slot != 1 && slot != 2) return VkCode(5, 9);
    const ColorRecord& record = slot == 1 ? color1_ : color2_;
    if (!record) {
        *hasColor = 0;
        return 0;
    }
    *hasColor = 1;
    color->kind = record->kind;
    std::memcpy(color->value, record->value, sizeof color->value);
    return 0;
}

unsigned long CVkPath::EnsureColor(short slot, short kind) {
    if (kind == 0 || kind == 1) {
        if (slot != 1 && slot != 2) return VkCode(5, 10);
    } else if (kind == 2 || kind == 3) {
        if (slot != 1) return VkCode(5, 10);
    } else {
        return 0;  // a kind no slot is prepared for: nothing is created
    }
    ColorRecord& record = *Slot(slot);
    if (!record) {
        VKCOLOR prepared;
        prepared.kind = kind;
        std::memset(prepared.value, 0, sizeof prepared.value);
        record = SharedColor(std::move(prepared));
    }
    return 0;
}

unsigned long CVkPath::SetColor(short slot, const VKCOLOR& color, const std::string& name) {
    // What EnsureColor would refuse, then prepare: the slot receives its final record at once, so that the
    // record can be the one shared with the paths coloured before.
    const bool prepares = color.kind >= 0 && color.kind <= 3;
    if ((color.kind == 0 || color.kind == 1) && slot != 1 && slot != 2) return VkCode(5, 10);
    if ((color.kind == 2 || color.kind == 3) && slot != 1) return VkCode(5, 10);
    ColorRecord* record = Slot(slot);
    if (record == nullptr) return VkCode(6, 10);
    if (!*record && !prepares) return 0;  // a kind outside 0..3 on an empty slot: no record to receive it
    // The colour of the path before, as nearly always in an import: its record, without copying the name.
    if (Holds(LastColor(), color.kind, color.value, name)) {
        *record = LastColor();
        return 0;
    }
    // The name is copied before the slot changes, so a failed allocation cannot leave a half-made record.
    std::string nameCopy = name;
    VKCOLOR changed;
    changed.kind = color.kind;
    std::memcpy(changed.value, color.value, sizeof color.value);
    changed.name.swap(nameCopy);
    *record = SharedColor(std::move(changed));
    return 0;
}

unsigned long CVkPath::GetColorName(short slot, std::string* name) const {
    if (slot != 1 && slot != 2) return VkCode(5, 9);
    const ColorRecord& record = slot == 1 ? color1_ : color2_;
    *name = record ? record->name : std::string("None");
    return 0;
}

unsigned long CVkPath::SetColorName(short slot, const std::string& name) {
    ColorRecord* record = Slot(slot);
    if (record == nullptr) return VkCode(6, 10);
    if (*record) {
        VKCOLOR renamed = **record;
        renamed.name = name;
        *record = SharedColor(std::move(renamed));
    }
    return 0;
}
