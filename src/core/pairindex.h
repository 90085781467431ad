#pragma once
#include "pairs.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace lodestar {

// An index over a pair list that is also changed without it (the main window's date list and site
// choices, which the user edits), for the thousands of lookups and stamps of a run: it is built again
// whenever the list's length changed or a hit no longer names what was looked up. Whoever replaces
// the list whole drops the index.
class PairIndex {
public:
    explicit PairIndex(Lines& pairs)
        : pairs_(pairs) {}

    // The value of the name's first pair (ignoring letter case), or null.
    const std::string* find(std::string_view name);
    // Replaces the value of the name's first pair, or appends the pair.
    void set(const std::string& name, const std::string& value);
    void drop() { built_ = false; }

private:
    void build();

    Lines& pairs_;
    // Names copied, so that a hit can be checked against the list as it is now.
    std::unordered_map<std::string, size_t, FoldedHash, FoldedEqual> index_; // name → line of its first pair
    size_t indexedSize_ = 0;
    bool built_ = false;
};

} // namespace lodestar
