#pragma once
#include "text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lodestar {

// Positions in a list of names, found by a name ignoring letter case without a copy of any name: the
// caller's list is read through `nameAt(position)`, which each call is given. The table holds 32-bit
// positions by open addressing and is kept under half full, so it costs 8 to 16 bytes a name where a
// map of name copies costs about a hundred.
class FoldedIndex {
public:
    // Room for `count` names without growing.
    void reserve(size_t count) {
        if (count_ == 0 && slots_.size() < count * 2)
            slots_.assign(std::bit_ceil(std::max<size_t>(count * 2, 16)), 0);
    }

    template <typename NameAt> void add(std::string_view name, uint32_t position, NameAt&& nameAt) {
        if ((count_ + 1) * 2 > slots_.size()) {
            std::vector<uint32_t> old(std::max<size_t>(slots_.size() * 2, 16));
            old.swap(slots_);
            for (const uint32_t kept : old)
                if (kept != 0) place(foldedHash(nameAt(kept - 1)), kept - 1);
        }
        place(foldedHash(name), position);
        ++count_;
    }

    // Calls `take(position)` for every position whose name equals `name` ignoring letter case, in no
    // particular order.
    template <typename NameAt, typename Take>
    void forEachMatch(std::string_view name, NameAt&& nameAt, Take&& take) const {
        if (slots_.empty()) return;
        const size_t mask = slots_.size() - 1;
        for (size_t slot = foldedHash(name) & mask; slots_[slot] != 0; slot = (slot + 1) & mask)
            if (equalsIgnoreCase(nameAt(slots_[slot] - 1), name)) take(slots_[slot] - 1);
    }

    // The lowest position of `name`, or -1.
    template <typename NameAt> int64_t first(std::string_view name, NameAt&& nameAt) const {
        int64_t found = -1;
        forEachMatch(name, nameAt, [&](uint32_t position) {
            if (found < 0 || position < found) found = position;
        });
        return found;
    }

    void clear() {
        slots_.clear();
        count_ = 0;
    }

private:
    void place(uint64_t hash, uint32_t position) {
        const size_t mask = slots_.size() - 1;
        size_t slot = hash & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = position + 1;
    }

    std::vector<uint32_t> slots_; // a position + 1; 0 is free
    size_t count_ = 0;
};

} // namespace lodestar
