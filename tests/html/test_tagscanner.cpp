// The tag scanner: tags, attributes and text as libxml2's HTML parser reads them, in the page's own bytes
// whichever way it reads them.
#include "core/lines.h"
#include "html/tagscanner.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

// What the scanner reports, one line per call: "<tag a=1 b=>", "</tag>", "text".
class Recorder : public TagListener {
public:
    Lines calls;
    void startTag(const std::string& name, const std::vector<TagAttribute>& attributes) override {
        std::string line = "<" + name;
        for (const auto& a : attributes)
            line += " " + a.name + "=" + a.value;
        calls.push_back(line + ">");
    }
    void endTag(const std::string& name) override { calls.push_back("</" + name + ">"); }
    void content(const std::string& text) override { calls.push_back(text); }
};

Lines scanned(std::string_view html, ScanOptions options = {}) {
    Recorder recorder;
    scanTags(html, recorder, options);
    return recorder.calls;
}

} // namespace

TEST(TagScanner, ReportsTagsAttributesInOrderAndCollapsedText) {
    EXPECT_EQ(scanned("<body><P Class=\"x\" id=y checked>  two\t\n  words </p></body>"),
              (Lines{"<html>", "<body>", "<p class=x id=y checked=>", "two words", "</p>", "</body>", "</html>"}));
    // Bytes that are not UTF-8 come back as they were, whatever the page says its encoding is.
    EXPECT_EQ(scanned("<html><head><meta charset=\"utf-8\"></head><body><b title=\"caf\xe9\">\xe9t\xe9</b>"
                      "<i>\xc3\xa9</i></body></html>"),
              (Lines{"<html>", "<head>", "<meta charset=utf-8>", "</meta>", "</head>", "<body>",
                     "<b title=caf\xe9>", "\xe9t\xe9", "</b>", "<i>", "\xc3\xa9", "</i>", "</body>", "</html>"}));
}

// Both readings give the page's bytes back; they differ in what a character reference becomes.
TEST(TagScanner, ReadsUtf8WhenAskedAndTheBytesAreUtf8) {
    struct Case {
        const char* page;
        ScanBytes asked;
        ScanBytes read;
        const char* text;
    };
    const Case cases[] = {
        {"<p>\xc3\xa9 &eacute; &euro;</p>", ScanBytes::Latin1, ScanBytes::Latin1, "\xc3\xa9 \xe9 \xe2\x82\xac"},
        {"<p>\xc3\xa9 &eacute; &euro;</p>", ScanBytes::Utf8, ScanBytes::Utf8, "\xc3\xa9 \xc3\xa9 \xe2\x82\xac"},
        {"<p>&eacute;</p>", ScanBytes::Utf8, ScanBytes::Utf8, "\xc3\xa9"},
        // A stray byte, a cut sequence, an overlong form, a surrogate: not UTF-8, read as Latin-1.
        {"<p>\xe9 &eacute;</p>", ScanBytes::Utf8, ScanBytes::Latin1, "\xe9 \xe9"},
        {"<p>&eacute; \xc3</p>", ScanBytes::Utf8, ScanBytes::Latin1, "\xe9 \xc3"},
        {"<p>&eacute; \xc0\xaf</p>", ScanBytes::Utf8, ScanBytes::Latin1, "\xe9 \xc0\xaf"},
        {"<p>&eacute; \xed\xa0\x80</p>", ScanBytes::Utf8, ScanBytes::Latin1, "\xe9 \xed\xa0\x80"},
    };
    for (const auto& c : cases) {
        Recorder recorder;
        EXPECT_EQ(scanTags(c.page, recorder, {.bytes = c.asked}), c.read) << c.page;
        EXPECT_EQ(recorder.calls, (Lines{"<html>", "<body>", "<p>", c.text, "</p>", "</body>", "</html>"}))
            << c.page;
    }
}

TEST(TagScanner, SpaceAtEdgesKeepsWhereWordsMeetTags) {
    EXPECT_EQ(scanned("<p> a <b>b</b>c\n<i> </i></p>", {.spaceAtEdges = true}),
              (Lines{"<html>", "<body>", "<p>", " a ", "<b>", "b", "</b>", "c ", "<i>", " ", "</i>", "</p>",
                     "</body>", "</html>"}));
    EXPECT_EQ(scanned("<p> a <b>b</b>c\n<i> </i></p>"), (Lines{"<html>", "<body>", "<p>", "a", "<b>", "b", "</b>",
                                                               "c", "<i>", "</i>", "</p>", "</body>", "</html>"}));
}
