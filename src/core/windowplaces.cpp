/*
 * Keeps one keyed line per window in the home's places file, parsing "x,y,width,height" into a
 * WindowPlace and writing it back. Both directions start from placeLines, which treats a file that
 * readLinesFile refuses as empty: a read then gives nullopt and a write starts with no other
 * lines.
 */
#include "windowplaces.h"

#include "error.h"
#include "files.h"
#include "markers.h"
#include "text.h"

#include <algorithm>
#include <charconv>

namespace lodestar {

namespace {

// A file of a few lines; anything larger is not ours to read.
constexpr size_t kPlacesReadLimit = size_t{64} << 10;

Lines placeLines(const std::filesystem::path& home) {
    try {
        return readLinesFile(home / kWindowPlacesFile, kPlacesReadLimit);
    } catch (const Error&) {
        return {};
    }
}

// The end check refuses "12px"; the accepted range is from `low` to kWindowPlaceLimit.
std::optional<int> number(std::string_view text, int low) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > kWindowPlaceLimit)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<WindowPlace> readWindowPlace(const std::filesystem::path& home, std::string_view name) {
    const std::string value = keyValue(placeLines(home), name);
    std::optional<int> parts[4];
    std::string_view rest = value;
    for (int i = 0; i < 4; ++i) {
        // The first three fields end at a comma and the fourth takes the rest: "10,-20,800,600"
        // reads as x 10, y -20, width 800, height 600, while "10,20,800" lacks a comma and
        // "1,2,3,4,5" leaves "4,5" as no number.
        const size_t comma = i < 3 ? rest.find(',') : rest.size();
        if (comma == std::string_view::npos) return std::nullopt;
        parts[i] = number(rest.substr(0, comma), i < 2 ? -kWindowPlaceLimit : 1);
        if (!parts[i]) return std::nullopt;
        // After the fourth field comma equals the view's size, and the min keeps the removal
        // within it.
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    return WindowPlace{*parts[0], *parts[1], *parts[2], *parts[3]};
}

void writeWindowPlace(const std::filesystem::path& home, std::string_view name, const WindowPlace& place) {
    Lines lines = placeLines(home);
    const std::string line = std::string(name) + "=" + std::to_string(place.x) + "," + std::to_string(place.y) +
                             "," + std::to_string(place.width) + "," + std::to_string(place.height);
    // The line readWindowPlace finds is the one replaced.
    const auto found = std::find_if(lines.begin(), lines.end(), [name](const std::string& kept) {
        const size_t equals = kept.find('=');
        // Keys match ignoring case up to the first '='; a line without one never matches.
        return equals != std::string::npos && equalsIgnoreCase(std::string_view(kept).substr(0, equals), name);
    });
    if (found != lines.end())
        *found = line;
    else
        lines.push_back(line);
    writeLinesFile(home / kWindowPlacesFile, lines);
}

} // namespace lodestar
