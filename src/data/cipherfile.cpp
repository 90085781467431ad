/*
 * Gives random access to an enciphered file's plain text. The constructor learns the text's length
 * from the deciphered final block, and read deciphers only the 8-byte-aligned blocks that cover a
 * range.
 */
#include "cipherfile.h"

#include "core/error.h"

namespace lodestar {

CipherFileText::CipherFileText(const std::filesystem::path& path, std::string_view key, std::string_view iv)
    : path_(path)
    , file_(path) {
    const std::string name = path.string();
    checkCipherLength(file_.size(), name);
    cipher_.LoadIVString(iv);
    cipher_.InitialiseString(key);
    unsigned char last[8];
    if (!file_.readAt(file_.size() - 8, reinterpret_cast<char*>(last), 8)) throw Error(changedMessage());
    cipher_.decryptBlocks(last, 8);
    size_ = file_.size() - paddingCount(last + 8, name);
}

std::string CipherFileText::changedMessage() const {
    return "Cannot read file " + path_.string() + ": it changed while it was read";
}

// Example: from 10, to 20 reads the 16 bytes from 8 to 24 and returns the view at offset 2 with
// length 10. A failed file read returns false and leaves text unchanged.
bool CipherFileText::read(size_t from, size_t to, std::string& buffer, std::string_view& text) const {
    const size_t first = from / 8 * 8, end = (to + 7) / 8 * 8;
    buffer.resize(end - first);
    if (!file_.readAt(first, buffer.data(), buffer.size())) return false;
    cipher_.decryptBlocks(reinterpret_cast<unsigned char*>(buffer.data()), buffer.size());
    text = std::string_view(buffer).substr(from - first, to - from);
    return true;
}

} // namespace lodestar
