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

// What a whole block's rules and sections are searched in: its lines after line 0. The start line
// "$Name$" is no rule whatever the name: "$Adult$" must not read as "$ADULT$", nor "$IndexNow$" as
// "$INDEXNOW$". (A request record has the bare name on line 0, session lines no start line at all.)
Lines blockRules(const Lines& block);

// Whether "$" + name + "$" is a line that readers of an engine database or block take for a marker of
// their own, ignoring letter case: a block of that name would read as that marker to a reader that
// meets its start line ("Post", "Adult", "End", "CAT SITES", "IndexNow"...).
bool isMarkerName(std::string_view name);

} // namespace lodestar
