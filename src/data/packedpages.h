#pragma once
// The pages of a large import (a sitemap index may name a million): each address once, in the order
// first added, kept in blocks of text with an index of where each starts, so a page costs its bytes
// and about 12 more, where a SitePage costs about 150 and a growing list of them twice that.
#include "core/positionindex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace lodestar {

class PackedPages {
public:
    // Addresses and lastmods longer than these are not kept (a sitemap's address is under 2,048
    // characters and its lastmod a date); add refuses them.
    static constexpr size_t kLongestUrl = 0xFFFF;
    static constexpr size_t kLongestLastmod = 0xFF;

    // Adds the page unless its address is already kept, whose lastmod then stays: true when added.
    // Throws Error for a page longer than the limits or when 4 GB are kept.
    bool add(std::string_view url, std::string_view lastmod) { return add(url, lastmod, hashOf(url)); }
    // The same with the address's hashOf worked out before, as a caller adding many pages does to prefetch.
    bool add(std::string_view url, std::string_view lastmod, size_t hash);
    static size_t hashOf(std::string_view url) { return ExactHash{}(url); }
    // Readies the index for adding a page of this hash soon (PositionIndex::prefetch).
    void prefetch(size_t hash) const { index_.prefetch(hash); }
    // Room in the index for `pages` pages without growing.
    void reserve(size_t pages) { index_.reserve(pages); }
    bool contains(std::string_view url) const;
    // For merging into the list the imported pages join: the lastmod of `url` when it is kept and was not
    // taken yet, which marks it taken.
    std::optional<std::string_view> take(std::string_view url);
    // The lastmod kept for `url`, to be changed in place (its length stays), or none.
    std::optional<std::span<char>> lastmodSlot(std::string_view url);

    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The bytes of the addresses and lastmods kept.
    size_t textBytes() const { return textBytes_; }
    // The memory held: blocks, index and the object.
    size_t heldBytes() const;

    // Calls `take(url, lastmod, taken)` for every page in the order they were added.
    template <typename Take> void forEach(Take&& take) const {
        for (size_t b = 0; b < blocks_.size(); ++b) {
            const char* block = blocks_[b].get();
            const size_t end = b + 1 == blocks_.size() ? used_ : blockEnds_[b];
            for (size_t at = 0; at < end;) {
                const Entry entry = entryAt(block + at);
                take(entry.url, entry.lastmod, entry.taken);
                at += kHeader + entry.url.size() + entry.lastmod.size();
            }
        }
    }

private:
    // A page in a block: the address's length (2 bytes), the lastmod's (1), a taken flag (1), the address
    // and the lastmod.
    static constexpr size_t kHeader = 4;
    static constexpr size_t kBlock = size_t{1} << 20;
    struct Entry {
        std::string_view url, lastmod;
        bool taken;
    };
    static Entry entryAt(const char* at);
    char* at(uint32_t position) const;
    std::string_view urlAt(uint32_t position) const { return entryAt(at(position)).url; }
    std::optional<uint32_t> find(std::string_view url) const;

    struct ExactHash {
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    struct ExactEqual {
        bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };

    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<uint32_t> blockEnds_; // where the pages of each full block end
    size_t used_ = 0;                 // bytes used of the last block
    size_t count_ = 0, textBytes_ = 0;
    PositionIndex<ExactHash, ExactEqual> index_; // positions are block * kBlock + offset
};

} // namespace lodestar
