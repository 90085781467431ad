#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// Every data file is 8-bit text handled as a list of lines without their breaks.
using Lines = std::vector<std::string>;

// CR LF, a lone CR and a lone LF each end a line; text after the last break is a line only if it
// is not empty; a NUL byte ends the text.
Lines splitLines(std::string_view text);

// CR LF after every line, the last one included.
std::string joinLines(const Lines& lines);

} // namespace lodestar
