// Reference-map tables: art references grouped under text keys, each table with its registration order and its
// current (cut) order, and the process-wide registry that owns the tables and the callers' key-type indexes.
//
// Tables refer to art nodes without owning them and are not told when art is destroyed. Entries are never
// removed from a table while it lives, so a pointer to an entry stays valid as long as its table does.
#ifndef VK_MODEL_CVKREFMAP_H
#define VK_MODEL_CVKREFMAP_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Codes for inputs outside the callers' contract, which are answered instead of trusted: an index that names no
// table or no place of an order is (6, 6), a missing key or text is (6, 16).
constexpr unsigned char kRefMapModule = 6;
constexpr unsigned short kRefMapNoSuchIndex = 6;
constexpr unsigned short kRefMapMissingText = 16;

// One key of a table: its flag byte, its user info and the arts registered under the key.
class CVkRefMapEntry {
public:
    CVkRefMapEntry(unsigned char info, void* art) : info_(info), arts_{art} {}

    unsigned char Info() const { return info_; }
    void SetInfo(unsigned char info) { info_ = info; }

    short UserInfoKind() const { return userInfoKind_; }
    // The user-info text, or null when none was ever set with kind 1. The address stays valid until the text is
    // replaced or the table is destroyed.
    const char* UserInfoText() const { return userInfoText_ ? userInfoText_->c_str() : nullptr; }
    // Kind 1 takes `text` (not null) as the new text; every kind is recorded, and any other kind keeps the text.
    void SetUserInfo(short kind, const char* text);

    void AddArt(void* art) { arts_.push_back(art); }
    // Arts oldest first: index ArtCount() - 1 is the most recently added one. Traces read from the back, so an
    // art added by a callback while its entry is being traced (it lands at the end) is not visited by that trace.
    std::size_t ArtCount() const { return arts_.size(); }
    void* ArtAt(std::size_t index) const { return arts_[index]; }
    void* NewestArt() const { return arts_.back(); }

private:
    unsigned char info_;
    short userInfoKind_ = 0;
    std::optional<std::string> userInfoText_;
    std::vector<void*> arts_;  // never empty: an entry is created with its first art
};

class CVkRefMapTable {
public:
    // std::string orders keys byte by byte as unsigned char, a prefix before the longer key.
    using EntryMap = std::map<std::string, CVkRefMapEntry>;
    // An element of an order: the key and its entry. Map nodes never move, so the pointer is stable.
    using Item = EntryMap::value_type;
    using Order = std::deque<Item*>;

    explicit CVkRefMapTable(std::uint64_t serial) : serial_(serial) {}
    CVkRefMapTable(const CVkRefMapTable&) = delete;
    CVkRefMapTable& operator=(const CVkRefMapTable&) = delete;

    // A known key receives the art at the front of its arts and keeps its info; a new key gets an entry that is
    // put at the front of both orders.
    void Add(const std::string& key, unsigned char info, void* art);
    CVkRefMapEntry* Find(const std::string& key);
    EntryMap& Entries() { return entries_; }
    std::size_t KeyCount() const { return entries_.size(); }

    const Order& CurrentOrder() const { return current_; }
    const Order& RegistrationOrder() const { return registration_; }

    // Distinguishes this table from every other table the registry ever made, deleted ones included.
    std::uint64_t Serial() const { return serial_; }
    // Changes whenever an item may have moved to another index of the current order, so that a position saved
    // as an index can tell whether it still names the same item.
    std::uint64_t OrderGeneration() const { return generation_; }

    // Cut order.
    void InitializeCutOrder();
    void ReverseCurOrder();
    void ChangeCutOrder(const std::string& key, int position);
    // Rebuilds both orders from prefix1, prefix2, ...; false (and nothing changed) when the table holds fewer
    // than `count` keys of that series.
    bool RegistTileCutOrder(const std::string& prefix, int count);
    // The item at `position` of the current order, null outside it.
    const Item* ItemAtCutOrder(long position) const;

private:
    void OrderChanged() { ++generation_; }

    std::uint64_t serial_;
    std::uint64_t generation_ = 0;
    EntryMap entries_;
    Order registration_;
    Order current_;
};

// Where the order trace stopped, shared by every table. It names the table by serial and the item both by index
// and by identity, so it can be checked against the table it is used with instead of trusted.
struct CVkRefMapOrderPosition {
    std::uint64_t tableSerial = 0;  // 0: no position saved yet (serials start at 1)
    std::uint64_t generation = 0;
    std::size_t index = 0;
    const CVkRefMapTable::Item* item = nullptr;  // null: the end of the order
};

// The key text of a caller's zero-terminated string; a null string raises (6, 16).
std::string RefMapKeyOrRaise(const char* key);

class CVkRefMapRegistry {
public:
    // The process-wide registry, created on first use and destroyed when the library is unloaded. Other
    // instances are independent registries with the initial values.
    static CVkRefMapRegistry& GetInstance();
    CVkRefMapRegistry() = default;
    CVkRefMapRegistry(const CVkRefMapRegistry&) = delete;
    CVkRefMapRegistry& operator=(const CVkRefMapRegistry&) = delete;

    // Appends a new empty table and writes its index; false when the next index no longer fits a 16-bit index.
    bool CreateTable(short* index);
    // The table at `index`, null when the index names none. Traces hold the returned reference so that a callback
    // deleting the table cannot free it under them.
    std::shared_ptr<CVkRefMapTable> TableAt(short index) const;
    // As TableAt, but an index that names no table raises (6, 6).
    std::shared_ptr<CVkRefMapTable> TableOrRaise(short index) const;
    bool DeleteTable(short index);
    void DeleteAllTables() { tables_.clear(); }
    std::size_t TableCount() const { return tables_.size(); }
    void InitializeCutOrder();

    // The caller's indexes: stored as given, never validated, never adjusted when tables are deleted.
    short currentIndex = -1;
    short layerIndex = -1;
    short colorIndex = -1;
    short tileIndex = -1;
    short routerOffsetSIndex = -1;
    short routerOffsetEIndex = -1;
    short routerPlotIndex = -1;
    short plotConditionIndex = 0;

    CVkRefMapOrderPosition orderPosition;

private:
    std::vector<std::shared_ptr<CVkRefMapTable>> tables_;
    std::uint64_t nextSerial_ = 1;
};

#endif
