#pragma once
// An engine's session lines ($PASSED$, $FAILED$, $FRESH$, $LOGIN$, $CHARSET$, $BODY$) as the Engine Builder
// keeps them: read by block position when an engine is loaded, and changed one marker at a time by
// whoever shows that marker, so the lines of the others stay exactly as they were.
#include "core/lines.h"

#include <string>
#include <string_view>

namespace lodestar {

// What follows a session marker: nothing, one value line, or lines up to "$END$".
enum class SessionFollows { Nothing, Value, Section };

struct SessionMarker {
    std::string_view marker;
    SessionFollows follows;
};

// The session marker `line` is (letter case aside), or nullptr.
const SessionMarker* sessionMarkerOf(std::string_view line);

// $FRESH$ there or not.
void setSessionFlag(Lines& session, std::string_view marker, bool on);
// $CHARSET$ and its value; an empty value removes the marker.
void setSessionValue(Lines& session, std::string_view marker, const std::string& value);
// $PASSED$, $FAILED$ or $LOGIN$ with its lines and "$END$"; no lines remove the section.
void setSessionSection(Lines& session, std::string_view marker, const Lines& entries);

} // namespace lodestar
