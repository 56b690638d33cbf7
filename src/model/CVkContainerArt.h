// The art nodes that hold other art: layers (roots of a document's trees), groups, compound paths and paths.
// Each keeps an owning child list and accepts only the child types it may hold; a refused child is silently
// not inserted.
#ifndef VK_MODEL_CVKCONTAINERART_H
#define VK_MODEL_CVKCONTAINERART_H

#include "model/CVkArt.h"

#include <vk/VkTypes.h>

#include <cstdint>
#include <memory>
#include <string>

class CVkContainerArt : public CVkArt {
public:
    void AddChild(short placement, CVkArt* child) override;
    void InsertChild(short placement, ChildPos position, CVkArt* child) override;
    CVkArt* GetEndChild(short which) override { return children_.GetEnd(which); }
    CVkArt* GetRelativeChild(short which, ChildPos position) override {
        return children_.GetRelative(which, position);
    }
    void RemoveChild(ChildPos position) override { children_.Remove(position); }
    ChildPos FindChild(CVkArt* child) override { return children_.Find(child); }

    CVkChildList& Children() { return children_; }
    const CVkChildList& Children() const { return children_; }

protected:
    CVkContainerArt() = default;
    // A copy holds no children.
    CVkContainerArt(const CVkContainerArt& source) : CVkArt(source) {}
    virtual bool Accepts(short childType) const = 0;

private:
    CVkChildList children_;
};

class CVkLayer final : public CVkContainerArt {
public:
    CVkLayer() = default;
    short GetType() const override { return kVkArtLayer; }

    const std::string& GetName() const { return layerName_; }
    void SetName(const std::string& name) { layerName_ = name; }

    // Kind and value of the layer's colour; the caller's name is untouched. (3,9) without a colour record.
    unsigned long GetColor(VKCOLOR* color) const;
    // Creates the colour record when there is none, but only for kinds 0 and 1; then sets kind, value and name.
    // Without a record (another kind on a layer without colour) nothing changes.
    void SetColor(const VKCOLOR& color, const std::string& name);
    unsigned long GetColorName(std::string* name) const;  // (3,9) without a colour record
    void SetColorName(const std::string& name);             // nothing without a colour record
    bool HasColor() const { return color_ != nullptr; }

protected:
    bool Accepts(short) const override { return true; }

private:
    std::unique_ptr<VKCOLOR> color_;
    std::string layerName_;
};

class CVkGroup final : public CVkContainerArt {
public:
    CVkGroup() = default;
    short GetType() const override { return kVkArtGroup; }
    std::unique_ptr<CVkGroup> MakeCopy() const { return std::unique_ptr<CVkGroup>(new CVkGroup(*this)); }

    std::int32_t GetSelected() const { return selected_; }
    void SetSelected(std::int32_t selected) { selected_ = selected; }

protected:
    bool Accepts(short) const override { return true; }

private:
    CVkGroup(const CVkGroup& source) : CVkContainerArt(source) {}
    std::int32_t selected_ = 0;
};

class CVkCompound final : public CVkContainerArt {
public:
    CVkCompound() = default;
    short GetType() const override { return kVkArtCompound; }
    std::unique_ptr<CVkCompound> MakeCopy() const { return std::unique_ptr<CVkCompound>(new CVkCompound(*this)); }

protected:
    bool Accepts(short childType) const override { return childType == kVkArtPath; }

private:
    CVkCompound(const CVkCompound& source) : CVkContainerArt(source) {}
};

// A path: its components in drawing order, two colour slots (1 and 2) and the closed and clockwise values,
// which the model stores and returns without giving them any behaviour.
class CVkPath final : public CVkContainerArt {
public:
    CVkPath() = default;
    short GetType() const override { return kVkArtPath; }
    // From a pool of nodes of this size: a drawing holds one or more for every path.
    static void* operator new(std::size_t size) { return vk::PooledNew<CVkPath>(size); }
    static void operator delete(void* node, std::size_t size) noexcept { vk::PooledDelete<CVkPath>(node, size); }
    // Bounds of the components' geometry with the joins between components; (5,8) without components.
    unsigned long CalcBounds(VKRECT* rect) override;
    // Base part, clockwise, closed and an own copy of every filled colour slot; no components.
    std::unique_ptr<CVkPath> MakeCopy() const { return std::unique_ptr<CVkPath>(new CVkPath(*this)); }

    // Sum of the components' segment counts, in child order.
    long GetTotalSegmentCount() const;
    // Gives back the spare storage of every component, for a path to which no more points are added; the
    // points stay as they are, and a later append grows the storage again.
    void ShrinkComponents() noexcept;

    // Slot other than 1 or 2: (5,9). An empty slot writes 0 to hasColor and leaves `color` alone; a filled one
    // writes 1 and copies kind and value.
    unsigned long GetColor(short slot, VKCOLOR* color, std::int32_t* hasColor) const;
    // Prepares an empty slot for a colour kind: kinds 0 and 1 fit slot 1 or 2, kinds 2 and 3 only slot 1,
    // otherwise (5,10). Any other kind creates nothing.
    unsigned long EnsureColor(short slot, short kind);
    // EnsureColor with the colour's kind, then (6,10) for a slot other than 1 or 2, then kind, value and name
    // go into the slot's record (nothing when the slot is still empty). A refusal leaves both slots alone.
    unsigned long SetColor(short slot, const VKCOLOR& color, const std::string& name);
    // Slot other than 1 or 2: (5,9); an empty slot answers "None".
    unsigned long GetColorName(short slot, std::string* name) const;
    // Slot other than 1 or 2: (6,10); an empty slot stays empty.
    unsigned long SetColorName(short slot, const std::string& name);

    std::int32_t GetClockwise() const { return clockwise_; }
    void SetClockwise(std::int32_t clockwise) { clockwise_ = clockwise; }
    std::int32_t GetClosed() const { return closed_; }
    void SetClosed(std::int32_t closed) { closed_ = closed; }

protected:
    bool Accepts(short childType) const override {
        return childType == kVkArtBezier || childType == kVkArtArc || childType == kVkArtSpline;
    }

private:
    CVkPath(const CVkPath& source);
    // Colour records never change once made: a change makes a new record, and paths coloured alike one
    // after another (every imported path is "Black") share one.
    using ColorRecord = std::shared_ptr<const VKCOLOR>;
    ColorRecord* Slot(short slot);

    ColorRecord color1_;
    ColorRecord color2_;
    std::int32_t clockwise_ = 0;
    std::int32_t closed_ = 0;
};

#endif
