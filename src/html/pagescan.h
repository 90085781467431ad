#pragma once
// What readForms, hasPasswordField and pageText share: the page's limit, the character set it names,
// and one scan that decodes character references in that set.
#include "tagscanner.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// Throws Error for a page larger than kPageLimit.
void checkPageSize(std::string_view page);

// Where `word` (ASCII letters in lower case) first stands in `text` from `from` on, any letter case;
// npos when nowhere.
size_t findIgnoringCase(std::string_view text, std::string_view word, size_t from = 0);

// The value of the attribute `name` (in lower case, as the scanner reports names), or null when the tag
// has none.
const std::string* attributeValue(const std::vector<TagAttribute>& attributes, std::string_view name);

// Notes in `charset` the character set a meta tag names (its charset attribute, or the charset= in the
// content of an http-equiv Content-Type), lower case, unless one was noted before: the first one counts.
void noteCharset(std::string& charset, const std::string& tag, const std::vector<TagAttribute>& attributes);

// Whether a page that names `charset` gets its character references as UTF-8: it names UTF-8 or none.
bool referencesAsUtf8(std::string_view charset);

// Scans the page with a Reader, a TagListener that keeps the character set the page names in
// `charset()` (see noteCharset). How a character reference lands in the page's bytes: a page whose
// bytes are UTF-8 is read as UTF-8, so its own bytes come back unchanged and every reference becomes
// UTF-8; if it then names another character set it is read again as Latin-1, where a reference below
// 256 becomes the one byte it names. A page whose bytes are not UTF-8 is read as Latin-1 at once,
// whatever it names: there the parser hands out a reference and a byte of the page alike, so both come
// back as bytes of the page.
template <typename Reader> Reader scanPage(std::string_view page, ScanOptions options = {}) {
    checkPageSize(page);
    {
        Reader reader;
        options.bytes = ScanBytes::Utf8;
        if (scanTags(page, reader, options) == ScanBytes::Latin1 || referencesAsUtf8(reader.charset()))
            return reader;
    }
    Reader reader;
    options.bytes = ScanBytes::Latin1;
    scanTags(page, reader, options);
    return reader;
}

} // namespace lodestar
