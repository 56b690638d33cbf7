// The in-memory VIF document: its layer list and the placements of new layers.
#include "model/CVkVIFData.h"

#include "model/CVkContainerArt.h"
#include "model/VkCodes.h"

#include <algorithm>
#include <climits>

// Deletes just the layers still listed, so one taken out by RemoveLayer is left to whoever holds
// it.
CVkVIFMemoryData::~CVkVIFMemoryData() {
    for (CVkLayer* layer : layers_) delete layer;
}

unsigned long CVkVIFMemoryData::GetLayerCount(short* count) const {
    *count = static_cast<short>(layers_.size());  // AddLayer keeps the count within a 16-bit index
    return 0;
}

unsigned long CVkVIFMemoryData::GetLayer(short index, CVkLayer** layer) const {
    // On failure `*layer` is left unwritten.
    if (index < 0 || static_cast<std::size_t>(index) >= layers_.size()) return VkCode(3, 6);
    *layer = layers_[static_cast<std::size_t>(index)];
    return 0;
}

unsigned long CVkVIFMemoryData::AddLayer(short placement, CVkLayer* reference, CVkLayer* newLayer) {
    if ((placement == 2 || placement == 3) && reference == nullptr) return VkCode(3, 13);
    // Returns 0 although nothing was inserted, so the caller still owns `newLayer`; HoldsLayer
    // tells the two outcomes apart.
    if (placement < 0 || placement > 3) return 0;
    if (layers_.size() >= static_cast<std::size_t>(SHRT_MAX)) return VkCode(3, 6);

    std::size_t at = layers_.size();  // after the last layer
    if (placement == 0) {
        at = 0;
    } else if (placement == 2 || placement == 3) {
        const auto found = std::find(layers_.begin(), layers_.end(), reference);
        // With layers A, B, C and reference B at index 1, placement 2 gives 2 and placement 3
        // gives 1; a reference not found keeps the end position.
        if (found != layers_.end()) at = static_cast<std::size_t>(found - layers_.begin()) + (placement == 2 ? 1 : 0);
    }
    layers_.insert(layers_.begin() + static_cast<std::ptrdiff_t>(at), newLayer);
    // The size check above keeps `at` at 32766 or less, so the cast loses nothing.
    currentLayer_ = static_cast<short>(at);
    return 0;
}

void CVkVIFMemoryData::RemoveLayer(CVkLayer* layer) {
    const auto found = std::find(layers_.begin(), layers_.end(), layer);
    if (found != layers_.end()) layers_.erase(found);
}

bool CVkVIFMemoryData::HoldsLayer(const CVkLayer* layer) const {
    // Compares addresses only; the layer itself is not read.
    return std::find(layers_.begin(), layers_.end(), layer) != layers_.end();
}
