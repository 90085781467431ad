#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lodestar {

// Names, markers and keys are compared ignoring ASCII letter case only: bytes above 127 are
// compared as they are, so UTF-8 text is never mangled.
char toLowerAscii(char c);
std::string toLowerAscii(std::string_view text);
std::string toUpperAscii(std::string_view text);
bool equalsIgnoreCase(std::string_view a, std::string_view b);

// FNV-1a over the bytes with ASCII letters folded, so names equal but for letter case hash alike.
uint64_t foldedHash(std::string_view text);

// Hash and equality ignoring letter case for unordered containers of names: looked up with any
// string or view, without making a lower-cased copy.
struct FoldedHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return static_cast<size_t>(foldedHash(text)); }
};
struct FoldedEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return equalsIgnoreCase(a, b); }
};

// Sorts names alphabetically ignoring ASCII letter case (the engine list's and site list's order).
void sortIgnoringCase(std::vector<std::string>& names);

// Replaces every occurrence of `placeholder` from left to right; an inserted value is not searched
// again, so a value holding the placeholder itself cannot loop.
void replaceAll(std::string& text, std::string_view placeholder, std::string_view value);
// Replaces only the first occurrence; false when there is none.
bool replaceFirst(std::string& text, std::string_view placeholder, std::string_view value);

// Counts and cuts of text a person typed are in characters (UTF-8 code points), never in bytes,
// and a cut never splits a character.
size_t characterCount(std::string_view utf8);
// The first `count` characters of `utf8` (all of it when shorter).
std::string_view firstCharacters(std::string_view utf8, size_t count);

// `text` without the characters of `chars` at its start and end; trimmedEnd only at its end.
std::string_view trimmed(std::string_view text, std::string_view chars);
std::string_view trimmedEnd(std::string_view text, std::string_view chars);
// The length of the well-formed UTF-8 character at `at` (1 for ASCII), or 0 when the bytes there are
// none: a stray or missing continuation byte, an overlong form, a surrogate, beyond U+10FFFF.
size_t utf8CharacterAt(std::string_view text, size_t at);
// Fills the placeholders of `text` in one pass from left to right: at each place the first listed
// placeholder that stands there is replaced, and inserted values are never searched again, so the
// result grows only by the values' lengths however the values and the text are made.
using PlaceholderValues = std::vector<std::pair<std::string_view, std::string>>;
std::string fillPlaceholders(std::string_view text, const PlaceholderValues& values);

// The character reference that stands for `c` in HTML and XML text and attribute values (&, <, >, the
// two quotes), or null for a character written as it is.
const char* markupEntity(char c);

// Whole decimal number (optional leading '-'), nothing else; false when it does not parse or fit.
bool parseInt(std::string_view text, int& value);

} // namespace lodestar
