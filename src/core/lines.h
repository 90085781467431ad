#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// Every data file is 8-bit text handled as a list of lines without their breaks.
using Lines = std::vector<std::string>;

// CR LF, a lone CR and a lone LF each end a line; text after the last break is a line only if it
// is not empty; a NUL byte ends the text. Calls `take(std::string_view line)` for each line in order
// until it returns false.
namespace detail {
// Where the first NUL, LF or CR of text[from, n) lies, else n. Eight bytes are tested at a time: every
// line the program reads passes here, a Pages.txt of a million pages among them.
inline size_t nextLineBreak(const char* text, size_t from, size_t n) {
    constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
    const auto hasZeroByte = [](uint64_t v) { return (v - ones) & ~v & highs; };
    size_t i = from;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, text + i, 8);
        if (hasZeroByte(word) | hasZeroByte(word ^ (ones * '\n')) | hasZeroByte(word ^ (ones * '\r'))) break;
    }
    for (; i < n; ++i)
        if (text[i] == '\0' || text[i] == '\n' || text[i] == '\r') return i;
    return n;
}
} // namespace detail

template <typename Take> void forEachLineWhile(std::string_view text, Take&& take) {
    // The NUL is met on the way rather than looked for first, so stopping early reads no further.
    const char* data = text.data();
    size_t n = text.size();
    size_t start = 0;
    for (size_t i = detail::nextLineBreak(data, 0, n); i < n; i = detail::nextLineBreak(data, i + 1, n)) {
        const char c = data[i];
        if (c == '\0') {
            n = i;
            break;
        }
        if (!take(std::string_view(data + start, i - start))) return;
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) take(std::string_view(data + start, n - start));
}

// The same for every line.
template <typename Take> void forEachLine(std::string_view text, Take&& take) {
    forEachLineWhile(text, [&](std::string_view line) {
        take(line);
        return true;
    });
}

// The lines of a text read in parts, as forEachLineWhile gives them for the whole text, each with
// where it starts, so a large text need not be held whole. `read(from, to, part)` points `part` at the
// text's bytes [from, to) and returns false when they cannot be read. Lines are taken from `from` (a
// line's start) up to `end`, about `size` bytes a read (more for a longer line), until
// `take(line, offset)` returns false. Returns where the text ends (`end`, or its first NUL), or nothing
// when a read failed.
template <typename Read, typename Take>
std::optional<size_t> forEachLineInParts(size_t from, size_t end, size_t size, Read&& read, Take&& take) {
    std::string_view part;
    for (size_t at = from; at < end;) {
        const size_t to = std::min(end, at + size);
        if (!read(at, to, part)) return std::nullopt;
        bool last = to == end;
        if (const size_t nul = part.find('\0'); nul != std::string_view::npos) {
            part = part.substr(0, nul);
            end = at + nul;
            last = true;
        }
        size_t cut = part.size();
        if (!last) {
            // A CR at the end may yet be followed by its LF, so this part's lines stop before it.
            const size_t before = part.size() - (part.back() == '\r');
            const size_t lastBreak = before == 0 ? std::string_view::npos : part.find_last_of("\r\n", before - 1);
            if (lastBreak == std::string_view::npos) {
                size *= 2; // a line longer than a part
                continue;
            }
            cut = lastBreak + 1;
        }
        bool more = true;
        forEachLineWhile(part.substr(0, cut), [&](std::string_view line) {
            return more = take(line, at + static_cast<size_t>(line.data() - part.data()));
        });
        if (!more || last) break;
        at += cut;
    }
    return end;
}

// The most lines a reader keeps of one text. A line held costs 32 bytes however short it is, so a
// file of empty lines as large as a file read may be (256 MB) would take 8 GB as lines; at most this
// many cost 128 MB besides their text. No file of the program's comes near it.
inline constexpr size_t kLineLimit = size_t{4} << 20;

// The lines of `text`; throws Error, keeping none, when it has more than `limit`.
Lines splitLines(std::string_view text, size_t limit = kLineLimit);

// Line `index`, or empty when the list has no such line.
std::string lineAt(const Lines& lines, int index);

// CR LF after every line, the last one included.
std::string joinLines(const Lines& lines);

// Lines kept in one text, for long lists that only grow (a run's results): a line costs its bytes and
// the place where it ends, where a string each costs at least 32 bytes.
class PackedLines {
public:
    void push_back(std::string_view line) {
        text_.append(line);
        ends_.push_back(text_.size());
    }
    // Room for `lines` lines of `bytes` in all, so that a list known in advance never holds its old
    // and new copies together while it grows.
    void reserve(size_t lines, size_t bytes) {
        ends_.reserve(lines);
        text_.reserve(bytes);
    }
    size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](size_t i) const {
        const size_t from = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(from, ends_[i] - from);
    }

private:
    std::string text_;
    std::vector<size_t> ends_;
};

// Where a writer of a file's lines puts them: a list of lines, or straight into the file being saved
// (core/files.h), which spares a large file a copy in memory.
class LineSink {
public:
    virtual void add(std::string_view line) = 0;

protected:
    ~LineSink() = default;
};

class LineList final : public LineSink {
public:
    Lines lines;
    void add(std::string_view line) override { lines.emplace_back(line); }
};

} // namespace lodestar
