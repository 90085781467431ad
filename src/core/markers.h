#pragma once
#include "lines.h"

#include <span>
#include <string_view>

namespace lodestar {

// The exact line that closes every section; letter case matters here and nowhere else.
inline constexpr std::string_view kSectionEnd = "$END$";

// The line in an engine's block (before its method line) that marks an IndexNow endpoint. Readers
// that do not know it pass over it as over any unknown line.
inline constexpr std::string_view kIndexNowMarker = "$INDEXNOW$";

// Index of the first line at or after `from` equal to `marker` ignoring letter case, or -1.
int findMarker(const Lines& lines, std::string_view marker, int from = 0);

// findMarker for several markers in one pass over the lines, for a reader that looks for many in
// every engine of a run: found[i] is the index of the first line equal to markers[i], or -1.
void findMarkers(const Lines& lines, std::span<const std::string_view> markers, std::span<int> found);

// Index of the first line after `markerIndex` that is exactly "$END$", or -1.
int findSectionEnd(const Lines& lines, int markerIndex);

// The value of `key`: the text after the first "=" of the first line whose part before that "="
// equals the key ignoring letter case; empty when no line has the key.
std::string keyValue(const Lines& lines, std::string_view key);

} // namespace lodestar
