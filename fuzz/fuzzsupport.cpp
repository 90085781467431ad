/*
 * Shared helpers for the fuzz targets: they turn fuzzer bytes into text and cut it into a fixed
 * number of parts, give the process one scratch folder for files it writes and reads back, and end
 * the process with abort and a message on stderr when a promise fails. The scratch folder is made
 * on the first call of scratchDir and removed at normal exit.
 */
#include "fuzzsupport.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace lodestar::fuzz {

namespace fs = std::filesystem;

// With size 0 the data pointer is not read, so it may be null.
std::string_view asText(const uint8_t* data, size_t size) {
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

std::vector<std::string_view> inputParts(std::string_view input, size_t count) {
    static constexpr std::string_view kCut = "\n%%\n";
    std::vector<std::string_view> parts;
    // Cuts at most count-1 times, so the last part keeps any later "%%" lines; resize pads with
    // empty views. Example: "a\n%%\nb" with count 3 gives "a", "b" and "".
    while (parts.size() + 1 < count) {
        const size_t at = input.find(kCut);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + kCut.size());
    }
    parts.push_back(input);
    parts.resize(count);
    return parts;
}

namespace {

constexpr std::string_view kScratchPrefix = "lodestar-fuzz-";

// A fuzzer that crashes, or that libFuzzer ends with _Exit, leaves its folder behind; the next one
// removes the folders of processes that are gone. The folder's name holds the process id.
void removeLeftScratch(const fs::path& base) {
    std::error_code ec;
    for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(kScratchPrefix, 0) != 0) continue;
        // atol reads the digits after the prefix and stops at the '-' before the mkdtemp suffix.
        const pid_t pid = static_cast<pid_t>(std::atol(name.c_str() + kScratchPrefix.size()));
        std::error_code removeError;
        // Signal 0 only probes; only ESRCH (no such process) removes the folder, so a live process
        // of another user (EPERM) keeps its own.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(it->path(), removeError);
    }
}

struct Scratch {
    fs::path path;
    Scratch() {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        removeLeftScratch(base);
        std::string pattern =
            (base / (std::string(kScratchPrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
        // mkdtemp fills in the XXXXXX in place; without a folder no target can run, hence abort.
        if (!::mkdtemp(pattern.data())) {
            std::perror("lodestar fuzz: mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

const fs::path& scratchDir() {
    // A function-local static, so it is made once on first use and its destructor removes the
    // folder at exit.
    static const Scratch scratch;
    return scratch.path;
}

void putFile(const fs::path& path, std::string_view bytes) {
    // O_TRUNC keeps a shorter input from leaving the tail of the previous one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool written = fd >= 0;
    while (written && !bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        // A write may put fewer bytes than asked; the loop goes on until none remain, and stops on
        // 0 or -1.
        written = put > 0;
        if (written) bytes.remove_prefix(static_cast<size_t>(put));
    }
    if (fd >= 0) ::close(fd);
    require(written, "the harness could not write its scratch file");
}

void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "lodestar fuzz: broken promise: %s\n", what);
    std::abort();
}

void requireStableReportTable(const ReportTable& table, const std::vector<std::string>& engineNames) {
    const auto reopened = [&](const Lines& saved) {
        return writeReportLines(readReportTable(joinLines(saved), engineNames, "saved"));
    };
    // The first save and reopen may normalise the table; after that, another round must change
    // nothing.
    const Lines settled = reopened(writeReportLines(table));
    requireSameLines(settled, reopened(settled), "a saved report table opens as another table");
}

void requireSameLines(const std::vector<std::string>& expected, const std::vector<std::string>& actual,
                      const char* what) {
    if (expected == actual) return;
    // i ends at the first line that differs; show prints "(none)" where a list has already ended.
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    const auto show = [&](const std::vector<std::string>& lines) {
        return i < lines.size() ? "\"" + lines[i] + "\"" : std::string("(none)");
    };
    std::fprintf(stderr, "lodestar fuzz: line %zu: expected %s, got %s\n", i, show(expected).c_str(),
                 show(actual).c_str());
    for (const auto* lines : {&expected, &actual}) {
        std::fprintf(stderr, "lodestar fuzz: %s:\n", lines == &expected ? "expected" : "got");
        for (size_t k = 0; k < lines->size() && k < 200; ++k)
            std::fprintf(stderr, "  %s\n", (*lines)[k].c_str());
    }
    require(false, what);
}

} // namespace lodestar::fuzz
