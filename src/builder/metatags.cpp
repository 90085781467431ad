#include "metatags.h"

namespace lodestar {

namespace {

long characterCount(std::string_view text) {
    long count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

std::string keywordList(const std::vector<std::string>& keywords) {
    std::string list;
    for (const auto& keyword : keywords) {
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
        count += characterCount(keyword);
    return count;
}

long descriptionCharacterCount(std::string_view text) {
    long count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            count += 2;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++count;
        }
    }
    return count;
}

} // namespace lodestar
