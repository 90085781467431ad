/*
 * Checks that Charset turns UTF-8 text into a named character set the way a browser encodes a
 * submitted form. A character the set lacks becomes a decimal numeric reference, a byte that
 * starts no UTF-8 character is read as Latin-1, and a UTF-8 or empty set name leaves the text as
 * it is. Long text must come out whole, and an unknown set name must throw Error with a fixed
 * message.
 */
#include "core/charset.h"
#include "core/error.h"

#include <gtest/gtest.h>

using namespace lodestar;

TEST(Charset, ConvertsUtf8AsABrowserSendsAForm) {
    // References hold decimal code points, so U+20AC is written &#8364; and U+1F600 is written
    // &#128512;; name only labels a failing expectation.
    const struct {
        const char* name;
        const char* set;
        std::string text;
        std::string expected;
    } cases[] = {
        {"Latin-1 letter", "ISO-8859-1", "Caf\u00e9", "Caf\xE9"},
        {"set name in any case", "iso-8859-1", "Caf\u00e9", "Caf\xE9"},
        {"euro sign the set lacks", "ISO-8859-1", "5 \u20ac", "5 &#8364;"},
        {"euro sign in windows-1252", "windows-1252", "5 \u20ac", "5 \x80"},
        {"Japanese in Shift_JIS", "Shift_JIS", "\u65e5\u672c", "\x93\xFA\x96\x7B"},
        {"Japanese the set lacks", "ISO-8859-1", "\u65e5\u672c", "&#26085;&#26412;"},
        {"character beyond 16 bits", "ISO-8859-1", "a\U0001F600b", "a&#128512;b"},
        // Old files hold Latin-1: a byte that starts no UTF-8 character is that Latin-1 character.
        {"Latin-1 byte among UTF-8", "ISO-8859-1", "Caf\xE9 \u00e9", "Caf\xE9 \xE9"},
        {"Latin-1 byte the set lacks", "Shift_JIS", "Caf\xE9", "Caf&#233;"},
        {"stray continuation byte is U+0080", "windows-1252", "a\x80", "a&#128;"},
        {"sequence cut short at the end", "ISO-8859-1", "ab\xE2\x82", "ab\xE2\x82"},
        {"surrogate bytes are three Latin-1 bytes", "ISO-8859-1", "\xED\xA0\x80", "\xED\xA0\x80"},
        {"overlong slash is two Latin-1 bytes", "ISO-8859-1", "\xC0\xAF", "\xC0\xAF"},
        // A stateful set: the reference is written in its ASCII state, and the text ends in that state.
        {"reference inside a shifted run", "ISO-2022-JP", "\u65e5\u20ac\u672c",
         "\x1B$BF|\x1B(B&#8364;\x1B$BK\\\x1B(B"},
        {"empty text", "ISO-8859-1", "", ""},
        // UTF-8 is the text as it stands, bytes that are not UTF-8 included.
        {"utf-8", "utf-8", "Caf\u00e9 \xE9 \u20ac", "Caf\u00e9 \xE9 \u20ac"},
        {"UTF8", "UTF8", "\xE9", "\xE9"},
        {"no set named", "", "\u20ac\xE9", "\u20ac\xE9"},
    };
    for (const auto& c : cases) {
        Charset charset(c.set);
        EXPECT_EQ(charset.fromUtf8(c.text), c.expected) << c.name;
        // A second call on the same object must give the same bytes, so no shift state may carry
        // over from the first call.
        EXPECT_EQ(charset.fromUtf8(c.text), c.expected) << c.name << ", converted again";
        // True only for the empty name and the two UTF-8 spellings, the cases whose name starts
        // with u or U.
        EXPECT_EQ(charset.passesUnchanged(), std::string_view(c.set).empty() || c.set[0] == 'u' || c.set[0] == 'U')
            << c.name;
    }
}

TEST(Charset, LongTextIsConvertedWhole) {
    std::string text, expected;
    // Each pair is 5 UTF-8 bytes in and 8 bytes out, so 1500 bytes in must become 2400 out.
    for (int i = 0; i < 300; ++i) {
        text += "\u00e9\u20ac";
        expected += "\xE9&#8364;";
    }
    EXPECT_EQ(Charset("ISO-8859-1").fromUtf8(text), expected);
}

TEST(Charset, AnUnknownSetIsAnError) {
    using namespace std::string_literals;
    // The last name is a known name, a NUL and an x: 12 bytes that must be refused rather than
    // read only up to the NUL.
    for (const std::string& name : {"NO-SUCH-SET"s, "ISO-8859-99"s, "ISO-8859-1\0x"s}) {
        try {
            Charset charset(name);
            ADD_FAILURE() << name << " was opened";
        } catch (const Error& error) {
            // The message quotes the name exactly as it was passed in.
            EXPECT_STREQ(error.what(), ("the character set \"" + name + "\" is unknown").c_str());
        }
    }
}
