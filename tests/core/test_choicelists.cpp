/*
 * Pins the built-in choice lists by their size, by the entries at both ends and by entries at
 * named indexes. It also checks how the general category table flattens into the entries of the
 * auto-pick box.
 */
#include "core/choicelists.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace lodestar;

TEST(ChoiceLists, ListsHaveTheirSizesAndAnchors) {
    ASSERT_EQ(languages().size(), 136u);
    EXPECT_EQ(languages()[kEnglishLanguage], "English");
    EXPECT_EQ(languages().front(), "Abkhazian");
    EXPECT_EQ(languages().back(), "Zulu");
    ASSERT_EQ(countries().size(), 239u);
    EXPECT_EQ(countries()[kUnitedStatesCountry], "US   United States");
    EXPECT_EQ(countries().front(), "AF   Afghanistan");
    EXPECT_EQ(countries().back(), "ZW   Zimbabwe");
    for (const auto& entry : countries()) // code, exactly three spaces, name
        EXPECT_TRUE(entry.size() > 5 && entry.compare(2, 3, "   ") == 0 && entry[5] != ' ') << entry;
}

TEST(ChoiceLists, GeneralCategoryTableAndAutoPickBox) {
    const auto& table = generalCategories();
    ASSERT_EQ(table.size(), 19u);
    const size_t children =
        std::accumulate(table.begin(), table.end(), size_t{0},
                        [](size_t n, const GeneralCategory& c) { return n + c.children.size(); });
    EXPECT_EQ(children, 129u);
    EXPECT_EQ(table.front().name, "Business");
    EXPECT_EQ(table.front().children.front(), "Accounting");
    EXPECT_EQ(table[6].name, "Government");
    // A category may have no children at all.
    EXPECT_TRUE(table[6].children.empty());
    EXPECT_EQ(table.back().name, "Transportation");
    EXPECT_EQ(table.back().children.back(), "Trucks");

    // The entries are each category followed by its children, with a "::::::" line between
    // categories and none after the last: 19 + 129 = 148 names plus 18 separators gives 166.
    const auto entries = autoPickEntries();
    ASSERT_EQ(entries.size(), 166u);
    EXPECT_EQ(entries.front(), "Business");
    EXPECT_EQ(entries[14], "::::::"); // after Business and its 13 children
    EXPECT_EQ(entries[15], "Communications");
    EXPECT_EQ(entries.back(), "Trucks");
}
