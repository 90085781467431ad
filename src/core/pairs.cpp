#include "pairs.h"

#include "text.h"

namespace lodestar {

const std::string* pairValue(const Lines& pairs, std::string_view name) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (equalsIgnoreCase(pairs[i], name)) return &pairs[i + 1];
    return nullptr;
}

bool removePair(Lines& pairs, std::string_view name) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (equalsIgnoreCase(pairs[i], name)) {
            pairs.erase(pairs.begin() + static_cast<long>(i), pairs.begin() + static_cast<long>(i) + 2);
            return true;
        }
    return false;
}

PairList::PairList(Lines& pairs)
    : pairs_(pairs) {
    for (size_t i = 0; i + 1 < pairs_.size(); i += 2)
        index_.try_emplace(pairs_[i], i);
}

const std::string* PairList::find(std::string_view name) const {
    const auto it = index_.find(name);
    return it == index_.end() ? nullptr : &pairs_[it->second + 1];
}

void PairList::set(const std::string& name, const std::string& value) {
    const auto it = index_.find(std::string_view(name));
    if (it != index_.end()) {
        pairs_[it->second + 1] = value;
        return;
    }
    // A dangling last line (a list of odd length) would shift every later pair.
    if (pairs_.size() % 2 != 0) pairs_.pop_back();
    index_.emplace(name, pairs_.size());
    pairs_.insert(pairs_.end(), {name, value});
}

} // namespace lodestar
