/*
 * Tests the run-check and site-check tables built from a Profile: row order and names, the text
 * shown for site type, language, country and phone numbers, and which empty required fields are
 * flagged missing with the fill-in text. complete() returns a profile in which no run-check row is
 * missing, so each case changes one field and checks a single row.
 */
#include "tools/runcheck.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lodestar;

namespace {

Profile complete() {
    Profile p;
    using F = ProfileField;
    // Filling these fields, every keyword and siteType 0 is enough for no row to be missing. The
    // tests expect siteType 0 to show as "Business".
    for (F f : {F::URL, F::URLTitle, F::User, F::Pass, F::First, F::Last, F::Email, F::Street, F::City})
        p[f] = "x";
    for (int k = 0; k < kKeywordCount; ++k)
        p[Profile::keyword(k)] = "k";
    p.siteType = 0;
    return p;
}

} // namespace

TEST(RunCheck, RowsInOrderWithFormattedNumbers) {
    Profile p = complete();
    p[ProfileField::CCode] = "1";
    p[ProfileField::ACode] = "555";
    p[ProfileField::P1Code] = "123";
    p[ProfileField::P2Code] = "4567";
    p[ProfileField::ECode] = "89";
    const auto rows = runCheckRows(p);
    // There are 32 rows. Keywords sit at indices 6 to 17, and index 18 is a row with an empty
    // name.
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows[0].name, "URL");
    EXPECT_EQ(rows[2].value, "Business");
    EXPECT_EQ(rows[5].value, "English");
    EXPECT_EQ(rows[6].name, "Key Word 1");
    EXPECT_EQ(rows[17].name, "Key Word 12");
    EXPECT_EQ(rows[18].name, "");
    EXPECT_EQ(rows[29].value, "US   United States");
    // Phone codes are joined as country-area-first-second, with the extension after a space.
    EXPECT_EQ(rows[30].value, "1-555-123-4567 89");
    EXPECT_EQ(rows[31].value, "--- "); // empty fax keeps its separators
    for (const auto& row : rows)
        EXPECT_FALSE(row.missing) << row.name;
}

TEST(RunCheck, OnlyExactlyEmptyRequiredFieldsAreMissing) {
    struct Case {
        const char* name;
        std::function<void(Profile&)> change;
        // The row is converted to an index at the lookup below.
        int row; // table row (1-based, as the window shows it)
        bool missing;
    };
    // Only an exactly empty value counts as missing. A blank, a bare scheme or an empty optional
    // field such as Company does not.
    const Case cases[] = {
        {"keyword 7 empty", [](Profile& p) { p[ProfileField::Key7] = ""; }, 13, true},
        {"no site type", [](Profile& p) { p.siteType = -1; }, 3, true},
        {"blank user name counts as filled", [](Profile& p) { p[ProfileField::User] = " "; }, 4, false},
        {"bare scheme counts as filled", [](Profile& p) { p[ProfileField::URL] = "http://"; }, 1, false},
        {"empty company never blocks", [](Profile& p) { p[ProfileField::Company] = ""; }, 20, false},
        {"empty e-mail", [](Profile& p) { p[ProfileField::Email] = ""; }, 24, true},
    };
    for (const auto& c : cases) {
        Profile p = complete();
        c.change(p);
        const auto rows = runCheckRows(p);
        const CheckRow& row = rows[static_cast<size_t>(c.row - 1)];
        EXPECT_EQ(row.missing, c.missing) << c.name;
        // A missing row shows kFillIn in place of its value.
        EXPECT_EQ(row.value == kFillIn, c.missing) << c.name;
    }
}

// Category is inserted at index 2, which moves every later row down by one to make 33. The site
// check marks nothing missing, even for this nearly empty profile.
TEST(RunCheck, SiteCheckRowsAddTheCategoryAndMarkNothing) {
    Profile p;
    p[ProfileField::URL] = "http://site/";
    const auto rows = siteCheckRows(p, "Arts");
    ASSERT_EQ(rows.size(), 33u);
    const std::vector<std::pair<size_t, std::string>> names{
        {0, "URL"},      {1, "URL Title"},  {2, "Category"},     {3, "Site Type"},
        {6, "Language"}, {7, "Key Word 1"}, {18, "Key Word 12"}, {19, ""},
        {20, "Company"}, {30, "Country"},   {31, "Phone"},       {32, "Fax"}};
    for (const auto& [row, name] : names)
        EXPECT_EQ(rows[row].name, name) << row;
    EXPECT_EQ(rows[0].value, "http://site/");
    EXPECT_EQ(rows[2].value, "Arts");
    EXPECT_EQ(rows[7].value, ""); // an empty keyword is shown empty, not "--Fill In--"
    EXPECT_EQ(rows[31].value, "--- ");
    for (const auto& row : rows)
        EXPECT_FALSE(row.missing) << row.name;
}
