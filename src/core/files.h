#pragma once
#include "lines.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// Files the program reads are far smaller; the cap keeps a wrong path from filling the memory.
inline constexpr size_t kReadLimit = size_t{256} << 20;

// Whole file as bytes; throws Error naming the path and the reason. Only a regular file is read
// (a FIFO or a device named like a data file would block or never end), and only up to `limit` bytes.
std::string readFile(const std::filesystem::path& path, size_t limit = kReadLimit);

// A file opened for reading parts of it where they lie, refused as readFile refuses. Its size is the
// one it had when opened; while it is open, replacing the file by renaming does not change what is read.
class FileReader {
public:
    FileReader(const std::filesystem::path& path, size_t limit = kReadLimit);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    size_t size() const { return size_; }
    // Reads `size` bytes at `offset`: false when the file no longer has them or was written since it
    // was opened (its size or modification time differs), so what was read cannot be trusted.
    bool readAt(size_t offset, char* into, size_t size) const;

private:
    friend std::string readFile(const std::filesystem::path&, size_t);
    int fd_ = -1;
    size_t size_ = 0;
    long long modifiedSeconds_ = 0, modifiedNanoseconds_ = 0;
};

// Writes a temporary file beside `path`, flushes it and renames it over `path`, so a failed
// write never leaves a half-written file in place of the old one. Throws Error on failure.
void writeFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Writes a new file as writeFileAtomic does, but only when nothing of that name exists: returns false,
// leaving what is there untouched, when something does (also when it appears during the write).
bool writeNewFile(const std::filesystem::path& path, std::string_view bytes);

// One file of a save of several files; the bytes are the caller's and must outlive the save. When
// `lines` is set it writes the file's lines instead, straight into the file (CR LF after each, as
// joinLines), so a large file is never held whole in memory.
struct FileContent {
    std::filesystem::path path;
    std::string_view bytes;
    std::function<void(LineSink&)> lines = {};
};

// All or nothing: every file is written and flushed to a temporary file beside it, and only when all
// were written are they renamed over the old files. A failure removes the temporaries, leaves every
// old file byte for byte as it was, and throws Error naming the file that failed and why.
void writeFilesAtomic(const std::vector<FileContent>& files);

// How the bytes of a save reach an open file: false, with errno set, when they did not.
using FileWriter = std::function<bool(int fd, std::string_view bytes)>;

// While it lives, every save of this process writes through `writer`; tests put in one that fails
// after N bytes, as a full disk would, to see what a failed save leaves behind.
class ScopedFileWriter {
public:
    explicit ScopedFileWriter(FileWriter writer);
    ~ScopedFileWriter();
    ScopedFileWriter(const ScopedFileWriter&) = delete;
    ScopedFileWriter& operator=(const ScopedFileWriter&) = delete;

private:
    FileWriter previous_;
};

Lines readLinesFile(const std::filesystem::path& path, size_t limit = kReadLimit);
void writeLinesFile(const std::filesystem::path& path, const Lines& lines);
void writeLinesFile(const std::filesystem::path& path, const PackedLines& lines);

// The text of errno for messages ("No such file or directory").
std::string systemErrorText(int error);

} // namespace lodestar
