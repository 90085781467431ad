#pragma once
#include "core/lines.h"

#include <string>
#include <string_view>

namespace lodestar {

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
