// Exported reference-map functions: the registry's tables and indexes, and the entries with their info byte and
// user info.
#include <vk/VkGi.h>

#include "foundation/Guard.h"
#include "model/CVkRefMap.h"

#include <cstdint>

namespace {

CVkRefMapRegistry& Registry() { return CVkRefMapRegistry::GetInstance(); }

// Stores `index` in the registry's `field` (the setters are guarded functions like every other).
unsigned long StoreIndex(short CVkRefMapRegistry::*field, short index) {
    return vk::Guarded([&] { Registry().*field = index; });
}

// Kind 1 reads `data` as a text; with a null text nothing is changed and (6, 16) is raised.
void SetUserInfo(CVkRefMapEntry& entry, short kind, const void* data) {
    if (kind == 1 && data == nullptr) vk::Raise(kRefMapModule, kRefMapMissingText);
    entry.SetUserInfo(kind, static_cast<const char*>(data));
}

}  // namespace

unsigned long VkGiCreateRefMapTable(short* index) {
    return vk::Guarded([&] {
        if (!Registry().CreateTable(index)) vk::Raise(kRefMapModule, kRefMapNoSuchIndex);
    });
}

unsigned long VkGiDeleteSpecificRefMapTable(short index) {
    return vk::Guarded([&] {
        if (!Registry().DeleteTable(index)) vk::Raise(kRefMapModule, kRefMapNoSuchIndex);
    });
}

unsigned long VkGiDeleteRefMapTable() {
    return vk::Guarded([] { Registry().DeleteAllTables(); });
}

unsigned long VkGiSetRefMapIndex(short index) { return StoreIndex(&CVkRefMapRegistry::currentIndex, index); }
unsigned long VkGiSetRefMapLayerIndex(short index) { return StoreIndex(&CVkRefMapRegistry::layerIndex, index); }
unsigned long VkGiSetRefMapColorIndex(short index) { return StoreIndex(&CVkRefMapRegistry::colorIndex, index); }
unsigned long VkGiSetRefMapTileIndex(short index) { return StoreIndex(&CVkRefMapRegistry::tileIndex, index); }
unsigned long VkGiSetRefMapRouterOffsetSIndex(short index) {
    return StoreIndex(&CVkRefMapRegistry::routerOffsetSIndex, index);
}
unsigned long VkGiSetRefMapRouterOffsetEIndex(short index) {
    return StoreIndex(&CVkRefMapRegistry::routerOffsetEIndex, index);
}
unsigned long VkGiSetRefMapRouterPlotIndex(short index) {
    return StoreIndex(&CVkRefMapRegistry::routerPlotIndex, index);
}
unsigned long VkGiSetRefMapPlotConditionIndex(short index) {
    return StoreIndex(&CVkRefMapRegistry::plotConditionIndex, index);
}

short VkGiGetRefMapRouterPlotIndex() { return Registry().routerPlotIndex; }
short VkGiGetRefMapPlotConditionIndex() { return Registry().plotConditionIndex; }

int VkGiGetRefMapArtCount(short table) {
    // Counts keys, not arts. An index naming no table has no keys to count.
    auto found = Registry().TableAt(table);
    return found ? static_cast<int>(found->KeyCount()) : 0;
}

unsigned long VkGiAddRefMapData(short table, const char* key, unsigned char info, void* art) {
    return vk::Guarded([&] {
        auto found = Registry().TableOrRaise(table);
        found->Add(RefMapKeyOrRaise(key), info, art);
    });
}

unsigned long VkGiFindRefMapInfo(short table, const char* key, unsigned char* info) {
    return vk::Guarded([&] {
        auto found = Registry().TableOrRaise(table);
        const CVkRefMapEntry* entry = found->Find(RefMapKeyOrRaise(key));
        *info = entry ? entry->Info() : 0;
    });
}

unsigned long VkGiSetRefMapInfo(short table, const char* key, unsigned char info) {
    return vk::Guarded([&] {
        auto found = Registry().TableOrRaise(table);
        if (CVkRefMapEntry* entry = found->Find(RefMapKeyOrRaise(key))) entry->SetInfo(info);
    });
}

unsigned long VkGiSetRefMapUserInfo(short table, const char* key, short kind, void* data) {
    return vk::Guarded([&] {
        auto found = Registry().TableOrRaise(table);
        if (CVkRefMapEntry* entry = found->Find(RefMapKeyOrRaise(key))) SetUserInfo(*entry, kind, data);
    });
}

unsigned long VkGiGetRefMapUserInfo(short table, const char* key, long* out) {
    return vk::Guarded([&] {
        auto found = Registry().TableOrRaise(table);
        const CVkRefMapEntry* entry = found->Find(RefMapKeyOrRaise(key));
        const char* text = entry ? entry->UserInfoText() : nullptr;
        // `long` holds a whole address on this platform, so the caller can read the text through it.
        static_assert(sizeof(long) >= sizeof(const char*), "the user-info address must fit in a long");
        *out = static_cast<long>(reinterpret_cast<std::intptr_t>(text));
    });
}

unsigned long VkGiSetAllRefMapUserInfo(short table, short kind, void* data) {
    return vk::Guarded([&] {
        auto found = Registry().TableOrRaise(table);
        if (kind == 1 && data == nullptr) vk::Raise(kRefMapModule, kRefMapMissingText);
        for (auto& [key, entry] : found->Entries()) SetUserInfo(entry, kind, data);  // key order, a copy each
    });
}
