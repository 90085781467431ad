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

// What the tag scanner reports, in document order.
class TagListener {
public:
    // Names come in lower case; attributes in the order the page writes them.
    virtual void startTag(const std::string& name, const std::vector<TagAttribute>& attributes) = 0;
    virtual void endTag(const std::string& name) = 0;
    // A run of text between tags with its white space collapsed to single spaces and trimmed; a run of
    // white space alone is not reported.
    virtual void content(const std::string& text) = 0;

protected:
    ~TagListener() = default;
};

// The HTML tag scanner: libxml2's HTML parser in SAX mode, forgiving as browsers are (unclosed and
// stray tags, tags it does not know). Each byte of the page is read as one character, so names, values
// and text come back byte for byte whatever the page's encoding; character references are decoded to
// UTF-8. Besides the page's own tags it reports those the parser implies (html, body, p for text
// outside any element, end tags of elements left open).
void scanTags(std::string_view html, TagListener& listener);

} // namespace lodestar
