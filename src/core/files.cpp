#include "files.h"

#include "error.h"

#include <algorithm>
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

namespace {

std::function<void(int)>& saveSteps() {
    static std::function<void(int)> steps;
    return steps;
}

constexpr std::string_view kJournalHeader = "Lodestar save";

// A path as the journal names it: from the journal's folder, so a home that is moved keeps its journal.
std::string journalName(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto relative = path.lexically_relative(folder);
    return relative.empty() ? path.string() : relative.string();
}

// Flushes a folder's list of names, so that renames and removals in it outlast a power cut.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void syncFolders(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> folders;
    for (const auto& path : paths)
        if (std::find(folders.begin(), folders.end(), path.parent_path()) == folders.end())
            folders.push_back(path.parent_path());
    for (const auto& folder : folders)
        syncFolder(folder);
}

// Lines of the journal: its header, then for each file its temporary (empty for a removal) and its path.
void putJournal(const std::filesystem::path& journal, const std::vector<FileContent>& files,
                const std::vector<std::string>& temps) {
    const auto folder = journal.parent_path();
    Lines lines{std::string(kJournalHeader)};
    for (size_t i = 0; i < files.size(); ++i) {
        lines.push_back(temps[i].empty() ? std::string() : journalName(temps[i], folder));
        lines.push_back(journalName(files[i].path, folder));
    }
    const std::string text = joinLines(lines);
    const std::string temp = writeTemporary({journal, text});
    if (::rename(temp.c_str(), journal.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw writeError(journal, error);
    }
    syncFolder(folder);
}

} // namespace

ScopedSaveSteps::ScopedSaveSteps(std::function<void(int)> step)
    : previous_(std::exchange(saveSteps(), std::move(step))) {}

ScopedSaveSteps::~ScopedSaveSteps() {
    saveSteps() = std::move(previous_);
}

void writeFilesAtomic(const std::vector<FileContent>& files, const std::filesystem::path& journal) {
    const bool journaled = !journal.empty();
    int step = 0;
    const auto stepDone = [&] {
        ++step;
        if (journaled && saveSteps()) saveSteps()(step);
    };
    std::vector<std::string> temps; // empty for a file the save removes
    const auto removeTemps = [&](size_t from) {
        for (size_t i = from; i < temps.size(); ++i)
            if (!temps[i].empty()) ::unlink(temps[i].c_str());
    };
    try {
        for (const auto& file : files) {
            temps.push_back(file.remove ? std::string() : writeTemporary(file));
            stepDone();
        }
        if (journaled) putJournal(journal, files, temps);
    } catch (const Error&) {
        removeTemps(0);
        throw;
    }
    if (journaled) stepDone();
    // Renames within one folder do not fail for want of space; each replaces its file whole.
    for (size_t i = 0; i < files.size(); ++i) {
        const int result =
            temps[i].empty() ? ::unlink(files[i].path.c_str()) : ::rename(temps[i].c_str(), files[i].path.c_str());
        if (result != 0 && !(temps[i].empty() && errno == ENOENT)) {
            const int error = errno;
            // With a journal the files already replaced stay so, and the next finishSave tries the rest.
            if (!journaled) removeTemps(i);
            throw writeError(files[i].path, error);
        }
        stepDone();
    }
    if (!journaled) return;
    std::vector<std::filesystem::path> paths;
    for (const auto& file : files)
        paths.push_back(file.path);
    syncFolders(paths);
    ::unlink(journal.c_str());
    stepDone();
}

void finishSave(const std::filesystem::path& journal) {
    std::error_code error;
    if (!std::filesystem::exists(journal, error)) return;
    const Lines lines = readLinesFile(journal, size_t{64} << 10);
    const auto folder = journal.parent_path();
    const auto named = [&](const std::string& name) {
        const std::filesystem::path path(name);
        return path.is_absolute() ? path : folder / path;
    };
    // Only a journal of this program's making is followed, and only to move its own temporaries: each
    // is the path of its file and a dot and six characters.
    const auto ours = [&](size_t i) {
        const std::string& temp = lines[i];
        const std::string& file = lines[i + 1];
        return !file.empty() && (temp.empty() || (temp.size() == file.size() + 7 && temp.starts_with(file) &&
                                                  temp[file.size()] == '.'));
    };
    bool whole = !lines.empty() && lines[0] == kJournalHeader && lines.size() % 2 == 1;
    for (size_t i = 1; whole && i < lines.size(); i += 2)
        whole = ours(i);
    std::vector<std::filesystem::path> paths;
    std::string failure;
    for (size_t i = 1; whole && i < lines.size(); i += 2) {
        const auto file = named(lines[i + 1]);
        paths.push_back(file);
        const bool removal = lines[i].empty();
        const auto temp = named(lines[i]);
        const int result = removal ? ::unlink(file.c_str()) : ::rename(temp.c_str(), file.c_str());
        // A temporary that is gone was renamed before the save stopped.
        if (result != 0 && errno != ENOENT && failure.empty())
            failure = "Cannot write file " + file.string() + ": " + systemErrorText(errno);
    }
    if (!failure.empty()) throw Error(failure);
    syncFolders(paths);
    ::unlink(journal.c_str());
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
