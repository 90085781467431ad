// The harvest of a submit page: the page made ready for the scanner, the field list the scanner's
// callbacks build, and the category field's options or radio buttons copied for either section, nothing
// else of the form.
#include "builder/formharvest.h"
#include "support/errortext.h"

#include <gtest/gtest.h>

using namespace lodestar;
using lodestar::test::errorText;

namespace {

// Short names for the three sections harvestForm can copy categories for.
constexpr auto kNone = CategorySection::None;
constexpr auto kCatf1 = CategorySection::Catf1;
constexpr auto kCatf2 = CategorySection::Catf2;

// A form with a text input, a select named cat written with an upper-case NAME and two options,
// and a submit button. The first four cases share it.
const char* const kSelect = R"(<form action="/add" method="post">
<input type="text" name="url" value="$URL$">
<select NAME=cat>
<option value=1>Arts</option>
<option value=2>Science</option>
</select>
<input type="submit" name="go" value="Add">
</form>)";

// One harvest row: the page, the name of the field whose options are wanted, the section, and the
// expected categories and field list.
struct HarvestCase {
    const char* name;
    std::string page;
    std::string attribute;
    CategorySection section;
    // Under Catf2 each category gives its value and then its text. Under Catf1 only the values are
    // given.
    Lines categories;
    Lines fieldList; // checked when not empty
};

// A function-local static, so the suite's Range can read its size at setup. In the field list each
// named field gives a "$NAME$=" line followed by its value and, for options, radio buttons and
// check boxes, the text after it. A field without a value, such as plain or s, has only its $NAME$
// line. An option with no value sends its text, so its text fills both category slots under Catf2.
const std::vector<HarvestCase>& harvestCases() {
    static const std::vector<HarvestCase> cases{
        {"select under CATF2: value and text of each option",
         kSelect,
         "cat",
         kCatf2,
         {"1", "Arts", "2", "Science"},
         {"$NAME$=url", "$URL$", "$NAME$=cat", "1", "Arts", "2", "Science", "$NAME$=go", "Add"}},
        {"select under CATF1: the values", kSelect, "cat", kCatf1, {"1", "2"}, {}},
        {"neither section: nothing copied", kSelect, "cat", kNone, {}, {}},
        {"a name the form does not have: nothing copied", kSelect, "missing", kCatf2, {}, {}},
        // Only the named field: a button, an unnamed input or an anchor after it is none of its options.
        {"a button after the select is no category",
         "<select name=cat><option value=1>Arts</option></select><input type=submit value=Add><input name=n>",
         "cat",
         kCatf1,
         {"1"},
         {}},
        {"radio buttons, then a button, an anchor of the same name and another field",
         "<form><input type=radio name=cat value=1>Arts<input type=radio name=cat value=2>Science"
         "<input type=submit value=Add><a name=cat href=\"#top\">business</a><input value=x><input name=o value=y>"
         "</form>",
         "cat",
         kCatf2,
         {"1", "Arts", "2", "Science"},
         {}},
        // Found by fuzzing form_harvest.
        {"a radio button that sends nothing is no category",
         "<form><input type=radio name=c value=\"\">None<input type=radio name=c value=1>Arts</form>",
         "c",
         kCatf2,
         {"1", "Arts"},
         {}},
        {"a prompt that sends nothing and a disabled option are no categories",
         "<form><select name=cat><option value=\"\">Choose one</option><option disabled>----</option>"
         "<option value=4>News</option></select></form>",
         "cat",
         kCatf2,
         {"4", "News"},
         {}},
        {"options without values under CATF2: the text is sent",
         "<select name=cat><option>Arts</option><option>Science</option></select>",
         "cat",
         kCatf2,
         {"Arts", "Arts", "Science", "Science"},
         {"$NAME$=cat", "Arts", "", "Science", ""}},
        {"options without values under CATF1",
         "<select name=cat><option>Arts</option><option>Science</option></select>",
         "cat",
         kCatf1,
         {"Arts", "Science"},
         {}},
        {"options left open, as old pages write them",
         "<select name=\"cat\"><option value=\"1\">Arts<option value=\"2\">Science</select>",
         "cat",
         kCatf2,
         {"1", "Arts", "2", "Science"},
         {}},
        {"\"&\" in an option's text arrives as \"&\"",
         "<select name=cat><option value=7>Arts & Crafts</option></select>",
         "cat",
         kCatf2,
         {"7", "Arts & Crafts"},
         {}},
        {"character references decoded in text and value, the value otherwise as the form sends it",
         "<select name=cat><option value=\"a&amp;c x+y%20\">Arts &amp; Culture</option></select>",
         "cat",
         kCatf2,
         {"a&c x+y%20", "Arts & Culture"},
         {}},
        {"a Latin-1 page keeps its bytes",
         "<meta charset=iso-8859-1><select name=cat><option value=\"caf\xe9\">Caf&eacute;s</option></select>",
         "cat",
         kCatf2,
         {"caf\xe9", "Caf\xe9s"},
         {}},
        {"unquoted name before type=radio, radio buttons sharing the name",
         "<input name=cat type=radio value=1> Arts <br><input name=cat type=radio value=2>Science<br>",
         "cat",
         kCatf2,
         {"1", "Arts", "2", "Science"},
         {"$NAME$=cat", "1", "Arts", "$NAME$=cat", "2", "Science"}},
        {"radio buttons under CATF1",
         "<input type=radio name=cat value=1>Arts<br><input type=radio name=cat value=2>Science<br>",
         "cat",
         kCatf1,
         {"1", "2"},
         {}},
        {"checked name=cat is read as an input named cat",
         "<input type=radio checked name=cat value=1>Arts<br><input type=radio name=cat value=2>Science<br>",
         "cat",
         kCatf2,
         {"1", "Arts", "2", "Science"},
         {}},
        {"value before name",
         "<input value=\"x@y\" name=\"mail\" type=\"hidden\"><input name=\"plain\"><select name=\"s\"></select>",
         "mail",
         kNone,
         {},
         {"$NAME$=mail", "x@y", "$NAME$=plain", "$NAME$=s"}},
        {"a check box is no category",
         "<input type=\"checkbox\" name=\"terms\" value=\"yes\"> I agree <p>",
         "terms",
         kCatf2,
         {},
         {"$NAME$=terms", "yes", "I agree"}},
        {"a selected option without a value is read by its text",
         "<select name=cat><option selected>Any</option><option>Arts</option></select>",
         "cat",
         kCatf2,
         {"Any", "Any", "Arts", "Arts"},
         {}},
        {"line breaks in a text are white space",
         "<select name=cat>\r\n<option value=1>Arts\r\nand Letters</option>\n<option value=2>Science\r</option>"
         "</select>",
         "cat",
         kCatf2,
         {"1", "Arts and Letters", "2", "Science"},
         {}},
        {"the first form with the field counts",
         "<form><select name=cat><option value=1>Arts</select></form><form><select name=cat><option value=2>Sport"
         "</select></form>",
         "cat",
         kCatf2,
         {"1", "Arts"},
         {}},
        // Unusual markup: each case leaves the other fields intact.
        {"one-character unquoted names",
         "<input name=u value=a><select name=c><option value=1>Arts</option></select><input name=z value=9>",
         "c",
         kCatf2,
         {"1", "Arts"},
         {"$NAME$=u", "a", "$NAME$=c", "1", "Arts", "$NAME$=z", "9"}},
        {"single-quoted values",
         "<input name='url' value='$URL$'><select name='cat'><option value='1'>Arts</option></select>",
         "cat",
         kCatf2,
         {"1", "Arts"},
         {"$NAME$=url", "$URL$", "$NAME$=cat", "1", "Arts"}},
        {"a name= inside another attribute's quoted value",
         "<a href=\"/add?name=cat&x=1\">add</a><a href=\"/next?name=cat\">next</a>"
         "<select name=cat><option value=1>Arts</option></select>",
         "cat",
         kCatf2,
         {"1", "Arts"},
         {"$NAME$=cat", "1", "Arts"}},
        {"an unquoted value the page never ends",
         "<select name=cat><option value=1>Arts</option></select><input name=url",
         "cat",
         kCatf2,
         {"1", "Arts"},
         {}},
        {"a stray \"=\"",
         "<input name==odd value=3><select name=cat><option value=1>Arts</option></select>",
         "cat",
         kCatf2,
         {"1", "Arts"},
         {}},
        {"a name whose value starts with a space",
         "<input name= url value=1><select name=cat><option value=2>Arts</option></select>",
         "cat",
         kCatf2,
         {"2", "Arts"},
         {"$NAME$=url", "1", "$NAME$=cat", "2", "Arts"}},
        {"no form at all", "<html><body><p>Closed for submissions.</p></body></html>", "cat", kCatf2, {}, {}},
        {"empty page", "", "cat", kCatf2, {}, {}},
    };
    return cases;
}

} // namespace

// The parameter is an index into harvestCases().
class HarvestTable : public ::testing::TestWithParam<size_t> {};

// The field list is compared only where a row gives one, so rows about categories alone do not pin
// down the whole list.
TEST_P(HarvestTable, FieldListAndCategories) {
    const HarvestCase& c = harvestCases()[GetParam()];
    SCOPED_TRACE(c.name);
    // harvestForm prepares the raw page itself and returns the prepared text, the scan's trace,
    // the field list and the categories together.
    const FormHarvest harvest = harvestForm(c.page, c.attribute, c.section);
    EXPECT_EQ(harvest.categories, c.categories);
    if (!c.fieldList.empty()) {
        EXPECT_EQ(harvest.fieldList, c.fieldList);
    }
}

INSTANTIATE_TEST_SUITE_P(Harvest, HarvestTable, ::testing::Range(size_t{0}, harvestCases().size()));

// preparePage quotes an unquoted name= value in any tag when the value closes with a space or '>'.
// It leaves the value as written when it starts with a quote or space, is empty, holds '=', runs
// to the end of the page, or sits inside another attribute's quotes. " checked" before a name is
// dropped when spelled all lower or all upper case, even when it is repeated. Every CR and LF is
// removed, and every '&', including the one in "&amp;", becomes the same fixed sequence.
TEST(Harvest, PreparationQuotesNamesDropsCheckedAndStandsInForAmpersands) {
    const struct {
        std::string page;
        std::string prepared;
    } cases[] = {
        {"<input name=foo type=text>", R"(<input name="foo" type=text>)"},
        {"<input name=foo>", R"(<input name="foo">)"},
        {"<input NAME=foo>", R"(<input NAME="foo">)"},
        {"<input Name=foo>", R"(<input Name="foo">)"},
        {R"(<input name="foo">)", R"(<input name="foo">)"},
        {"<input name=a>", R"(<input name="a">)"},
        {"<input name=ab type=radio>", R"(<input name="ab" type=radio>)"},
        // A space marks the end and the scan goes on to the next "=": so the value runs to its last space.
        {"<input name=foo checked type=x>", R"(<input name="foo checked" type=x>)"},
        {"<input name=foo bar>", R"(<input name="foo" bar>)"},
        {"<input name='foo'>", "<input name='foo'>"},
        {"<input name= foo>", "<input name= foo>"},
        {"<input name=>", "<input name=>"},
        {"<input name=foo", "<input name=foo"},
        {"<input name=a=b>", "<input name=a=b>"},
        {R"(<a href="?name=x">)", R"(<a href="?name=x">)"},
        {"<i name=a name=b>", R"(<i name="a" name="b">)"},
        {"<input type=radio checked name=cat>", R"(<input type=radio name="cat">)"},
        {"<input type=radio CHECKED NAME=cat>", R"(<input type=radio NAME="cat">)"},
        {"<input checked checked name=\"cat\">", "<input name=\"cat\">"},
        {"<input Checked NAME=\"cat\">", "<input Checked NAME=\"cat\">"}, // not one of the spellings
        {"a&b&amp;c", "a1A7N7D6b1A7N7D6amp;c"},
        {"line one\r\nline two\rthree\nfour", "line oneline twothreefour"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(preparePage(c.page), c.prepared) << c.page;
}

// The trace shows attributes as the page wrote them, so name=c appears unquoted even though the
// prepared page quotes it.
TEST(Harvest, TraceNamesEveryAttributeTheScanLookedAt) {
    const FormHarvest harvest = harvestForm(
        "<form action=/a><input type=radio name=c value=1 id=x>A<option value=2 class=k>B</form>", "c", kNone);
    // The option's attributes after its value are not looked at.
    EXPECT_EQ(harvest.trace, (Lines{"action=/a", "type=radio", "name=c", "value=1", "id=x", "value=2"}));
    EXPECT_EQ(harvest.prepared,
              R"(<form action=/a><input type=radio name="c" value=1 id=x>A<option value=2 class=k>B</form>)");
}

// One byte over kPageLimit is refused with the message below, while a page of exactly kPageLimit
// bytes is harvested without throwing.
TEST(Harvest, PageBeyondTheLimitIsRefused) {
    const std::string page(kPageLimit + 1, ' ');
    EXPECT_EQ(errorText([&] { harvestForm(page, "cat", kCatf1); }),
              "The page source is larger than 5242880 bytes, more than the harvest reads.");
    EXPECT_NO_THROW(harvestForm(std::string(kPageLimit, ' '), "cat", kCatf1));
}

// categoryFieldRow returns the index of the first row whose value is $CATF1$ in any letter case,
// otherwise the first $CATF2$, otherwise -1. In the first case $catf1$ at row 1 wins over $CATF2$
// at row 0. In the second case the first of the two CATF2 rows, row 1, is chosen.
TEST(Harvest, CategoryFieldIsTheFirstCatf1ElseTheFirstCatf2) {
    EXPECT_EQ(categoryFieldRow({{"a", "$CATF2$"}, {"b", "$catf1$"}, {}}), 1);
    EXPECT_EQ(categoryFieldRow({{"a", "x"}, {"b", "$CatF2$"}, {"c", "$CATF2$"}}), 1);
    EXPECT_EQ(categoryFieldRow({{"a", "$URL$"}, {}}), -1);
    EXPECT_EQ(categoryFieldRow({}), -1);
}

// appendTrace adds lines at the end and drops lines from the front, so no more than kTraceLimit
// remain.
TEST(Harvest, TraceKeepsItsLastLines) {
    Lines trace{"a=1", "b=2"};
    appendTrace(trace, {"c=3"});
    EXPECT_EQ(trace, (Lines{"a=1", "b=2", "c=3"}));
    Lines many(kTraceLimit - 2, "x=1");
    many.push_back("last=1");
    // The trace held 3 lines and gains kTraceLimit - 1 more, making kTraceLimit + 2. The two
    // oldest, a=1 and b=2, are dropped, which leaves c=3 first.
    appendTrace(trace, many);
    ASSERT_EQ(trace.size(), kTraceLimit);
    EXPECT_EQ(trace.front(), "c=3");
    EXPECT_EQ(trace.back(), "last=1");
    // A batch longer than the limit keeps only its own last kTraceLimit lines and pushes out
    // everything that came before.
    appendTrace(trace, Lines(kTraceLimit + 5, "y=2"));
    EXPECT_EQ(trace, Lines(kTraceLimit, "y=2"));
}
