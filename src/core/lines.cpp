/*
 * Turns text into a Lines list and back, and reads a line by an index that may be out of range.
 */
#include "lines.h"

#include "error.h"

namespace lodestar {

Lines splitLines(std::string_view text, size_t limit) {
    // Counted first: the list is then made once at its size, never twice as large while it grows.
    size_t count = 0;
    // Counting stops once the limit is passed, so a huge text is not scanned to its end.
    forEachLineWhile(text, [&](std::string_view) { return ++count <= limit; });
    if (count > limit)
        throw Error("The text has more than " + std::to_string(limit) +
                    " lines, more than any file of the program holds.");
    Lines lines;
    lines.reserve(count);
    forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string lineAt(const Lines& lines, int index) {
    // A negative or past-the-end index gives an empty string.
    return index >= 0 && static_cast<size_t>(index) < lines.size() ? lines[static_cast<size_t>(index)]
                                                                   : std::string();
}

std::string joinLines(const Lines& lines) {
    size_t total = 0;
    // Two bytes per line for CR LF: {"ab", ""} needs 6 bytes, "ab\r\n\r\n".
    for (const auto& line : lines)
        total += line.size() + 2;
    std::string out;
    out.reserve(total);
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

} // namespace lodestar
