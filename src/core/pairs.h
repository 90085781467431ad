#pragma once
#include "foldedindex.h"
#include "lines.h"
#include "text.h"

#include <string>
#include <string_view>

namespace lodestar {

// The per-engine lists kept as pairs of lines (name, value): the date list and the site
// category choices. A name is found ignoring letter case, first pair wins.
const std::string* pairValue(const Lines& pairs, std::string_view name);
// Removes the name's first pair; false when the name has none.
bool removePair(Lines& pairs, std::string_view name);
// Appends the pair, dropping a dangling last line first (a list of odd length would shift every later
// pair); the line of the pair's name.
size_t appendPair(Lines& pairs, const std::string& name, const std::string& value);

// The same lists with an index, for runs that look up and stamp thousands of engines.
class PairList {
public:
    explicit PairList(Lines& pairs);
    const std::string* find(std::string_view name) const;
    // Replaces the value of the name's first pair, or appends the pair.
    void set(const std::string& name, const std::string& value);

private:
    std::string_view nameAt(uint32_t pair) const { return pairs_[size_t{pair} * 2]; }

    Lines& pairs_;
    // The first pair of each name by its number; the names are read from the list, not copied.
    FoldedIndex index_;
};

} // namespace lodestar
