#pragma once
#include "core/files.h"

#include <cerrno>
#include <memory>
#include <unistd.h>

namespace lodestar::test {

// A file writer that lets `budget` bytes through, counted over every file of a save, and then fails
// as a full disk does: what it wrote of the file stays there, errno is ENOSPC.
inline FileWriter failingAfter(size_t budget) {
    auto left = std::make_shared<size_t>(budget);
    return [left](int fd, std::string_view bytes) {
        const size_t now = std::min(*left, bytes.size());
        if (now > 0 && ::write(fd, bytes.data(), now) != static_cast<ssize_t>(now)) return false;
        *left -= now;
        if (now == bytes.size()) return true;
        errno = ENOSPC;
        return false;
    };
}

} // namespace lodestar::test
