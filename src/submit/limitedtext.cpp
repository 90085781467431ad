/*
 * Fills the description and keyword placeholders of a data line, each of which carries a character
 * limit and a word limit. The source text is cut to the characters first, then to the words, and
 * the result is encoded before it replaces the placeholder. Each keyword kind joins the keywords
 * with its own joiner; the description is its lines, each followed by CR LF.
 */
#include "limitedtext.h"

#include "core/text.h"
#include "requestbuilder.h"

#include <array>

namespace lodestar {

namespace {

struct Kind {
    std::string_view prefix;
    std::string_view joiner; // between keywords; empty for the description
};

constexpr std::array<Kind, 4> kKinds{
    {{"$DESCCW-", ""}, {"$KEYUCW-", " "}, {"$KEYF1CW-", ", "}, {"$KEYF2CW-", ","}}};

std::string sourceText(const Kind& kind, const Profile& p) {
    if (kind.joiner.empty()) return descriptionText(p.description);
    std::string text = p[Profile::keyword(0)];
    for (int i = 1; i < kKeywordCount; ++i)
        text.append(kind.joiner).append(p[Profile::keyword(i)]);
    return text;
}

bool endsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Takes at most wordLimit pieces, each ending at its separator (a space, or for $KEYF2CW- also a
// comma), then drops the trailing separator. For example, "a b c" with a limit of 2 takes "a " and
// "b " and gives "a b". Only the description gets its remaining text appended after fewer pieces
// than the limit.
std::string limitedText(const Kind& kind, std::string text, int wordLimit) {
    const bool commaToo = kind.prefix == "$KEYF2CW-";
    std::string result;
    int pieces = 0;
    for (;;) {
        const size_t separator = commaToo ? text.find_first_of(", ") : text.find(' ');
        if (separator == std::string::npos || pieces >= wordLimit) break;
        result.append(text, 0, separator + 1);
        text.erase(0, separator + 1);
        ++pieces;
    }
    if (kind.prefix == "$KEYF1CW-") {
        if (endsWith(result, ", ")) result.resize(result.size() - 2);
    } else {
        if (endsWith(result, " ")) result.pop_back();
        if (commaToo && endsWith(result, ",")) result.pop_back();
    }
    if (kind.prefix == "$DESCCW-" && pieces < wordLimit) result.append(" ").append(text);
    return result;
}

} // namespace

std::string descriptionText(const Lines& description) {
    std::string text;
    for (const auto& line : description)
        text.append(line).append("\r\n");
    return text;
}

std::string cutText(std::string_view text, long limit) {
    return std::string(firstCharacters(text, limit < 0 ? 0 : static_cast<size_t>(limit)));
}

std::string fillLimitedTexts(std::string& data, const Profile& profile, const ValueEncoder& encode) {
    for (const auto& kind : kKinds) {
        // Each search starts again at the front of the line. It still ends, since every
        // replacement is encoded text that holds no "$" and so no prefix.
        for (size_t at = data.find(kind.prefix); at != std::string::npos; at = data.find(kind.prefix)) {
            const size_t charsStart = at + kind.prefix.size();
            const size_t dash = data.find('-', charsStart);
            // With no dash, dollar stays npos, so the one test below catches both a missing dash
            // and a missing "$".
            const size_t dollar = dash == std::string::npos ? dash : data.find('$', dash + 1);
            int charLimit = 0, wordLimit = 0;
            if (dollar == std::string::npos ||
                !parseInt(std::string_view(data).substr(charsStart, dash - charsStart), charLimit) ||
                !parseInt(std::string_view(data).substr(dash + 1, dollar - dash - 1), wordLimit))
                return "its placeholder " + data.substr(at, dollar == std::string::npos ? 24 : dollar - at + 1) +
                       " does not give two limits";
            // The text is cut to charLimit characters before limitedText cuts it to words.
            const std::string kept = cutText(sourceText(kind, profile), charLimit);
            data.replace(at, dollar + 1 - at, encode(limitedText(kind, kept, wordLimit)));
        }
    }
    return {};
}

} // namespace lodestar
