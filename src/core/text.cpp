/*
 * ASCII-only case folding, comparison, hashing and sorting, placeholder filling, integer parsing,
 * UTF-8 counting and cutting, trimming and markup escaping over byte strings. The lowering
 * helpers, foldedHash, equalsIgnoreCase and sortIgnoringCase all go through the one-byte
 * toLowerAscii, so bytes above 127 never change and the hash agrees with the equality. Counting
 * and cutting treat each byte not of the form 10xxxxxx as a character's start, and only
 * utf8CharacterAt checks that the bytes are well formed.
 */
#include "text.h"

#include <algorithm>
#include <charconv>

namespace lodestar {

// Only A to Z move, by their fixed distance to a to z.
char toLowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Each byte is lowered before FNV-1a's XOR-then-multiply step, so "Home" and "HOME" hash alike, as
// FoldedHash must for keys that FoldedEqual calls equal.
uint64_t foldedHash(std::string_view text) {
    uint64_t hash = 1469598103934665603ull;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(toLowerAscii(c));
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = toLowerAscii(c);
    return out;
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (toLowerAscii(a[i]) != toLowerAscii(b[i])) return false;
    return true;
}

void sortIgnoringCase(std::vector<std::string>& names) {
    const auto lower = [](char c) { return static_cast<unsigned char>(toLowerAscii(c)); };
    // Names equal but for case keep a fixed byte-wise order, so the display never depends on the input order.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        // Ties under folding fall back to byte order, so "Abc" sorts before "abc" ('A' is 65, 'a'
        // is 97), and the comparator stays the strict weak order std::sort needs.
        const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                       [&](char x, char y) { return lower(x) < lower(y); });
        if (less || !equalsIgnoreCase(a, b)) return less;
        return a < b;
    });
}

void replaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    // An empty placeholder would be found at every position.
    if (placeholder.empty()) return;
    // The search resumes after the inserted value: "{x}{x}" with the value "a{x}" gives
    // "a{x}a{x}".
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

bool replaceFirst(std::string& text, std::string_view placeholder, std::string_view value) {
    const size_t at = text.find(placeholder);
    if (at == std::string::npos) return false;
    text.replace(at, placeholder.size(), value);
    return true;
}

std::string fillPlaceholders(std::string_view text, const PlaceholderValues& values) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const auto placed = std::find_if(values.begin(), values.end(), [&](const auto& value) {
            // Keys are tried in list order and empty keys are skipped, since they would match
            // without advancing: with "%d" listed before "%dd", the text "%dd" becomes the first
            // value followed by "d".
            return !value.first.empty() && text.substr(at, value.first.size()) == value.first;
        });
        if (placed == values.end()) {
            out += text[at++];
            continue;
        }
        out += placed->second;
        at += placed->first.size();
    }
    return out;
}

bool parseInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars reports result_out_of_range for a number that does not fit an int, and the end
    // check refuses trailing text such as "12a".
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

namespace {

bool continuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// Counts the bytes that start a character: "é" as C3 A9 counts 1.
size_t characterCount(std::string_view utf8) {
    size_t count = 0;
    for (const char c : utf8)
        if (!continuationByte(c)) ++count;
    return count;
}

size_t utf8CharacterAt(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(at);
    size_t length = 1;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    // The caller must pass `at` inside the text. C0, C1, F5 to FF and lone continuation bytes
    // reach the final else; E0 and F0 raise the low bound against overlong forms, ED lowers the
    // high bound to exclude surrogates, F4 keeps to U+10FFFF. So ED A0 80 gives 0.
    if (c < 0x80) {
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;
        if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if (!continuationByte(text[at + k])) return 0;
    return length;
}

std::string_view firstCharacters(std::string_view utf8, size_t count) {
    size_t end = 0;
    // The loop stops on the byte that starts character number `count`, counting from 0, so the
    // last kept character keeps its continuation bytes: "aéb" with count 2 stops at byte 3 and
    // gives "aé".
    for (size_t seen = 0; end < utf8.size(); ++end) {
        if (!continuationByte(utf8[end]) && seen++ == count) break;
    }
    return utf8.substr(0, end);
}

std::string_view trimmed(std::string_view text, std::string_view chars) {
    const size_t first = text.find_first_not_of(chars);
    return first == std::string_view::npos ? std::string_view() : trimmedEnd(text.substr(first), chars);
}

std::string_view trimmedEnd(std::string_view text, std::string_view chars) {
    return text.substr(0, text.find_last_not_of(chars) + 1); // npos + 1 is 0: all of it trimmed
}

const char* markupEntity(char c) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '"':
        return "&quot;";
    case '\'':
        return "&#39;"; // both languages read it; HTML 4 has no &apos;
    default:
        return nullptr;
    }
}

} // namespace lodestar
