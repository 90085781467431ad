#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#define OPENSSL_SUPPRESS_DEPRECATED // Blowfish lives only in the low-level API
#include <openssl/blowfish.h>

namespace lodestar {

// The cipher component of the engine database: Blowfish in ECB mode over libcrypto's primitive,
// blocks read as two big-endian 32-bit words, padding of n bytes of value n (1..8).
class Blowfish {
public:
    Blowfish() = default;
    ~Blowfish() { Burn(); }
    Blowfish(const Blowfish&) = delete;
    Blowfish& operator=(const Blowfish&) = delete;

    void InitialiseString(std::string_view key);
    // The vector takes no part in ECB; it is kept because the container format names one.
    void LoadIVString(std::string_view iv);
    // Deciphers `source` into `destination` (created or overwritten) in 4096-byte chunks, removing
    // the padding. A source whose length is not a positive multiple of 8, or whose padding count
    // is 0 or above 8, is refused with the file's name and the reason.
    void DecFile(const std::filesystem::path& source, const std::filesystem::path& destination);
    void Burn();

    // In-memory forms for the command line; same rules as DecFile. `name` names the input in errors.
    std::string DecString(std::string_view cipherText, const std::string& name);
    // The same, deciphering the text where it is: a large database is not held twice.
    std::string DecStringInPlace(std::string cipherText, const std::string& name);
    std::string EncString(std::string_view plainText);

    // Whole 8-byte blocks in place; `size` must be a multiple of 8.
    void decryptBlocks(unsigned char* data, size_t size) const;
    void encryptBlocks(unsigned char* data, size_t size) const;

    bool keySet() const { return keySet_; }
    bool ivSet() const { return ivSet_; }
    const std::array<unsigned char, 8>& iv() const { return iv_; }

private:
    void requireKey() const;

    BF_KEY schedule_{};
    std::array<unsigned char, 8> iv_{};
    bool keySet_ = false;
    bool ivSet_ = false;
};

// Checks the container length; throws Error naming `name` when it is not a positive multiple of 8.
void checkCipherLength(unsigned long long length, const std::string& name);
// The padding count of deciphered data ending at `end`; throws Error naming `name` when it cannot be one.
size_t paddingCount(const unsigned char* end, const std::string& name);

} // namespace lodestar
