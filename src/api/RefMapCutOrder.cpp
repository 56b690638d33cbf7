// Exported cut-order functions: reset, reverse and rearrange the current order of reference-map tables, rebuild
// the tile table's orders, and read the key and user info at a place of the current order.
#include <vk/VkGi.h>

#include "foundation/Guard.h"
#include "model/CVkRefMap.h"

#include <cstring>

namespace {

CVkRefMapRegistry& Registry() { return CVkRefMapRegistry::GetInstance(); }

}  // namespace

// The four functions without a result raise nothing: an index naming no table, or a null key, changes nothing.

void VkGiInitializeCutOrder() { Registry().InitializeCutOrder(); }

void VkGiReverseRefMapCurOrder(short table) {
    if (auto found = Registry().TableAt(table)) found->ReverseCurOrder();
}

void VkGiChangeCutOrder(short table, const char* key, int position) {
    auto found = Registry().TableAt(table);
    if (found && key != nullptr) found->ChangeCutOrder(key, position);
}

unsigned long VkGiRegistTileCutOrder(const char* prefix, int count) {
    return vk::Guarded([&] {
        const short tileIndex = Registry().tileIndex;
        if (tileIndex == -1) Exception(-1);  // no tile table chosen: all bits set, nothing changed
        auto table = Registry().TableOrRaise(tileIndex);
        if (!table->RegistTileCutOrder(RefMapKeyOrRaise(prefix), count))
            vk::Raise(kRefMapModule, kRefMapNoSuchIndex);  // fewer than `count` tiles: the search would not end
    });
}

void VkGiGetInfoAtCutOrder(short table, short position, char* key, char* info) {
    auto found = Registry().TableAt(table);
    if (!found) return;
    const CVkRefMapTable::Item* item = found->ItemAtCutOrder(position);
    if (!item) return;  // outside the order: both buffers keep what they held
    std::memcpy(key, item->first.c_str(), item->first.size() + 1);
    if (const char* text = item->second.UserInfoText()) std::strcpy(info, text);
}
