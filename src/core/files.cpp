#include "files.h"

#include "error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lodestar {

std::string systemErrorText(int error) {
    return std::strerror(error);
}

FileReader::FileReader(const std::filesystem::path& path, size_t limit) {
    // O_NONBLOCK so that opening a FIFO does not wait for a writer before it is refused.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw Error("Cannot open file " + path.string() + ": " + systemErrorText(errno));
    const auto refuse = [&](const std::string& why) {
        ::close(fd_);
        throw Error("Cannot read file " + path.string() + ": " + why);
    };
    struct stat info {};
    if (::fstat(fd_, &info) != 0) refuse(systemErrorText(errno));
    if (!S_ISREG(info.st_mode)) refuse("it is not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > limit)
        refuse("it is larger than " + std::to_string(limit) + " bytes");
    size_ = static_cast<size_t>(info.st_size);
    modifiedSeconds_ = info.st_mtim.tv_sec;
    modifiedNanoseconds_ = info.st_mtim.tv_nsec;
}

FileReader::~FileReader() {
    ::close(fd_);
}

bool FileReader::readAt(size_t offset, char* into, size_t size) const {
    while (size > 0) {
        const ssize_t got = ::pread(fd_, into, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        offset += static_cast<size_t>(got);
        size -= static_cast<size_t>(got);
    }
    // Written in place after it was opened (copied over rather than replaced): the parts no longer fit.
    struct stat info {};
    return ::fstat(fd_, &info) == 0 && static_cast<size_t>(info.st_size) == size_ &&
           info.st_mtim.tv_sec == modifiedSeconds_ && info.st_mtim.tv_nsec == modifiedNanoseconds_;
}

std::string readFile(const std::filesystem::path& path, size_t limit) {
    const FileReader file(path, limit);
    const auto refuse = [&](const std::string& why) {
        throw Error("Cannot read file " + path.string() + ": " + why);
    };
    std::string data;
    data.reserve(file.size());
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd_, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            refuse(systemErrorText(errno));
        }
        if (got == 0) break;
        // A file that grows while it is read is still held to the cap.
        if (data.size() + static_cast<size_t>(got) > limit)
            refuse("it is larger than " + std::to_string(limit) + " bytes");
        data.append(buffer, static_cast<size_t>(got));
    }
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

FileWriter& currentWriter() {
    static FileWriter writer;
    return writer;
}

Error writeError(const std::filesystem::path& path, int error) {
    return Error("Cannot write file " + path.string() + ": " + systemErrorText(error));
}

bool writeBytes(int fd, std::string_view bytes) {
    const FileWriter& writer = currentWriter();
    return writer ? writer(fd, bytes) : writeAll(fd, bytes);
}

// Lines into an open file through a buffer; after a failed write the rest is dropped and the error kept.
class FileLineSink final : public LineSink {
public:
    explicit FileLineSink(int fd)
        : fd_(fd) {
        buffer_.reserve(kBuffer);
    }
    void add(std::string_view line) override {
        if (buffer_.size() + line.size() + 2 > kBuffer) flush();
        buffer_.append(line).append("\r\n");
    }
    // True when every line reached the file.
    bool finish() {
        flush();
        return ok_;
    }

private:
    static constexpr size_t kBuffer = size_t{64} << 10;
    void flush() {
        if (ok_ && !buffer_.empty()) ok_ = writeBytes(fd_, buffer_);
        buffer_.clear();
    }
    int fd_;
    bool ok_ = true;
    std::string buffer_;
};

// A temporary file beside the file's path, written whole and flushed; its name, or Error naming the path.
std::string writeTemporary(const FileContent& file) {
    const std::filesystem::path& path = file.path;
    std::string temp = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) throw Error("Cannot create file " + path.string() + ": " + systemErrorText(errno));
    // mkstemp makes the file 0600; data files are ordinary user files.
    ::fchmod(fd, 0644);
    bool written = false;
    try {
        if (file.lines) {
            FileLineSink sink(fd);
            file.lines(sink);
            written = sink.finish();
        } else {
            written = writeBytes(fd, file.bytes);
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    int error = written ? 0 : (errno != 0 ? errno : EIO);
    if (written && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        throw writeError(path, error);
    }
    return temp;
}

} // namespace

ScopedFileWriter::ScopedFileWriter(FileWriter writer)
    : previous_(std::exchange(currentWriter(), std::move(writer))) {}

ScopedFileWriter::~ScopedFileWriter() {
    currentWriter() = std::move(previous_);
}

void writeFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    writeFilesAtomic({{path, bytes}});
}

bool writeNewFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::string temp = writeTemporary({path, bytes});
    // link() fails with EEXIST instead of replacing, which rename() would do.
    const int result = ::link(temp.c_str(), path.c_str());
    const int error = errno;
    ::unlink(temp.c_str());
    if (result == 0) return true;
    if (error == EEXIST) return false;
    throw writeError(path, error);
}

void writeFilesAtomic(const std::vector<FileContent>& files) {
    std::vector<std::string> temps;
    const auto removeTemps = [&](size_t from) {
        for (size_t i = from; i < temps.size(); ++i)
            ::unlink(temps[i].c_str());
    };
    try {
        for (const auto& file : files)
            temps.push_back(writeTemporary(file));
    } catch (const Error&) {
        removeTemps(0);
        throw;
    }
    // Renames within one folder do not fail for want of space; each replaces its file whole.
    for (size_t i = 0; i < files.size(); ++i)
        if (::rename(temps[i].c_str(), files[i].path.c_str()) != 0) {
            const int error = errno;
            removeTemps(i);
            throw writeError(files[i].path, error);
        }
}

Lines readLinesFile(const std::filesystem::path& path, size_t limit) {
    return splitLines(readFile(path, limit));
}

namespace {

template <typename List> void writeEachLine(const std::filesystem::path& path, const List& lines) {
    writeFilesAtomic({{path, {}, [&](LineSink& sink) {
                           for (size_t i = 0; i < lines.size(); ++i)
                               sink.add(lines[i]);
                       }}});
}

} // namespace

void writeLinesFile(const std::filesystem::path& path, const Lines& lines) {
    writeEachLine(path, lines);
}

void writeLinesFile(const std::filesystem::path& path, const PackedLines& lines) {
    writeEachLine(path, lines);
}

} // namespace lodestar
