// The cut order of a reference-map table: the current order in which the traces visit the entries, rearranged
// by resetting, reversing, moving one key, or rebuilding it from a numbered series of tile keys.
#include "model/CVkRefMap.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace {

// The n >= 1 that "%d" turns into exactly `digits`, or 0 when no positive int prints that way (empty, sign,
// leading zero, other characters, or past INT_MAX).
int TileNumber(const std::string& digits) {
    if (digits.empty() || digits.size() > 10 || digits[0] < '1' || digits[0] > '9') return 0;
    long long value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value > INT_MAX ? 0 : static_cast<int>(value);
}

}  // namespace

void CVkRefMapTable::InitializeCutOrder() {
    current_ = registration_;
    OrderChanged();
}

void CVkRefMapTable::ReverseCurOrder() {
    std::reverse(current_.begin(), current_.end());
    OrderChanged();
}

void CVkRefMapTable::ChangeCutOrder(const std::string& key, int position) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return;
    Item* item = &*found;
    auto at = std::find(current_.begin(), current_.end(), item);
    if (at != current_.end()) current_.erase(at);
    // Index max(position, 0); a position past the other entries (outside what callers may ask) appends.
    std::size_t index = position <= 0 ? 0 : std::min(static_cast<std::size_t>(position), current_.size());
    current_.insert(current_.begin() + static_cast<std::ptrdiff_t>(index), item);
    OrderChanged();
}

bool CVkRefMapTable::RegistTileCutOrder(const std::string& prefix, int count) {
    // Searching prefix1, prefix2, ... until `count` keys are found takes the `count` smallest numbers of the
    // series present in the table. Reading them off the keys that start with the prefix gives the same keys and
    // also ends when the table holds fewer than `count` of them, where counting upwards would never stop.
    std::vector<std::pair<int, Item*>> series;
    if (count > 0) {
        for (auto it = entries_.lower_bound(prefix);
             it != entries_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
            int number = TileNumber(it->first.substr(prefix.size()));
            if (number > 0) series.emplace_back(number, &*it);
        }
        if (series.size() < static_cast<std::size_t>(count)) return false;
        std::sort(series.begin(), series.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        series.resize(static_cast<std::size_t>(count));
    }
    registration_.clear();
    current_.clear();
    // Each found key goes to the front, so both orders end up listing the highest number first.
    for (const auto& tile : series) {
        registration_.push_front(tile.second);
        current_.push_front(tile.second);
    }
    OrderChanged();
    return true;
}

const CVkRefMapTable::Item* CVkRefMapTable::ItemAtCutOrder(long position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= current_.size()) return nullptr;
    return current_[static_cast<std::size_t>(position)];
}
