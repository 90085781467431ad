/*
 * Splits a form-encoded data line into name and value pairs, writes them back, and decodes the
 * encoding. splitPairs and joinPairs keep every text encoded so an unchanged line comes back as it
 * was, while formDecode gives the plain text for comparing names with a page's fields.
 */
#include "formpairs.h"

namespace lodestar {

namespace {

// Returns -1 for a character that is not a hex digit, which formDecode tests before it uses the
// value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::vector<FormPair> splitPairs(std::string_view line) {
    std::vector<FormPair> pairs;
    // Using <= lets the text after the last "&" be read: "a=1&b" gives a=1 and a bare b, after
    // which from passes the end.
    for (size_t from = 0; from <= line.size();) {
        size_t end = line.find('&', from);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view text = line.substr(from, end - from);
        if (!text.empty()) {
            const size_t equals = text.find('=');
            if (equals == std::string_view::npos)
                pairs.push_back({std::string(text), {}, true});
            else
                pairs.push_back({std::string(text.substr(0, equals)), std::string(text.substr(equals + 1))});
        }
        from = end + 1;
    }
    return pairs;
}

std::string joinPairs(const std::vector<FormPair>& pairs) {
    std::string line;
    for (const auto& pair : pairs) {
        if (!line.empty()) line += '&';
        line += pair.name;
        // A bare pair that is still empty is written without "=", so "b" stays "b"; once it is
        // given a value it becomes "b=x".
        if (pair.bare && pair.value.empty()) continue;
        line += '=';
        line += pair.value;
    }
    return line;
}

std::string formDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace lodestar
