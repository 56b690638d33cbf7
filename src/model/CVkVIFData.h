// VIF documents: the abstract document interface and the in-memory document, an ordered list of layers with
// the index of the most recently added one and two document rectangles.
#ifndef VK_MODEL_CVKVIFDATA_H
#define VK_MODEL_CVKVIFDATA_H

#include <vk/VkTypes.h>

#include <vector>

class CVkLayer;

class CVkVIFData {
public:
    virtual ~CVkVIFData() = default;
    virtual void SetDocBox(const VKRECT* rect) = 0;
    virtual VKRECT* GetDocBox(VKRECT* rect) = 0;
    virtual void SetExtraBox(const VKRECT* rect) = 0;
    virtual VKRECT* GetExtraBox(VKRECT* rect) = 0;
};

class CVkVIFMemoryData final : public CVkVIFData {
public:
    CVkVIFMemoryData() = default;
    CVkVIFMemoryData(const CVkVIFMemoryData&) = delete;
    CVkVIFMemoryData& operator=(const CVkVIFMemoryData&) = delete;
    // Destroys every layer and, through them, every art node of the document.
    ~CVkVIFMemoryData() override;

    void SetDocBox(const VKRECT* rect) override { docBox_ = *rect; }
    VKRECT* GetDocBox(VKRECT* rect) override {
        *rect = docBox_;
        return rect;
    }
    void SetExtraBox(const VKRECT* rect) override { extraBox_ = *rect; }
    VKRECT* GetExtraBox(VKRECT* rect) override {
        *rect = extraBox_;
        return rect;
    }

    unsigned long GetLayerCount(short* count) const;
    // (3,6) for an index outside 0 .. count - 1.
    unsigned long GetLayer(short index, CVkLayer** layer) const;
    // Inserts `newLayer` by placement (0 first, 1 last, 2 after / 3 before the reference, after the last layer
    // when the reference is not here; other codes insert nothing) and sets currentLayer. The document owns the
    // layer once it is inserted. Placement 2 or 3 without reference: (3,13). A document already holding the
    // most layers a 16-bit index can name refuses a further one with (3,6).
    unsigned long AddLayer(short placement, CVkLayer* reference, CVkLayer* newLayer);
    // Takes the first occurrence out without destroying it; currentLayer keeps its value.
    void RemoveLayer(CVkLayer* layer);
    bool HoldsLayer(const CVkLayer* layer) const;

    short GetCurrentLayer() const { return currentLayer_; }

private:
    std::vector<CVkLayer*> layers_;  // owning
    short currentLayer_ = 0;
    VKRECT docBox_{0, 0, 0, 0};
    VKRECT extraBox_{0, 0, 0, 0};
};

#endif
