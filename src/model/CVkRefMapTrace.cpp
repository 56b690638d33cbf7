// Traces over reference-map tables and the expansion of groups and compound paths into their paths.
#include "model/CVkRefMapTrace.h"

#include "foundation/Guard.h"
#include "model/CVkArt.h"
#include "model/CVkDataAccess.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr unsigned short kEntrySkipped = 16;   // (6, 16): the order trace passed over an entry
constexpr unsigned char kPathModule = 5;
constexpr unsigned short kKeyFiltered = 16;    // (5, 16): the match trace's key does not pass the filter

// The arts of one entry, most recently added first. Indexes below the starting count stay where they are when
// a callback adds an art (it is appended), so the walk neither skips nor repeats one.
void ReportEntry(const CVkRefMapEntry& entry, bool askType, int expand, CVkRefMapVisitor& visitor) {
    for (std::size_t k = entry.ArtCount(); k-- > 0;) {
        void* art = entry.ArtAt(k);
        if (askType)
            RefMapReportArt(art, expand, entry, visitor);
        else
            visitor.Visit(art, entry);
    }
}

// The index of the saved position in `table`'s current order, or none when it names no place of it.
std::optional<std::size_t> Locate(const CVkRefMapTable& table, const CVkRefMapOrderPosition& saved) {
    const auto& order = table.CurrentOrder();
    if (saved.tableSerial != table.Serial()) return std::nullopt;
    if (saved.generation == table.OrderGeneration()) {
        if (saved.index < order.size()) return saved.index;
        return std::nullopt;
    }
    // The order was rearranged since the position was saved: follow the entry itself.
    auto at = std::find(order.begin(), order.end(), saved.item);
    if (saved.item == nullptr || at == order.end()) return std::nullopt;
    return static_cast<std::size_t>(at - order.begin());
}

// Saves `index` of `table`'s current order and sets the state it leads to.
void SaveAt(const CVkRefMapTable& table, std::size_t index, CVkRefMapOrderPosition& saved, short& state) {
    const auto& order = table.CurrentOrder();
    const bool atEnd = index >= order.size();
    saved = {table.Serial(), table.OrderGeneration(), index, atEnd ? nullptr : order[index]};
    state = atEnd ? 2 : 1;
}

void RaiseNoPosition(short& state) {
    state = 2;
    vk::Raise(kRefMapModule, kRefMapNoSuchIndex);
}

}  // namespace

void CVkRefMapCallbackVisitor::Visit(void* art, const CVkRefMapEntry&) { vk::RaiseIfError(proc_(userData_, art)); }

void RefMapReportArt(void* art, int expand, const CVkRefMapEntry& entry, CVkRefMapVisitor& visitor) {
    CVkDataAccess* store = CVkDataAccess::GetInstance();
    short type = 0;
    vk::RaiseIfError(store->GetArtType(art, &type));
    if (expand == 0 || (type != kVkArtGroup && type != kVkArtCompound)) {
        visitor.Visit(art, entry);
        return;
    }
    // Pre-order over the subtree: down into any node with children except paths, then along the siblings, and
    // up the parents when a level is done, until the walk climbs back to `art`.
    void* node = nullptr;
    vk::RaiseIfError(store->GetArtFirstChild(art, &node));
    while (node != nullptr) {
        vk::RaiseIfError(store->GetArtType(node, &type));
        if (type == kVkArtPath) {
            visitor.Visit(node, entry);
        } else {
            void* child = nullptr;
            vk::RaiseIfError(store->GetArtFirstChild(node, &child));
            if (child != nullptr) {
                node = child;
                continue;
            }
        }
        for (;;) {
            void* next = nullptr;
            vk::RaiseIfError(store->GetArtSibling(node, &next));
            if (next != nullptr) {
                node = next;
                break;
            }
            void* parent = nullptr;
            vk::RaiseIfError(store->GetArtParent(node, &parent));
            if (parent == art || parent == nullptr) return;
            node = parent;
        }
    }
}

void RefMapTrace(const std::shared_ptr<CVkRefMapTable>& table, unsigned char filter, bool askType, int expand,
                 CVkRefMapVisitor& visitor) {
    const std::vector<CVkRefMapTable::Item*> order(table->CurrentOrder().begin(), table->CurrentOrder().end());
    for (CVkRefMapTable::Item* item : order) {
        if (RefMapFilterPasses(filter, item->second.Info())) ReportEntry(item->second, askType, expand, visitor);
    }
}

void RefMapUniqTrace(const std::shared_ptr<CVkRefMapTable>& table, CVkRefMapVisitor& visitor) {
    const std::vector<CVkRefMapTable::Item*> order(table->CurrentOrder().begin(), table->CurrentOrder().end());
    for (CVkRefMapTable::Item* item : order) visitor.Visit(item->second.NewestArt(), item->second);
}

void RefMapMatchTrace(const std::shared_ptr<CVkRefMapTable>& table, const std::string& key, unsigned char filter,
                      int expand, CVkRefMapVisitor& visitor) {
    const CVkRefMapEntry* entry = table->Find(key);
    if (entry == nullptr) return;
    if ((filter & entry->Info()) == 0) vk::Raise(kPathModule, kKeyFiltered);
    ReportEntry(*entry, true, expand, visitor);
}

void RefMapOrderTrace(const std::shared_ptr<CVkRefMapTable>& table, unsigned char filter, short& state, int expand,
                      CVkRefMapVisitor& visitor, CVkRefMapOrderPosition& saved) {
    if (state == 0) {
        short ignored = 0;
        SaveAt(*table, 0, saved, ignored);
    }
    std::optional<std::size_t> index = Locate(*table, saved);
    if (!index) {
        RaiseNoPosition(state);
        return;
    }
    const auto& order = table->CurrentOrder();
    CVkRefMapTable::Item* item = order[*index];
    if (!RefMapFilterPasses(filter, item->second.Info())) {
        SaveAt(*table, *index + 1, saved, state);
        vk::Raise(kRefMapModule, kEntrySkipped);
        return;
    }
    const std::uint64_t generation = table->OrderGeneration();
    ReportEntry(item->second, true, expand, visitor);
    // The callbacks may have rearranged the order (or run an order trace of their own): continue after the
    // reported entry wherever it is now.
    if (table->OrderGeneration() != generation) {
        auto at = std::find(order.begin(), order.end(), item);
        if (at == order.end()) {
            RaiseNoPosition(state);
            return;
        }
        index = static_cast<std::size_t>(at - order.begin());
    }
    SaveAt(*table, *index + 1, saved, state);
}
