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

// The lines of the file `reader` opened, as forEachLineInParts gives them, read `part` bytes at a time
// into one buffer, until `take(line)` returns false. `partDone(upTo)` is called whenever the lines before
// `upTo` have all been given, while the last of them are still in the buffer: before each further read
// and at the end. False when the file changed while it was read (what was read cannot be trusted).
template <typename Take, typename PartDone>
bool forEachFileLine(const FileReader& reader, size_t part, Take&& take, PartDone&& partDone) {
    std::string buffer;
    const auto read = [&](size_t from, size_t to, std::string_view& into) {
        if (from > 0) partDone(from);
        buffer.resize(to - from);
        into = buffer;
        return reader.readAt(from, buffer.data(), buffer.size());
    };
    const auto end =
        forEachLineInParts(0, reader.size(), part, read, [&](std::string_view line, size_t) { return take(line); });
    if (end) partDone(*end);
    return end.has_value();
}
template <typename Take> bool forEachFileLine(const FileReader& reader, size_t part, Take&& take) {
    return forEachFileLine(reader, part, take, [](size_t) {});
}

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
    bool remove = false; // the save removes the file instead of writing it
};

// All or nothing: every file is written and flushed to a temporary file beside it, and only when all
// were written are they renamed over the old files. A failure removes the temporaries, leaves every
// old file byte for byte as it was, and throws Error naming the file that failed and why.
//
// With a `journal` path the save is all or nothing across a kill too: once every temporary is written,
// the journal, naming each temporary and the file it replaces, is put in place before the first
// rename and removed after the last, so finishSave can complete a save stopped between them.
void writeFilesAtomic(const std::vector<FileContent>& files, const std::filesystem::path& journal = {});

// Completes the save `journal` records, if one was stopped during its renames: the temporaries still
// there are renamed over their files, the files it removes are removed, then the journal. Nothing to do
// without a journal. The caller holds off other saves of those files. Throws Error when a file cannot
// be replaced, keeping the journal for the next try.
void finishSave(const std::filesystem::path& journal);

// While it lives, a save with a journal calls `step(n)` after each of its steps, n counting from 1:
// each temporary written, the journal in place, each file replaced or removed, the journal removed.
// Tests stop the program there, as a kill would.
class ScopedSaveSteps {
public:
    explicit ScopedSaveSteps(std::function<void(int)> step);
    ~ScopedSaveSteps();
    ScopedSaveSteps(const ScopedSaveSteps&) = delete;
    ScopedSaveSteps& operator=(const ScopedSaveSteps&) = delete;

private:
    std::function<void(int)> previous_;
};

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
