// The text of a page as a person reads it: what an engine's answer says.
#include "html/pageforms.h"

#include <gtest/gtest.h>

using namespace lodestar;

// pageText keeps the title and drops scripts and styles. It collapses and trims white space, joins
// inline tags without a blank but parts words at br, p and table cells, and decodes references
// into the page's character set.
TEST(PageText, TextAsShown) {
    struct Case {
        const char* name;
        std::string page;
        std::string text;
    };
    const Case cases[] = {
        {"scripts and styles are no text",
         "<html><head><title>Added</title><style>p { color: red }</style><script>var s = '<b>no</b>';</script>"
         "</head><body><p>Thank you</p><script type=text/javascript>done()</script></body></html>",
         "Added Thank you"},
        {"white space collapsed and trimmed", "\n  <p>  one \t\r\n two </p>\n\n<p>three</p>  ", "one two three"},
        {"inline tags run on, others part words",
         "<p>Pass<b>ed</b>, <a href=x>see</a>here<br>next</p><td>a</td><td>b", "Passed, seehere next a b"},
        {"references decoded", "<p>Caf&eacute; &amp; &lt;co&gt; &#233;&#x20AC;</p>",
         "Caf\xc3\xa9 & <co> \xc3\xa9\xe2\x82\xac"},
        {"a Latin-1 page keeps its bytes and gets Latin-1 references",
         "<meta charset=iso-8859-1><p>\xe9t\xe9 &eacute;</p>", "\xe9t\xe9 \xe9"},
        {"a UTF-8 page keeps its bytes and gets UTF-8 references",
         "<meta charset=utf-8><p>\xc3\xa9t\xc3\xa9 &eacute;</p>", "\xc3\xa9t\xc3\xa9 \xc3\xa9"},
        {"an unclosed script hides the rest", "<p>shown</p><script>hidden <p>too", "shown"},
        {"nothing but tags", "<html><body><br><hr></body></html>", ""},
        {"empty page", "", ""},
    };
    // An unclosed script hides everything after it. An empty page, or a page of tags only, gives
    // an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(pageText(c.page), c.text) << c.name;
}
