/*
 * Makes a new IndexNow key of random lower-case hexadecimal digits, and writes a given key into a
 * folder as KEY.txt once the key's form and the folder have been checked.
 */
#include "indexnowkey.h"

#include "core/error.h"
#include "core/files.h"
#include "core/randombytes.h"
#include "indexnow.h"

namespace lodestar {

std::string newIndexNowKey() {
    static const char* hex = "0123456789abcdef";
    std::string key;
    key.reserve(kNewKeyDigits);
    // Half as many random bytes as digits: each byte gives its high four bits as one digit, then
    // its low four, so byte 0xa5 gives "a5".
    for (const char byte : randomBytes(kNewKeyDigits / 2)) {
        const auto b = static_cast<unsigned char>(byte);
        key += hex[b >> 4];
        key += hex[b & 15];
    }
    return key;
}

std::filesystem::path writeKeyFile(const std::filesystem::path& dir, const std::string& key) {
    if (!isIndexNowKey(key))
        throw Error("\"" + key + "\" is no IndexNow key: it must be 8 to 128 letters, digits or \"-\".");
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) throw Error("There is no folder " + dir.string() + ".");
    const std::filesystem::path file = dir / (key + ".txt");
    writeFileAtomic(file, key);
    return file;
}

} // namespace lodestar
