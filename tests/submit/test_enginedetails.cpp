/*
 * Checks engineDetails, which reads an engine block into the fields an information panel shows,
 * along with siteCategories and autoPickChoice. Each table case builds a block, runs the reader
 * and compares the result field by field under a trace naming the case. The cases pin the
 * defaults: adult sites are "Yes" unless $ADULT$ is present, and the pages are empty when the
 * block is too short. They also pin the " Days" suffix of the resubmission interval. Finally, they
 * show that the engine's own start line is never read as a rule, even when it spells one.
 */
#include "submit/enginedetails.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

// Puts the five fixed lines first: start line, home page, submit page, action and data line. The
// extra lines therefore begin at index 5, and the home and submit pages read back are the shop's.
Lines block(const Lines& extra) {
    Lines lines{"$Shop$", "http://shop.example/", "http://shop.example/add", "http://shop.example/cgi", "u=$URL$"};
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
}

} // namespace

TEST(EngineDetails, PanelShowsWhatTheBlockSays) {
    struct Case {
        const char* what;
        Lines block;
        EngineDetails expected;
    };
    const std::string home = "http://shop.example/", submit = "http://shop.example/add";
    // In the odd-length case, the names of $COUNTRYF1$ are taken from every second line after the
    // marker. The lines are Canada, CA, France, $END$, $DAY$ and 7, so the names read are Canada,
    // France and then $DAY$, because the step from France jumps over the $END$. "$DAY$" sorts
    // first since "$" comes before letters.
    const Case cases[] = {
        {"no markers: only adult sites and the pages", block({}), {{}, {}, {}, "", "", "Yes", "", home, submit}},
        {"every marker",
         block({"$TYPE$", "Business", "$LAN$", "English", "$adult$", "$DAY$", "30", "$CATEGORY$",
                "Business=>Banking", "Travel", "$END$", "$STCO$", "CA", "NY", "$END$"}),
         {{"Business=>Banking", "Travel"},
          {"CA", "NY"},
          {},
          "Business",
          "English",
          "No",
          "30 Days",
          home,
          submit}},
        {"country names, not codes, with the $CCO$ lines, sorted ignoring case",
         block({"$COUNTRYF1$", "Canada", "CA", "France", "FR", "$END$", "$CCO$", "zambia", "Brazil", "$END$"}),
         {{}, {}, {"Brazil", "Canada", "France", "zambia"}, "", "", "Yes", "", home, submit}},
        {"stepping by two passes over the $END$ of a section of odd length",
         block({"$COUNTRYF1$", "Canada", "CA", "France", "$END$", "$DAY$", "7"}),
         {{}, {}, {"$DAY$", "Canada", "France"}, "", "", "Yes", "7 Days", home, submit}},
        {"a block of one line", {"$Shop$"}, {{}, {}, {}, "", "", "Yes", "", "", ""}},
        // The start line of an engine named like a rule is no rule: Adult takes adult sites, Day has no
        // resubmission interval, Type no type.
        {"an engine named Adult",
         {"$Adult$", home, submit, "q", "d", "$GET$"},
         {{}, {}, {}, "", "", "Yes", "", home, submit}},
        {"an engine named Day", {"$DAY$", home, submit, "q", "d"}, {{}, {}, {}, "", "", "Yes", "", home, submit}},
        {"an engine named Type",
         {"$type$", home, submit, "q", "d", "$ADULT$"},
         {{}, {}, {}, "", "", "No", "", home, submit}},
        {"no block at all", {}, {}},
    };
    // Comparing each field on its own line makes a failure name the field as well as the traced
    // case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const EngineDetails d = engineDetails(c.block);
        EXPECT_EQ(d.categories, c.expected.categories);
        EXPECT_EQ(d.states, c.expected.states);
        EXPECT_EQ(d.countries, c.expected.countries);
        EXPECT_EQ(d.siteType, c.expected.siteType);
        EXPECT_EQ(d.language, c.expected.language);
        EXPECT_EQ(d.adult, c.expected.adult);
        EXPECT_EQ(d.resubmit, c.expected.resubmit);
        EXPECT_EQ(d.homePage, c.expected.homePage);
        EXPECT_EQ(d.submitPage, c.expected.submitPage);
    }
}

// siteCategories reads either $CATF1$, taking every line of its section, or $CATF2$, taking the
// second line of each pair. Unlike hasMarker, the case of the marker must match. With "a1, b1,
// a2", the unpaired "a2" adds nothing, and a section of one line or none yields no categories.
TEST(EngineDetails, SiteCategoriesFromEitherListKind) {
    struct Case {
        const char* what;
        Lines extra;
        Lines expected;
    };
    const Case cases[] = {
        {"$CATF1$: every line", {"$CATF1$", "Arts", "Business", "$END$", "$DAY$", "7"}, {"Arts", "Business"}},
        {"$CATF1$ without its end runs to the end of the block",
         {"$CATF1$", "Arts", "Travel"},
         {"Arts", "Travel"}},
        {"$CATF2$: the second line of each pair", {"$CATF2$", "a1", "b1", "a2", "b2", "$END$"}, {"b1", "b2"}},
        {"$CATF2$ with a pair cut short", {"$CATF2$", "a1", "b1", "a2", "$END$", "$DAY$"}, {"b1"}},
        {"$CATF2$ with one line", {"$CATF2$", "a1", "$END$", "x", "y"}, {}},
        {"$CATF2$ empty", {"$CATF2$", "$END$", "x", "y"}, {}},
        {"the marker must match exactly", {"$catf1$", "Arts", "$END$"}, {}},
        {"neither marker", {"$DAY$", "7"}, {}},
    };
    // An engine named CATF1 has no categories for its start line.
    EXPECT_EQ(siteCategories({"$CATF1$", "h", "s", "q", "c=1", "x", "$END$"}), Lines{});
    // Each case's lines follow the five fixed lines of block(), so its marker is read as a rule.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(siteCategories(block(c.extra)), c.expected);
    }
}

// autoPickChoice gives the index of the last category holding the text, ignoring case, or -1 if
// none does. For "bank", Banking (0), Investment Banking (2) and Bank Holidays (3) all hold it, so
// 3 wins. "nt ba" is found only across the space in Investment Banking.
TEST(EngineDetails, AutoPickTakesTheLastCategoryHoldingTheText) {
    const Lines categories{"Banking", "Business", "Investment Banking", "Bank Holidays", "Travel"};
    EXPECT_EQ(autoPickChoice(categories, "bank"), 3);
    EXPECT_EQ(autoPickChoice(categories, "BUS"), 1);
    EXPECT_EQ(autoPickChoice(categories, "nt ba"), 2);
    EXPECT_EQ(autoPickChoice(categories, "zzz"), -1);
    EXPECT_EQ(autoPickChoice(categories, ""), -1); // empty text matches nothing
    EXPECT_EQ(autoPickChoice({}, "bank"), -1);
}
