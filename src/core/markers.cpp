#include "markers.h"

#include "text.h"

namespace lodestar {

int findMarker(const Lines& lines, std::string_view marker, int from) {
    // Most lines differ in length; comparing that first keeps a scan of a block cheap.
    for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < lines.size(); ++i)
        if (lines[i].size() == marker.size() && equalsIgnoreCase(lines[i], marker)) return static_cast<int>(i);
    return -1;
}

int findSectionEnd(const Lines& lines, int markerIndex) {
    if (markerIndex < 0) return -1;
    for (size_t i = static_cast<size_t>(markerIndex + 1); i < lines.size(); ++i)
        if (lines[i] == kSectionEnd) return static_cast<int>(i);
    return -1;
}

std::string keyValue(const Lines& lines, std::string_view key) {
    for (const auto& line : lines) {
        const auto eq = line.find('=');
        if (eq != std::string::npos && equalsIgnoreCase(std::string_view(line).substr(0, eq), key))
            return line.substr(eq + 1);
    }
    return {};
}

} // namespace lodestar
