#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// One attribute of a start tag as the page writes it; one without a value ("checked") has an empty one.
struct TagAttribute {
    std::string name;
    std::string value;
};

// White space as HTML has it: space, tab, line feed, carriage return, form feed.
bool isHtmlSpace(char c);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong forms, no surrogates, nothing
// beyond U+10FFFF.
bool isUtf8(std::string_view text);

// What the tag scanner reports, in document order.
class TagListener {
public:
    // Names come in lower case; attributes in the order the page writes them.
    virtual void startTag(const std::string& name, const std::vector<TagAttribute>& attributes) = 0;
    virtual void endTag(const std::string& name) = 0;
    // A run of text between tags with its white space collapsed to single spaces and trimmed; a run of
    // white space alone is not reported (but see ScanOptions::spaceAtEdges).
    virtual void content(const std::string& text) = 0;

protected:
    ~TagListener() = default;
};

// How the scanner reads the page's bytes. Either way names, values and text come back in the page's
// own bytes; the two differ only in what a character reference becomes.
enum class ScanBytes {
    // Each byte is one character (Latin-1), whatever the page's encoding: a reference to a character
    // below 256 becomes that one byte, a reference above stays UTF-8.
    Latin1,
    // The page is read as UTF-8 and every reference becomes UTF-8. A page whose bytes are not UTF-8 is
    // read as Latin1 all the same, since libxml2 would convert it from the first stray byte on.
    Utf8,
};

struct ScanOptions {
    ScanBytes bytes = ScanBytes::Latin1;
    // A run of text keeps one space where it starts or ends with white space, and a run of white space
    // alone is reported as one space, so a reader can tell "a<b>b</b>" from "a <b>b</b>".
    bool spaceAtEdges = false;
};

// The HTML tag scanner: libxml2's HTML parser in SAX mode, forgiving as browsers are (unclosed and
// stray tags, tags it does not know). Besides the page's own tags it reports those the parser implies
// (html, body, p for text outside any element, end tags of elements left open). At most
// kAttributesPerTag attributes of a tag are read (attributecap.h), so a page's time grows with its size
// only. Returns how it read the page.
ScanBytes scanTags(std::string_view html, TagListener& listener, ScanOptions options = {});

} // namespace lodestar
