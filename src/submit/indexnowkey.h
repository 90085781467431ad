#pragma once
// A site's IndexNow key made and put where the site serves it: the command line's `key new` and
// Site Info's New Key make it the same way.
#include <cstddef>
#include <filesystem>
#include <string>

namespace lodestar {

// The hexadecimal digits of a new key: 128 bits, well inside the 8 to 128 characters a key may have.
inline constexpr size_t kNewKeyDigits = 32;

// A new key of kNewKeyDigits lower-case hexadecimal digits from the system's random source. Throws
// Error when there is none.
std::string newIndexNowKey();

// Writes `dir`/KEY.txt holding `key` (atomically, so a web server never serves half a file) and returns
// its path. Throws Error when the key is no IndexNow key, `dir` is no folder or the file cannot be
// written.
std::filesystem::path writeKeyFile(const std::filesystem::path& dir, const std::string& key);

} // namespace lodestar
