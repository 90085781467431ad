#pragma once
#include <cstddef>
#include <string>

namespace lodestar {

// `count` bytes from the kernel's random source (getrandom), the one source of secrets the program
// makes, such as an IndexNow key. Throws Error when the kernel gives none.
std::string randomBytes(size_t count);

} // namespace lodestar
