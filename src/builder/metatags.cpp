/*
 * Builds the keywords and description meta tags for a page head and counts the characters of each.
 * The keyword list drops empty entries, and the description count makes every line break the same
 * before counting.
 */
#include "metatags.h"

#include "core/text.h"

namespace lodestar {

std::string keywordList(const std::vector<std::string>& keywords) {
    std::string list;
    for (const auto& keyword : keywords) {
        // Skipping empties before the separator test keeps the list free of leading or doubled ",
        // ".
        if (keyword.empty()) continue;
        if (!list.empty()) list += ", ";
        list += keyword;
    }
    return list;
}

Lines metaTags(const std::vector<std::string>& keywords, std::string_view description) {
    return {"<meta name=\"keywords\" content=\"" + keywordList(keywords) + "\">",
            "<meta name=\"description\" content=\"" + std::string(description) + "\">"};
}

long keywordCharacterCount(const std::vector<std::string>& keywords) {
    long count = 0;
    for (const auto& keyword : keywords)
        count += static_cast<long>(characterCount(keyword));
    return count;
}

long descriptionCharacterCount(std::string_view text) {
    // A line break of any kind counts as the two characters CR LF.
    std::string counted;
    counted.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR followed by LF is one break, so "a\r\nb", "a\nb" and "a\rb" each count 4.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            counted += "\r\n";
        } else {
            counted += text[i];
        }
    }
    // The count is taken on the rebuilt text, so it counts characters rather than bytes.
    return static_cast<long>(characterCount(counted));
}

} // namespace lodestar
