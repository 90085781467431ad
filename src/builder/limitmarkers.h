#pragma once
#include "valuechoices.h"

#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// The four plain placeholders of the value choices that the limits window turns into limit markers.
const std::vector<std::string>& limitPlaceholders();
bool isLimitPlaceholder(std::string_view value);

// "$DESCCW$" with 200 and 25 gives "$DESCCW-200-25$"; the texts are put in as typed.
std::string limitMarker(std::string_view placeholder, std::string_view characters, std::string_view words);

// Turns a cell that is exactly one of the four placeholders into its limit marker; false (cell
// unchanged) otherwise.
bool applyLimit(std::string& cell, std::string_view characters, std::string_view words);

} // namespace lodestar
