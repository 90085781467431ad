#pragma once
#include "core/lines.h"

#include <string>
#include <string_view>

namespace lodestar {

// The markers of an engine's session and of how its answer is judged, each optional.
inline constexpr std::string_view kPassedMarker = "$PASSED$";   // texts, one of which a pass shows
inline constexpr std::string_view kFailedMarker = "$FAILED$";   // texts any of which a failure shows
inline constexpr std::string_view kFreshMarker = "$FRESH$";     // fetch the form before sending it
inline constexpr std::string_view kLoginMarker = "$LOGIN$";     // login page, login data line
inline constexpr std::string_view kCharsetMarker = "$CHARSET$"; // the form's character set
// Written by the request builder after the block's lines of an engine with $FRESH$ or $LOGIN$, never
// by a person: the names of the data line's pairs whose value is literal text, joined by "&", then
// the same for the login data line. A fetched form's hidden values replace only those.
inline constexpr std::string_view kLiteralPairsMarker = "$LITERAL$";

// Readers of one engine's block (line 0 "$Name$", 1 home page, 2 submit page, 3 action URL,
// 4 data line, then rules and sections found by marker search).
bool hasMarker(const Lines& block, std::string_view marker);
// The line right after the marker; empty when the marker or that line is missing.
std::string valueAfterMarker(const Lines& block, std::string_view marker);
// The lines after the marker up to, not including, the next exact "$END$" (or the block's end).
Lines sectionLines(const Lines& block, std::string_view marker);
// Block line `index`, or empty when the block is shorter.
std::string blockLine(const Lines& block, int index);

} // namespace lodestar
