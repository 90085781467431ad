/*
 * Checks three builder helpers. One is the fixed list of 53 value choices and the position of a
 * few of them. Another is applyLimit, which writes character and word limits into the placeholders
 * that take them. The last covers the keyword and description meta tags and their character
 * counts.
 */
#include "builder/limitmarkers.h"
#include "builder/metatags.h"

#include <gtest/gtest.h>

using namespace lodestar;

TEST(LimitMarkers, TheValueChoicesAreTheFiftyThreeInOrder) {
    const auto& choices = builderValueChoices();
    ASSERT_EQ(choices.size(), 53u);
    EXPECT_EQ(choices.front(), "$URLTITLE$");
    EXPECT_EQ(choices[4], "$FEED$"); // beside the other addresses
    EXPECT_EQ(choices[7], "$KEYUCW$");
    EXPECT_EQ(choices[22], "$DESCCW$");
    EXPECT_EQ(choices[37], "$COUNTRYF1$");
    EXPECT_EQ(choices.back(), "$FECODE$");
}

// The limits are written in as given, even when empty or containing spaces. Cells in small
// letters, other placeholders and cells that already carry a limit stay as they are.
TEST(LimitMarkers, OnlyTheFourPlaceholdersTakeALimit) {
    struct Case {
        const char* cell;
        const char* characters;
        const char* words;
        const char* after;
    };
    const Case cases[] = {
        {"$KEYF1CW$", "100", "10", "$KEYF1CW-100-10$"},
        {"$DESCCW$", "", "", "$DESCCW--$"},
        {"$DESCCW$", "200", "25", "$DESCCW-200-25$"},
        {"$KEYUCW$", "5", "1", "$KEYUCW-5-1$"},
        {"$KEYF2CW$", "a b", "x", "$KEYF2CW-a b-x$"},
        {"$URL$", "1", "2", "$URL$"},
        {"$descCW$", "1", "2", "$descCW$"},
        {"$KEYF1CW-100-10$", "1", "2", "$KEYF1CW-100-10$"},
    };
    for (const auto& c : cases) {
        std::string cell = c.cell;
        // applyLimit returns true exactly when the cell changed.
        EXPECT_EQ(applyLimit(cell, c.characters, c.words), std::string(c.after) != c.cell) << c.cell;
        EXPECT_EQ(cell, c.after);
    }
}

// Of the 12 keyword slots only the filled ones are joined with ", ". The count covers the
// keywords' own characters: "seo" plus "tools" is 8, not the 10 of the joined text. Quotes and
// line breaks go into the description tag unescaped.
TEST(MetaTags, TagsAndCounts) {
    std::vector<std::string> keys(12);
    keys[0] = "seo";
    keys[2] = "tools";
    EXPECT_EQ(keywordList(keys), "seo, tools");
    EXPECT_EQ(keywordCharacterCount(keys), 8);
    EXPECT_EQ(metaTags(keys, "Say \"hi\"\n"), (Lines{"<meta name=\"keywords\" content=\"seo, tools\">",
                                                     "<meta name=\"description\" content=\"Say \"hi\"\n\">"}));
    EXPECT_EQ(metaTags(std::vector<std::string>(12), "")[0], "<meta name=\"keywords\" content=\"\">");
    struct Count {
        const char* text;
        long count;
    };
    // Each line break counts 2 whether it is CR, LF or CRLF: "a\r\nb\nc\r" is 3 letters plus 3
    // breaks, 9. "Café" counts characters, 4.
    for (const Count& c :
         {Count{"", 0}, Count{"One.\r\n", 6}, Count{"One.\n", 6}, Count{"a\r\nb\nc\r", 9}, Count{"Café", 4}})
        EXPECT_EQ(descriptionCharacterCount(c.text), c.count) << c.text;
    keys[1] = "ünï";
    // "ünï" adds 3 characters, not its byte count.
    EXPECT_EQ(keywordCharacterCount(keys), 11);
}
