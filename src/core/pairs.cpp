/*
 * Treats a Lines list as pairs, with a name on each even line and its value on the next. The free
 * functions scan the list linearly, ignoring letter case, and the first pair wins. PairList builds
 * a FoldedIndex of pair numbers once and reads names through nameAt instead of copying them.
 */
#include "pairs.h"

#include "text.h"

namespace lodestar {

const std::string* pairValue(const Lines& pairs, std::string_view name) {
    // The bound i + 1 < size skips a dangling last name that has no value.
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (equalsIgnoreCase(pairs[i], name)) return &pairs[i + 1];
    return nullptr;
}

bool removePair(Lines& pairs, std::string_view name) {
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (equalsIgnoreCase(pairs[i], name)) {
            // Erasing the name and its value together keeps every later name on an even line.
            pairs.erase(pairs.begin() + static_cast<long>(i), pairs.begin() + static_cast<long>(i) + 2);
            return true;
        }
    return false;
}

size_t appendPair(Lines& pairs, const std::string& name, const std::string& value) {
    if (pairs.size() % 2 != 0) pairs.pop_back();
    pairs.insert(pairs.end(), {name, value});
    // E.g. five lines: the dangling fifth goes, the pair makes six, and 4 is returned.
    return pairs.size() - 2;
}

PairList::PairList(Lines& pairs)
    : pairs_(pairs) {
    const auto at = [this](uint32_t pair) { return nameAt(pair); };
    index_.reserve(pairs_.size() / 2);
    for (size_t i = 0; i + 1 < pairs_.size(); i += 2)
        if (index_.first(pairs_[i], at) < 0) index_.add(pairs_[i], static_cast<uint32_t>(i / 2), at);
}

const std::string* PairList::find(std::string_view name) const {
    const int64_t pair = index_.first(name, [this](uint32_t p) { return nameAt(p); });
    return pair < 0 ? nullptr : &pairs_[static_cast<size_t>(pair) * 2 + 1];
}

void PairList::set(const std::string& name, const std::string& value) {
    const auto at = [this](uint32_t pair) { return nameAt(pair); };
    if (const int64_t pair = index_.first(name, at); pair >= 0) {
        pairs_[static_cast<size_t>(pair) * 2 + 1] = value;
        return;
    }
    // The name's line halved is its pair number; dropping a dangling line never moves an earlier
    // pair.
    index_.add(name, static_cast<uint32_t>(appendPair(pairs_, name, value) / 2), at);
}

} // namespace lodestar
