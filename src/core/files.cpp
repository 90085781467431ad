#include "files.h"

#include "error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lodestar {

std::string systemErrorText(int error) {
    return std::strerror(error);
}

std::string readFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw Error("Cannot open file " + path.string() + ": " + systemErrorText(errno));
    std::string data;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) data.reserve(static_cast<size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            throw Error("Cannot read file " + path.string() + ": " + systemErrorText(error));
        }
        if (got == 0) break;
        data.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    return data;
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(put));
    }
    return true;
}

} // namespace

void writeFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw Error("Cannot create file " + path.string() + ": " + systemErrorText(errno));
    // mkstemp makes the file 0600; data files are ordinary user files.
    ::fchmod(fd, 0644);
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int error = errno;
    if (::close(fd) != 0 || !ok) {
        ::unlink(temp.c_str());
        throw Error("Cannot write file " + path.string() + ": " + systemErrorText(ok ? errno : error));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temp.c_str());
        throw Error("Cannot write file " + path.string() + ": " + systemErrorText(renameError));
    }
}

Lines readLinesFile(const std::filesystem::path& path) {
    return splitLines(readFile(path));
}

void writeLinesFile(const std::filesystem::path& path, const Lines& lines) {
    writeFileAtomic(path, joinLines(lines));
}

} // namespace lodestar
