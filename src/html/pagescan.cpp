#include "pagescan.h"

#include "core/error.h"
#include "core/text.h"
#include "pageforms.h"

#include <algorithm>
#include <cctype>

namespace lodestar {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isHtmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isHtmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The charset= of a Content-Type ("text/html; charset=ISO-8859-1"), its value quoted or not.
std::string_view contentCharset(std::string_view content) {
    constexpr std::string_view kKey = "charset";
    for (size_t at = findIgnoringCase(content, kKey); at != std::string_view::npos;
         at = findIgnoringCase(content, kKey, at + 1)) {
        std::string_view rest = trimmed(content.substr(at + kKey.size()));
        if (rest.empty() || rest.front() != '=') continue;
        rest = trimmed(rest.substr(1));
        if (!rest.empty() && (rest.front() == '"' || rest.front() == '\'')) {
            const char quote = rest.front();
            rest.remove_prefix(1);
            return rest.substr(0, rest.find(quote));
        }
        const auto end = std::find_if(rest.begin(), rest.end(), [](char c) { return c == ';' || isHtmlSpace(c); });
        return rest.substr(0, static_cast<size_t>(end - rest.begin()));
    }
    return {};
}

// A character set's name as a page or a server writes it, lower case; empty for a text that is no such
// name (names are letters, digits and a few signs, "iso-8859-1", "Shift_JIS"), so nothing read from a
// page can carry a line break or a space into an engine's $CHARSET$ line.
std::string charsetName(std::string_view text) {
    constexpr size_t kLongest = 64; // longer than any registered name
    text = trimmed(text);
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == ':' || c == '+' || c == '(' ||
               c == ')';
    });
    return plain && text.size() <= kLongest ? toLowerAscii(text) : std::string();
}

} // namespace

void checkPageSize(std::string_view page) {
    if (page.size() > kPageLimit)
        throw Error("The page is " + std::to_string(page.size()) + " bytes long, more than the " +
                    std::to_string(kPageLimit) + " bytes a page may have.");
}

const std::string* attributeValue(const std::vector<TagAttribute>& attributes, std::string_view name) {
    for (const auto& attribute : attributes)
        if (attribute.name == name) return &attribute.value;
    return nullptr;
}

size_t findIgnoringCase(std::string_view text, std::string_view word, size_t from) {
    if (from > text.size()) return std::string_view::npos;
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), word.begin(),
                                   word.end(), [](char a, char b) { return toLowerAscii(a) == b; });
    return found == text.end() ? std::string_view::npos : static_cast<size_t>(found - text.begin());
}

void noteCharset(std::string& charset, const std::string& tag, const std::vector<TagAttribute>& attributes) {
    if (!charset.empty() || tag != "meta") return;
    if (const std::string* named = attributeValue(attributes, "charset")) {
        charset = charsetName(*named);
        return;
    }
    const std::string* equiv = attributeValue(attributes, "http-equiv");
    const std::string* content = attributeValue(attributes, "content");
    if (equiv && content && equalsIgnoreCase(trimmed(*equiv), "content-type"))
        charset = contentTypeCharset(*content);
}

std::string contentTypeCharset(std::string_view contentType) {
    return charsetName(contentCharset(contentType));
}

bool referencesAsUtf8(std::string_view charset) {
    return charset.empty() || charset == "utf-8" || charset == "utf8";
}

} // namespace lodestar
