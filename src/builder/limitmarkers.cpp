/*
 * Holds the four plain placeholders in one static list and matches a cell against it exactly. A
 * matching cell is rewritten into its limit marker by splicing the typed character and word limits
 * in before the closing "$".
 */
#include "limitmarkers.h"

#include <algorithm>

namespace lodestar {

const std::vector<std::string>& limitPlaceholders() {
    static const std::vector<std::string> placeholders{"$DESCCW$", "$KEYUCW$", "$KEYF1CW$", "$KEYF2CW$"};
    return placeholders;
}

bool isLimitPlaceholder(std::string_view value) {
    const auto& all = limitPlaceholders();
    return std::find(all.begin(), all.end(), value) != all.end();
}

std::string limitMarker(std::string_view placeholder, std::string_view characters, std::string_view words) {
    // Assumes the placeholder ends in "$". "$KEYUCW$" with "80" and "" gives "$KEYUCW-80-$", since
    // the texts go in as given.
    std::string marker(placeholder.substr(0, placeholder.size() - 1)); // without the closing "$"
    marker.append("-").append(characters).append("-").append(words).append("$");
    return marker;
}

bool applyLimit(std::string& cell, std::string_view characters, std::string_view words) {
    // The match is exact and case-sensitive, so "$descCW$" or a marker that already carries
    // limits, such as "$DESCCW-200-25$", is left alone and reports false.
    if (!isLimitPlaceholder(cell)) return false;
    cell = limitMarker(cell, characters, words);
    return true;
}

} // namespace lodestar
