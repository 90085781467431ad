#pragma once
#include "blowfish.h"
#include "core/files.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace lodestar {

// The deciphered text of an enciphered file, read where it lies: the file stays open and any range of
// its text is read and deciphered when asked, so a large file is never held whole. Every 8-byte block
// deciphers on its own, so a range costs the aligned blocks that cover it.
class CipherFileText {
public:
    // Opens `path` and checks its length and padding; throws Error naming the file when refused.
    CipherFileText(const std::filesystem::path& path, std::string_view key, std::string_view iv);

    // The length of the deciphered text, padding removed.
    size_t size() const { return size_; }
    // The deciphered bytes [from, to) of the text, in a view of `buffer`: false when the file was
    // written or cut short since it was opened.
    bool read(size_t from, size_t to, std::string& buffer, std::string_view& text) const;
    // What a read that returned false means while the file is being loaded.
    std::string changedMessage() const;

private:
    std::filesystem::path path_;
    FileReader file_;
    Blowfish cipher_;
    size_t size_ = 0;
};

} // namespace lodestar
