#pragma once
#include <string>
#include <string_view>

namespace lodestar {

// Names, markers and keys are compared ignoring ASCII letter case only: bytes above 127 are
// compared as they are, so UTF-8 text is never mangled.
char toLowerAscii(char c);
std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// Whole decimal number (optional leading '-'), nothing else; false when it does not parse or fit.
bool parseInt(std::string_view text, int& value);

} // namespace lodestar
