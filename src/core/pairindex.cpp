/*
 * Builds its map lazily on lookup and rebuilds it when the list's length changed or a hit turns
 * out stale.
 */
#include "pairindex.h"

#include "text.h"

namespace lodestar {

void PairIndex::build() {
    index_.clear();
    for (size_t i = 0; i + 1 < pairs_.size(); i += 2)
        index_.try_emplace(pairs_[i], i);
    indexedSize_ = pairs_.size();
    built_ = true;
}

const std::string* PairIndex::find(std::string_view name) {
    for (bool fresh = false;; fresh = true) {
        if (!built_ || indexedSize_ != pairs_.size()) build();
        const auto it = index_.find(name);
        if (it == index_.end()) return nullptr;
        // The list may be edited without the index, so the hit is checked against it; a stale hit
        // forces one rebuild, and a second miss returns null.
        if (equalsIgnoreCase(pairs_[it->second], name)) return &pairs_[it->second + 1];
        if (fresh) return nullptr;
        drop();
    }
}

void PairIndex::set(const std::string& name, const std::string& value) {
    if (const std::string* found = find(name)) {
        // The pointer into the list is turned back into its line index.
        pairs_[static_cast<size_t>(found - pairs_.data())] = value;
        return;
    }
    // Recording the new size keeps the next find from rebuilding over this append.
    index_.emplace(name, appendPair(pairs_, name, value));
    indexedSize_ = pairs_.size();
}

} // namespace lodestar
