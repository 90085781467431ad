#pragma once
#include "core/lines.h"

#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// The non-empty keywords in order, joined by ", ".
std::string keywordList(const std::vector<std::string>& keywords);

// The two tags for a web page's head: keywords, then the description exactly as given (quotes and
// line breaks included, so a description with line breaks spreads the second tag over lines).
Lines metaTags(const std::vector<std::string>& keywords, std::string_view description);

// Characters (not bytes) of the keywords together, separators not counted.
long keywordCharacterCount(const std::vector<std::string>& keywords);
// Characters of the description, each line break counted as two (CR LF), whatever its kind.
long descriptionCharacterCount(std::string_view description);

} // namespace lodestar
