#include "engineblock.h"

#include "core/markers.h"

namespace lodestar {

bool hasMarker(const Lines& block, std::string_view marker) {
    return findMarker(block, marker) >= 0;
}

std::string valueAfterMarker(const Lines& block, std::string_view marker) {
    const int at = findMarker(block, marker);
    return at < 0 ? std::string() : blockLine(block, at + 1);
}

Lines sectionLines(const Lines& block, std::string_view marker) {
    const int at = findMarker(block, marker);
    if (at < 0) return {};
    int end = findSectionEnd(block, at);
    if (end < 0) end = static_cast<int>(block.size());
    return Lines(block.begin() + at + 1, block.begin() + end);
}

std::string blockLine(const Lines& block, int index) {
    return lineAt(block, index);
}

} // namespace lodestar
