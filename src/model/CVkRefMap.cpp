// Reference-map entries, tables and the process-wide registry.
#include "model/CVkRefMap.h"

#include "foundation/Guard.h"

#include <climits>

void CVkRefMapEntry::SetUserInfo(short kind, const char* text) {
    if (kind == 1) userInfoText_.emplace(text);
    userInfoKind_ = kind;
}

void CVkRefMapTable::Add(const std::string& key, unsigned char info, void* art) {
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        found->second.AddArt(art);
        return;
    }
    Item& item = *entries_.emplace(key, CVkRefMapEntry(info, art)).first;
    registration_.push_front(&item);
    current_.push_front(&item);
    OrderChanged();  // every saved index now lies one further from the front
}

CVkRefMapEntry* CVkRefMapTable::Find(const std::string& key) {
    auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

CVkRefMapRegistry& CVkRefMapRegistry::GetInstance() {
    // A static owner: destroyed with the library, taking every table with it.
    static CVkRefMapRegistry registry;
    return registry;
}

bool CVkRefMapRegistry::CreateTable(short* index) {
    // Indexes are 16-bit: table 32767 is the last one a caller can name.
    if (tables_.size() > static_cast<std::size_t>(SHRT_MAX)) return false;
    tables_.push_back(std::make_shared<CVkRefMapTable>(nextSerial_++));
    *index = static_cast<short>(tables_.size() - 1);
    return true;
}

std::shared_ptr<CVkRefMapTable> CVkRefMapRegistry::TableAt(short index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= tables_.size()) return nullptr;
    return tables_[static_cast<std::size_t>(index)];
}

std::shared_ptr<CVkRefMapTable> CVkRefMapRegistry::TableOrRaise(short index) const {
    auto table = TableAt(index);
    if (!table) vk::Raise(kRefMapModule, kRefMapNoSuchIndex);
    return table;
}

std::string RefMapKeyOrRaise(const char* key) {
    if (key == nullptr) {
        vk::Raise(kRefMapModule, kRefMapMissingText);
        return std::string();  // reached only when no context is pushed to receive the raise
    }
    return std::string(key);
}

bool CVkRefMapRegistry::DeleteTable(short index) {
    if (index < 0 || static_cast<std::size_t>(index) >= tables_.size()) return false;
    tables_.erase(tables_.begin() + index);
    return true;
}

void CVkRefMapRegistry::InitializeCutOrder() {
    for (auto& table : tables_) table->InitializeCutOrder();
}
