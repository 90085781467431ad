/*
 * Wraps libcrypto's Blowfish block primitive in ECB mode with byte-valued padding, for reading and
 * writing the engine database. InitialiseString must set a key before DecFile, DecString,
 * DecStringInPlace or EncString, each of which checks it; Burn wipes the schedule and vector and
 * clears both flags, and the destructor calls it. In-memory deciphering splits large inputs across
 * threads, files are streamed in fixed chunks, and both check the length before and the padding
 * after deciphering.
 */
#include "blowfish.h"

#include "core/error.h"
#include "core/files.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace lodestar {

namespace {

// memcpy reads without any alignment requirement, and the swap puts byte 0 highest, so bytes 01 02
// 03 04 give 0x01020304 on any host.
inline BF_LONG loadBigEndian(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap32(v);
    return v;
}

inline void storeBigEndian(BF_LONG v, unsigned char* p) {
    uint32_t w = static_cast<uint32_t>(v);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap32(w);
    std::memcpy(p, &w, 4);
}

Error writeError(const std::filesystem::path& destination, int error) {
    return Error("Blowfish: Error writing output file " + destination.string() + ": " + systemErrorText(error));
}

// Lets a unique_ptr close its FILE on every exit from DecFile, including the throws.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

// `end` must follow at least one byte, which the positive length from checkCipherLength ensures;
// the final block holds at least 8 bytes, so removing a count of 1 to 8 never goes below zero.
size_t paddingCount(const unsigned char* end, const std::string& name) {
    const unsigned count = end[-1];
    if (count == 0 || count > 8)
        throw Error("The file " + name + " is damaged or not an engine database: its padding count is " +
                    std::to_string(count) + ", not 1 to 8.");
    return count;
}

// Zero is refused too, since even empty plaintext enciphers to one whole padding block.
void checkCipherLength(unsigned long long length, const std::string& name) {
    if (length == 0 || length % 8 != 0)
        throw Error("The file " + name + " is damaged or not an engine database: its length of " +
                    std::to_string(length) + " bytes is not a positive multiple of 8.");
}

void Blowfish::InitialiseString(std::string_view key) {
    // Blowfish defines keys of 1 to 56 bytes; BF_set_key derives the whole schedule from them.
    if (key.empty() || key.size() > 56) throw Error("Blowfish: Key must be between 1 and 56 bytes");
    BF_set_key(&schedule_, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
    keySet_ = true;
}

// Folds any length into 8 bytes by XOR at index i mod 8: a 10-byte vector lays its bytes 8 and 9
// over bytes 0 and 1, and a shorter one leaves the rest zero. An empty one still counts as set.
void Blowfish::LoadIVString(std::string_view iv) {
    iv_.fill(0);
    for (size_t i = 0; i < iv.size(); ++i)
        iv_[i % 8] ^= static_cast<unsigned char>(iv[i]);
    ivSet_ = true;
}

void Blowfish::Burn() {
    // volatile so the wipe is not optimised away
    volatile unsigned char* p = reinterpret_cast<volatile unsigned char*>(&schedule_);
    for (size_t i = 0; i < sizeof schedule_; ++i)
        p[i] = 0;
    iv_.fill(0);
    // From here requireKey throws until a new key is set.
    keySet_ = false;
    ivSet_ = false;
}

void Blowfish::requireKey() const {
    if (!keySet_) throw Error("Blowfish: Key not set");
}

namespace {

// Each 8-byte block is two big-endian words for the cipher, so the published test vectors hold.
template <void (*Cipher)(BF_LONG*, const BF_KEY*)>
void transformBlocks(unsigned char* data, size_t size, const BF_KEY& schedule) {
    // A tail shorter than 8 bytes would be left as it is.
    for (size_t i = 0; i + 8 <= size; i += 8) {
        BF_LONG words[2] = {loadBigEndian(data + i), loadBigEndian(data + i + 4)};
        Cipher(words, &schedule);
        storeBigEndian(words[0], data + i);
        storeBigEndian(words[1], data + i + 4);
    }
}

} // namespace

void Blowfish::decryptBlocks(unsigned char* data, size_t size) const {
    // Every block stands alone, so a large database is deciphered in parts on all cores: loading is
    // most of the wait before a large run starts.
    constexpr size_t kPart = size_t{1} << 20;
    // Read once: asking for the number of cores reads a file, and a block read when asked is small.
    static const size_t cores = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    // parts is min(cores, size / 1 MiB), so anything under 2 MiB stays on the calling thread.
    const size_t parts = std::min(cores, size / kPart);
    if (parts < 2) {
        transformBlocks<BF_decrypt>(data, size, schedule_);
        return;
    }
    // Shares are rounded down to whole blocks and the last part takes the rest: 3145736 bytes on 8
    // cores make 3 parts, shares of 1048576 and a last part of 1048584.
    const size_t share = size / parts / 8 * 8;
    std::vector<std::thread> helpers;
    for (size_t p = 1; p < parts; ++p)
        helpers.emplace_back([=, this] {
            transformBlocks<BF_decrypt>(data + p * share, p + 1 == parts ? size - p * share : share, schedule_);
        });
    // The calling thread does part 0 itself, then waits for every helper before returning.
    transformBlocks<BF_decrypt>(data, share, schedule_);
    for (auto& helper : helpers)
        helper.join();
}

void Blowfish::encryptBlocks(unsigned char* data, size_t size) const {
    transformBlocks<BF_encrypt>(data, size, schedule_);
}

void Blowfish::DecFile(const std::filesystem::path& source, const std::filesystem::path& destination) {
    requireKey();
    const std::string name = source.string();
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) throw Error("Cannot open file " + name + ": " + systemErrorText(errno));
    std::error_code ec;
    const auto length = std::filesystem::file_size(source, ec);
    if (ec) throw Error("Cannot read file " + name + ": " + ec.message());
    checkCipherLength(length, name);
    File out(std::fopen(destination.c_str(), "wb"));
    if (!out) throw Error("Cannot create file " + destination.string() + ": " + systemErrorText(errno));

    // 4096 and the length are both multiples of 8, so each chunk holds whole blocks and only the
    // last carries the padding.
    unsigned char chunk[4096];
    unsigned long long remaining = length;
    while (remaining > 0) {
        const size_t want = remaining < sizeof chunk ? static_cast<size_t>(remaining) : sizeof chunk;
        const size_t got = std::fread(chunk, 1, want, in.get());
        // A short read means the file shrank after its size was taken; a grown file is read only
        // to the measured length.
        if (got != want) throw Error("Cannot read file " + name + ": it changed while it was read");
        remaining -= got;
        decryptBlocks(chunk, got);
        size_t keep = got;
        if (remaining == 0) keep -= paddingCount(chunk + got, name);
        if (std::fwrite(chunk, 1, keep, out.get()) != keep) throw writeError(destination, errno);
    }
    // The buffered tail reaches the disk only here, so a full disk often shows up at the close.
    if (std::fclose(out.release()) != 0) throw writeError(destination, errno);
}

std::string Blowfish::DecString(std::string_view cipherText, const std::string& name) {
    return DecStringInPlace(std::string(cipherText), name);
}

// Taking the string by value lets a caller move a large buffer in and receive the same buffer
// back, shortened by the padding.
std::string Blowfish::DecStringInPlace(std::string plain, const std::string& name) {
    requireKey();
    checkCipherLength(plain.size(), name);
    auto* data = reinterpret_cast<unsigned char*>(plain.data());
    decryptBlocks(data, plain.size());
    plain.resize(plain.size() - paddingCount(data + plain.size(), name));
    return plain;
}

std::string Blowfish::EncString(std::string_view plainText) {
    requireKey();
    // Padding is always added: 13 bytes get three bytes of 3 to make 16, and 16 bytes get eight
    // bytes of 8 to make 24, so the last byte always holds a count.
    const size_t pad = 8 - plainText.size() % 8;
    std::string data(plainText);
    data.append(pad, static_cast<char>(pad));
    encryptBlocks(reinterpret_cast<unsigned char*>(data.data()), data.size());
    return data;
}

} // namespace lodestar
