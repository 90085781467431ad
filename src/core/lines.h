#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// Every data file is 8-bit text handled as a list of lines without their breaks.
using Lines = std::vector<std::string>;

// CR LF, a lone CR and a lone LF each end a line; text after the last break is a line only if it
// is not empty; a NUL byte ends the text. Calls `take(std::string_view line)` for each line in order
// until it returns false.
template <typename Take> void forEachLineWhile(std::string_view text, Take&& take) {
    // The NUL is met on the way rather than looked for first, so stopping early reads no further.
    const char* data = text.data();
    size_t n = text.size();
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = data[i];
        if (c > '\r' || (c != '\r' && c != '\n' && c != '\0')) continue;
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

Lines splitLines(std::string_view text);

// Line `index`, or empty when the list has no such line.
std::string lineAt(const Lines& lines, int index);

// CR LF after every line, the last one included.
std::string joinLines(const Lines& lines);

// Where a writer of a file's lines puts them: a list of lines, or straight into the file's text
// (CR LF after every line, as joinLines), which spares a large file a second copy in memory.
class LineSink {
public:
    virtual void add(std::string_view line) = 0;
    // About how many bytes of lines are coming, so a text grows once rather than by doubling.
    virtual void expect(size_t) {}

protected:
    ~LineSink() = default;
};

class LineList final : public LineSink {
public:
    Lines lines;
    void add(std::string_view line) override { lines.emplace_back(line); }
};

class LineText final : public LineSink {
public:
    std::string text;
    void add(std::string_view line) override { text.append(line).append("\r\n"); }
    void expect(size_t bytes) override { text.reserve(text.size() + bytes); }
};

} // namespace lodestar
