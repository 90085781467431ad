/*
 * Packs each page into 1 MiB blocks as a 4-byte header followed by its address and lastmod bytes,
 * and keeps a PositionIndex from address hashes to 32-bit positions. add works out where the page
 * would go, asks the index to add that position unless the address is already kept, and only then
 * writes the bytes. find, take and lastmodSlot look the address up through the index and decode
 * the header at that position with entryAt.
 */
#include "packedpages.h"

#include "core/error.h"

#include <cstring>

namespace lodestar {

PackedPages::Entry PackedPages::entryAt(const char* at) {
    const auto* header = reinterpret_cast<const unsigned char*>(at);
    // The address length is two little-endian bytes: header bytes 0x10 and 0x02 give 0x0210, which
    // is 528.
    const size_t urlSize = header[0] | size_t{header[1]} << 8, lastmodSize = header[2];
    return {std::string_view(at + kHeader, urlSize), std::string_view(at + kHeader + urlSize, lastmodSize),
            header[3] != 0};
}

char* PackedPages::at(uint32_t position) const {
    // A position splits into block and offset: 3 * 1048576 + 100 is block 3, offset 100.
    return blocks_[position / kBlock].get() + position % kBlock;
}

std::optional<uint32_t> PackedPages::find(std::string_view url) const {
    const auto urlAtPosition = [this](uint32_t position) { return urlAt(position); };
    const int64_t found = index_.first(url, urlAtPosition);
    if (found < 0) return std::nullopt;
    return static_cast<uint32_t>(found);
}

bool PackedPages::add(std::string_view url, std::string_view lastmod, size_t hash) {
    if (url.size() > kLongestUrl || lastmod.size() > kLongestLastmod)
        throw Error("A page's address or lastmod is too long to keep");
    const size_t size = kHeader + url.size() + lastmod.size();
    // A page never spans two blocks, so each is read where it lies.
    const bool newBlock = blocks_.empty() || used_ + size > kBlock;
    // With 4096 blocks already held, a new block would start at 2^32, which no uint32_t position
    // can reach.
    if (newBlock && blocks_.size() * kBlock >= (size_t{1} << 32)) throw Error("More than 4 GB of pages to keep");
    const size_t offset = newBlock ? 0 : used_;
    // An entry that fits goes into the last block, whose number is size - 1.
    const auto position = static_cast<uint32_t>((blocks_.size() - (newBlock ? 0 : 1)) * kBlock + offset);
    // The index takes the position before any block is allocated, so a duplicate address returns
    // false with nothing allocated or written.
    if (index_.addUnique(hash, url, position, [this](uint32_t p) { return urlAt(p); }) >= 0) return false;
    if (newBlock) {
        // Keeps the closed block's end so forEach stops before its unused tail.
        if (!blocks_.empty()) blockEnds_.push_back(static_cast<uint32_t>(used_));
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(kBlock));
        used_ = 0;
    }
    auto* header = reinterpret_cast<unsigned char*>(at(position));
    header[0] = static_cast<unsigned char>(url.size() & 0xFF);
    header[1] = static_cast<unsigned char>(url.size() >> 8);
    header[2] = static_cast<unsigned char>(lastmod.size());
    header[3] = 0;
    // An empty view may point nowhere, which memcpy must not be given even for no bytes.
    if (!url.empty()) std::memcpy(header + kHeader, url.data(), url.size());
    if (!lastmod.empty()) std::memcpy(header + kHeader + url.size(), lastmod.data(), lastmod.size());
    used_ += size;
    ++count_;
    textBytes_ += url.size() + lastmod.size();
    return true;
}

bool PackedPages::contains(std::string_view url) const {
    return find(url).has_value();
}

std::optional<std::string_view> PackedPages::take(std::string_view url) {
    const auto position = find(url);
    if (!position) return std::nullopt;
    char* header = at(*position);
    // The flag makes a second take of the same address return none.
    if (header[3] != 0) return std::nullopt;
    header[3] = 1;
    return entryAt(header).lastmod;
}

std::optional<std::span<char>> PackedPages::lastmodSlot(std::string_view url) {
    const auto position = find(url);
    if (!position) return std::nullopt;
    char* header = at(*position);
    const Entry entry = entryAt(header);
    // The span covers only the stored lastmod bytes, so an edit in place cannot change its length.
    return std::span<char>(header + kHeader + entry.url.size(), entry.lastmod.size());
}

size_t PackedPages::heldBytes() const {
    // Counts every block at its full size, including the unused tail of each.
    return sizeof *this + blocks_.capacity() * sizeof(blocks_[0]) + blocks_.size() * kBlock +
           blockEnds_.capacity() * sizeof(uint32_t) + index_.heldBytes();
}

} // namespace lodestar
