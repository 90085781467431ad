#include "markers.h"

#include "text.h"

#include <algorithm>

namespace lodestar {

int findMarker(const Lines& lines, std::string_view marker, int from) {
    // Most lines differ in length; comparing that first keeps a scan of a block cheap.
    for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < lines.size(); ++i)
        if (lines[i].size() == marker.size() && equalsIgnoreCase(lines[i], marker)) return static_cast<int>(i);
    return -1;
}

void findMarkers(const Lines& lines, std::span<const std::string_view> markers, std::span<int> found) {
    std::fill(found.begin(), found.end(), -1);
    size_t left = markers.size();
    // Markers start with "$" and most lines of a block do not: one test passes over them.
    const bool dollars = std::all_of(markers.begin(), markers.end(), [](auto m) { return m.starts_with('$'); });
    for (size_t i = 0; i < lines.size() && left > 0; ++i) {
        if (dollars && !lines[i].starts_with('$')) continue;
        for (size_t m = 0; m < markers.size(); ++m)
            if (found[m] < 0 && lines[i].size() == markers[m].size() && equalsIgnoreCase(lines[i], markers[m])) {
                found[m] = static_cast<int>(i);
                --left;
            }
    }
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
