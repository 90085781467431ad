#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lodestar {

// Positions in a list of texts, found by a text without a copy of any text: the caller's list is read
// through `textAt(position)`, which each call is given, and `Hash` and `Equal` say which texts are the
// same (FoldedIndex ignores letter case, a page's address is exact). The table holds 32-bit positions with
// 32 bits of their text's hash by open addressing and is kept under half full, so it costs 16 to 32 bytes
// a text where a map of copies costs about a hundred; the kept hash spares reading a text that cannot
// match and every text when the table grows.
template <typename Hash, typename Equal> class PositionIndex {
public:
    // Room for `count` texts without growing.
    void reserve(size_t count) {
        if (slots_.size() < count * 2) resize(std::bit_ceil(std::max<size_t>(count * 2, 16)));
    }

    // The texts already listed are found again by their kept hashes, so a growing table reads none of them;
    // the caller's `textAt` is not needed here.
    template <typename TextAt> void add(std::string_view text, uint32_t position, TextAt&&) {
        makeRoomForOne();
        place(slotValue(Hash{}(text), position));
        ++count_;
    }

    // For a list whose texts are each listed once: lists `position` for `text`, whose Hash is `hash`, unless
    // an equal text is listed already, and returns that one's position then, else -1.
    template <typename TextAt>
    int64_t addUnique(uint64_t hash, std::string_view text, uint32_t position, TextAt&& textAt) {
        makeRoomForOne();
        const size_t mask = slots_.size() - 1;
        const auto kept32 = static_cast<uint32_t>(hash);
        size_t slot = kept32 & mask;
        for (; slots_[slot] != 0; slot = (slot + 1) & mask) {
            const uint64_t kept = slots_[slot];
            const auto found = static_cast<uint32_t>(kept) - 1;
            if (kept >> 32 == kept32 && Equal{}(textAt(found), text)) return found;
        }
        slots_[slot] = slotValue(hash, position);
        ++count_;
        return -1;
    }

    // Asks the processor for the slot where a text of this Hash is looked for first: a caller with many
    // texts at hand asks for the next ones' slots while it adds one, so a table far larger than the
    // caches is not waited for at every text.
    void prefetch(uint64_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[static_cast<uint32_t>(hash) & (slots_.size() - 1)]);
    }

    // Calls `take(position)` for every position whose text equals `text`, in no particular order.
    template <typename TextAt, typename Take>
    void forEachMatch(std::string_view text, TextAt&& textAt, Take&& take) const {
        if (slots_.empty()) return;
        const size_t mask = slots_.size() - 1;
        const auto hash = static_cast<uint32_t>(Hash{}(text));
        for (size_t slot = hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
            const uint64_t kept = slots_[slot];
            const auto position = static_cast<uint32_t>(kept) - 1;
            if (kept >> 32 == hash && Equal{}(textAt(position), text)) take(position);
        }
    }

    // The lowest position of `text`, or -1.
    template <typename TextAt> int64_t first(std::string_view text, TextAt&& textAt) const {
        int64_t found = -1;
        forEachMatch(text, textAt, [&](uint32_t position) {
            if (found < 0 || position < found) found = position;
        });
        return found;
    }

    void clear() {
        slots_.clear();
        count_ = 0;
    }

    // The memory the table holds.
    size_t heldBytes() const { return slots_.capacity() * sizeof(uint64_t); }

private:
    void makeRoomForOne() {
        if ((count_ + 1) * 2 > slots_.size()) resize(std::max<size_t>(slots_.size() * 2, 16));
    }
    void resize(size_t size) {
        std::vector<uint64_t> old(size);
        old.swap(slots_);
        for (const uint64_t kept : old)
            if (kept != 0) place(kept);
    }
    static uint64_t slotValue(uint64_t hash, uint32_t position) {
        return uint64_t{static_cast<uint32_t>(hash)} << 32 | (uint64_t{position} + 1);
    }
    void place(uint64_t value) {
        const size_t mask = slots_.size() - 1;
        size_t slot = (value >> 32) & mask;
        while (slots_[slot] != 0)
            slot = (slot + 1) & mask;
        slots_[slot] = value;
    }

    // The low 32 bits of the text's hash above its position + 1; 0 is free.
    std::vector<uint64_t> slots_;
    size_t count_ = 0;
};

} // namespace lodestar
