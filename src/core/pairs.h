#pragma once
#include "lines.h"
#include "text.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace lodestar {

// The per-engine lists kept as pairs of lines (name, value): the date list and the site
// category choices. A name is found ignoring letter case, first pair wins.
const std::string* pairValue(const Lines& pairs, std::string_view name);
// Removes the name's first pair; false when the name has none.
bool removePair(Lines& pairs, std::string_view name);

// The same lists with an index, for runs that look up and stamp thousands of engines.
class PairList {
public:
    explicit PairList(Lines& pairs);
    const std::string* find(std::string_view name) const;
    // Replaces the value of the name's first pair, or appends the pair.
    void set(const std::string& name, const std::string& value);

private:
    Lines& pairs_;
    std::unordered_map<std::string, size_t, FoldedHash, FoldedEqual> index_; // name → line of its first pair
};

} // namespace lodestar
