// The tag scanner: tags, attributes and text as libxml2's HTML parser reads them, in the page's own bytes
// whichever way it reads them.
#include "core/lines.h"
#include "html/attributecap.h"
#include "html/tagscanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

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

namespace {

// The scan of a page cut to `cap` attributes a tag must be the scan of the page itself with each start
// tag's attributes shortened (a repeated name counts where it is written, so fewer may remain).
void expectCutOnlyAttributes(std::string_view page, size_t cap) {
    const auto cut = capTagAttributes(page, cap);
    const Lines whole = scanned(page);
    const Lines shortened = scanned(cut ? std::string_view(*cut) : page);
    ASSERT_EQ(shortened.size(), whole.size()) << page;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i].starts_with("<") && !whole[i].starts_with("</")) {
            // "<name a=1 b=2>": the shortened tag is the whole one up to an attribute's end, at most cap of them.
            const std::string head = shortened[i].substr(0, shortened[i].size() - 1);
            EXPECT_TRUE(whole[i].starts_with(head) &&
                        (whole[i].size() == head.size() + 1 || whole[i][head.size()] == ' '))
                << whole[i] << " | " << shortened[i];
            EXPECT_LE(static_cast<size_t>(std::count(head.begin(), head.end(), '=')), cap) << shortened[i];
        } else {
            EXPECT_EQ(shortened[i], whole[i]);
        }
    }
}

} // namespace

TEST(TagScanner, ReadsAtMostAHundredAttributesOfATag) {
    std::string page = "<form><select name=cat";
    for (int i = 0; i < 150; ++i)
        page += " a" + std::to_string(i) + "=\"v>" + std::to_string(i) + "\"";
    page += " after=x/><option value=1>Arts</option></select></form>";
    const Lines calls = scanned(page);
    ASSERT_GE(calls.size(), 4u);
    std::string expected = "<select name=cat";
    for (int i = 0; i < 99; ++i)
        expected += " a" + std::to_string(i) + "=v>" + std::to_string(i);
    EXPECT_EQ(calls[3], expected + ">");
    // What follows the tag is read as before.
    EXPECT_EQ(Lines(calls.begin() + 4, calls.begin() + 7), (Lines{"<option value=1>", "Arts", "</option>"}));
    EXPECT_EQ(capTagAttributes("<p a=1 b=2>x</p>", 2), std::nullopt); // nothing to cut
}

TEST(TagScanner, AttributesAreCutWhereTheParserFindsTagsAndValues) {
    const std::string pages[] = {
        // Values quoted with either quote hold ">", "/>", blanks and the other quote.
        "<p a='x>y' b=\"1 2 /> 3\" c='\"' d e=f g>text</p>",
        // Unquoted values end at a blank or ">" only; "/>" inside one is part of it.
        "<p a=1/> b=2 c=3 d=4>text</p>",
        // A comment, a doctype, a processing instruction and an end tag hold no attributes to count.
        "<!DOCTYPE html><!-- a > b <p a b c d e> --><?pi a b c d?><p a b c d>x</p a b c d e><i a b c d>y</i>",
        "<!-- > <p a='--> <b a b c d e>x</b><p a='1'>y</p>",
        // Script and style hold text, whatever looks like a tag in it, up to their end tag.
        "<script a b c d>if (x <y a b c d) {}</SCRIPT><style>p <b a b c d>{}</style><b a b c d>z</b>",
        // "<?" without a name is no processing instruction: the tag after it is read (found by fuzzing).
        "<?<script>x <b a b c d e>y</script><i a b c d e>z</i>",
        // An end tag of a longer name closes nothing: the text goes on (found by fuzzing).
        "<style>a</styles b><b a b c d e>still style</b></style><i a b c d e>x</i>",
        // Words that are no attribute to the parser ("=x", "1a", "-b") count for none.
        "<p =x 1a -b a b c d e>x</p>",
        // Names longer than the parser reads: the rest is read as the next attribute.
        "<p " + std::string(150, 'n') + " b c d>x</p>",
        // A tag left open at the page's end, and one cut by a NUL byte.
        "<p>x</p><b a b c d e",
        std::string("<p a b c d e\0f g h>x</p>", 24),
        // An end tag without a name is text; the tag after it is read.
        "</ a b c d><i a b c d e>x</i>",
        // The cut leaves an unquoted value as it was before a "/>" (found by fuzzing).
        "<input a=1 b=2 c=3 d />x<input a=1 b=2 c=3 d e</f/>y",
        // Attributes without blanks between them.
        "<p a=\"1\"b=\"2\"c='3'd=4 e=5>x</p>",
    };
    for (const auto& page : pages)
        expectCutOnlyAttributes(page, 3);
}

TEST(TagScanner, APageOfOneTagWithAMillionAttributesIsReadInTimeThatGrowsWithItsSize) {
    // 5 MB in one tag: libxml2 alone compares each attribute with all before it, about ten minutes.
    std::string page = "<form><select name=cat";
    for (int i = 0; page.size() < (size_t{5} << 20) - 100; ++i)
        page += " a" + std::to_string(i);
    page += "><option value=1>Arts</option></select></form>";
    const auto started = std::chrono::steady_clock::now();
    const Lines calls = scanned(page);
    // A bound far above the second it takes on a loaded machine, far below the minutes it took.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(std::count(calls[3].begin(), calls[3].end(), ' '), static_cast<long>(kAttributesPerTag));
    EXPECT_EQ(calls[4], "<option value=1>");
}
