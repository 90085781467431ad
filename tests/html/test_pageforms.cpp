// The forms of a page as a browser would send them, and the quick look for a login page.
#include "core/lines.h"
#include "html/pageforms.h"
#include "html/tagscanner.h"
#include "support/errortext.h"

#include <gtest/gtest.h>

using namespace lodestar;
using lodestar::test::errorText;

namespace {

// One line per form ("post /login") and one per field ("  hidden token=a&b", " checked" when ticked).
Lines described(const PageForms& page) {
    // described turns parsed forms into plain lines, so a whole page's result can be compared with
    // one expected list.
    Lines out;
    for (const auto& form : page.forms) {
        // The method comes first, as readForms stores it: method="POST" prints "post", and a form
        // with no method or with method="" prints "get". The action follows unresolved, so
        // "../add?a=1&b=2" stays relative.
        out.push_back(form.method + " " + form.action);
        // Each field's value is already decoded, so a token written as a&amp;b&#61;c prints as
        // a&b=c. An unnamed submit prints as "  submit =Log in".
        for (const auto& f : form.fields)
            out.push_back("  " + f.type + " " + f.name + "=" + f.value + (f.checked ? " checked" : ""));
    }
    return out;
}

// One table row. name is printed with a failing expectation, page is the HTML handed to readForms,
// and forms is what described must give back for it, in page order.
struct FormsCase {
    const char* name;
    std::string page;
    Lines forms;
};

// The table is a function-local static, so it is built on the first call, whether that comes from
// test registration or from a running test, and is shared by every call after it.
const std::vector<FormsCase>& formsCases() {
    static const std::vector<FormsCase> cases{
        {"a login form with a hidden token",
         R"(<form action="/login" method="POST"><input type="hidden" name="token" value="a&amp;b&#61;c">
            User <input name="user"> Password <input type="password" name="pass">
            <input type="submit" value="Log in"></form>)",
         {"post /login", "  hidden token=a&b=c", "  text user=", "  password pass=", "  submit =Log in"}},
        {"empty, missing and relative actions; no method is get",
         R"(<form action=""><input name=q></form><form method=""><input name=r></form>
            <form action="../add?a=1&amp;b=2" method=get></form>)",
         {"get ", "  text q=", "get ", "  text r=", "get ../add?a=1&b=2"}},
        {"unquoted attributes in any letter case",
         "<FORM ACTION=/s METHOD=Post><INPUT TYPE=HIDDEN NAME=sid VALUE=42><Input Type=Text name=q value=a/b>",
         {"post /s", "  hidden sid=42", "  text q=a/b"}},
        {"inputs outside every form are not listed",
         "<input name=before><form action=f><input name=in></form><input name=after>",
         {"get f", "  text in="}},
        {"two forms keep their own fields",
         R"(<form action=/search><input name=q></form><p>or</p>
            <form action=/add method=post><input name=url value="http://x.test/"><input type=submit name=go></form>)",
         {"get /search", "  text q=", "post /add", "  text url=http://x.test/", "  submit go="}},
        {"unclosed paragraphs, cells and a form open to the end of the page",
         "<form action=x><p>Name <input name=n><p>Mail <input name=m><table><tr><td><input name=a><td>"
         "<input name=b>",
         {"get x", "  text n=", "  text m=", "  text a=", "  text b="}},
        {"a form inside a table before its rows",
         "<table><form action=t><tr><td><input name=a></td></tr><tr><td><input name=b></td></tr></table></form>",
         {"get t", "  text a=", "  text b="}},
        // Where the element around a form ends, the parser ends the form; a form inside a form ends the first.
        {"a form closed by the element around it",
         "<div><form action=d><input name=a></div><input name=b></form>",
         {"get d", "  text a="}},
        {"a form inside a form",
         "<form action=1><input name=a><form action=2><input name=b></form></form>",
         {"get 1", "  text a=", "get 2", "  text b="}},
        // The parser reads markup inside a textarea or a select, also a form's start tag.
        {"a form started inside a textarea and inside a select",
         "<form><textarea name=kw>a<form action=2><input name=x></form></textarea></form>"
         "<form><select name=s><option>b<form action=4></form></select></form>",
         {"get ", "  textarea kw=a", "get 2", "  text x=", "get ", "  select s=b", "get 4"}},
        {"selects, a textarea, check boxes, radio buttons and buttons",
         R"(<form action=f method=post>
            <select name=s><option value=1>One<option value=2 selected>Two</select>
            <select name=t><optgroup label=g><option> First  one </option><option>Second</option></optgroup></select>
            <select name=last><option value=a selected>A<option value=b selected>B</select>
            <select name=none></select>
            <textarea name=msg>  Hello
              world &amp; all </textarea>
            <input type=checkbox name=c checked><input type=CHECKBOX name=d value=yes>
            <input type=radio name=r value=1><input type=radio name=r value=2 checked=checked>
            <button name=go value=now>Go</button><button type=RESET>Clear</button></form>)",
         {"post f", "  select s=2", "  select t=First one", "  select last=b",
          "  select none=", "  textarea msg=Hello world & all", "  checkbox c=on checked", "  checkbox d=yes",
          "  radio r=1", "  radio r=2 checked", "  submit go=now", "  reset ="}},
        {"an option outside a select is no field", "<form><option value=1>One</option></form>", {"get "}},
        {"no form at all", "<p>Just text</p>", {}},
    };
    return cases;
}

// The parameter is an index into formsCases(), so each generated test is named by its number. The
// case's own name reaches the output only through the failure message below.
class FormsTable : public ::testing::TestWithParam<size_t> {};

} // namespace

TEST_P(FormsTable, FieldsAsABrowserSendsThem) {
    const FormsCase& c = formsCases()[GetParam()];
    // Comparing whole line lists shows a missing, extra or reordered field in one diff, instead of
    // stopping at the first difference.
    EXPECT_EQ(described(readForms(c.page)), c.forms) << c.name;
}

// Range is half-open, giving the indices 0 to size()-1, so appending a row to formsCases() adds a
// test with no other change.
INSTANTIATE_TEST_SUITE_P(PageForms, FormsTable, ::testing::Range(size_t{0}, formsCases().size()));

// field() returns the first field with exactly the given name. Of two fields named a, with values
// 1 and 2, it gives 1, and the name A matches neither and yields nullptr.
TEST(PageForms, FieldByNameAndPasswordOfAForm) {
    const PageForms page = readForms("<form><input name=a value=1><input name=a value=2></form>"
                                     "<form><input type=Password name=p></form>");
    // ASSERT stops the test here, so the forms[0] and forms[1] lookups below never index past the
    // end.
    ASSERT_EQ(page.forms.size(), 2u);
    ASSERT_NE(page.forms[0].field("a"), nullptr);
    EXPECT_EQ(page.forms[0].field("a")->value, "1");
    EXPECT_EQ(page.forms[0].field("A"), nullptr);
    // hasPassword looks only at its own form. The password input sits in the second form, and its
    // type Password counts despite the capital.
    EXPECT_FALSE(page.forms[0].hasPassword());
    EXPECT_TRUE(page.forms[1].hasPassword());
}

// A character reference lands in the page's character set; the page's own bytes never change.
TEST(PageForms, CharsetAndCharacterReferences) {
    struct Case {
        const char* name;
        std::string page;
        std::string charset;
        std::string value;
    };
    // Every value starts with the reference &eacute; and a bar, then the page's raw bytes. Each
    // expected value therefore shows both what the reference became and that the bytes after the
    // bar came through untouched.
    const std::string field = R"(<form><input name=n value="&eacute;|)";
    // Traced: on a Latin-1 page &eacute; becomes the single byte E9, and &euro;, which has no
    // Latin-1 byte, becomes its three UTF-8 bytes. With no charset named, the reference becomes
    // UTF-8 even when the page's own bytes are not UTF-8. The reported charset is lowercased, and
    // empty when none is named.
    const Case cases[] = {
        {"UTF-8 page", "<meta charset=\"UTF-8\">" + field + "\xc3\xa9\">", "utf-8", "\xc3\xa9|\xc3\xa9"},
        {"no charset named", field + "caf\xc3\xa9\">", "", "\xc3\xa9|caf\xc3\xa9"},
        {"Latin-1 page", "<meta charset=iso-8859-1>" + field + "caf\xe9\">", "iso-8859-1", "\xe9|caf\xe9"},
        {"Latin-1 page in plain ASCII", "<meta charset=iso-8859-1>" + field + "\">", "iso-8859-1", "\xe9|"},
        {"Latin-1 page, a character beyond Latin-1", "<meta charset=iso-8859-1>" + field + "&euro;\">",
         "iso-8859-1", "\xe9|\xe2\x82\xac"},
        {"http-equiv Content-Type",
         R"(<meta http-equiv="content-type" content="text/html; Charset='Windows-1252'">)" + field + "\xc3\xa9\">",
         "windows-1252", "\xe9|\xc3\xa9"},
        {"the first meta that names one counts",
         R"(<meta http-equiv=Content-Type content="text/html;charset=utf-8"><meta charset=iso-8859-1>)" + field +
             "\">",
         "utf-8", "\xc3\xa9|"},
        {"bytes that are not UTF-8, no charset named", field + "caf\xe9\">", "", "\xe9|caf\xe9"},
    };
    for (const auto& c : cases) {
        const PageForms page = readForms(c.page);
        EXPECT_EQ(page.charset, c.charset) << c.name;
        // ASSERT ends the test at the first case with the wrong count, so fields[0] is never read
        // from an empty vector.
        ASSERT_EQ(page.forms.size(), 1u) << c.name;
        ASSERT_EQ(page.forms[0].fields.size(), 1u) << c.name;
        EXPECT_EQ(page.forms[0].fields[0].value, c.value) << c.name;
    }
}

// hasPasswordField needs no form and ignores letter case in the type. A field merely named
// password, the word in text, and markup inside a comment or a script string do not count, and an
// empty page has no password field.
TEST(PageForms, PasswordFieldAnywhereInAnyLetterCase) {
    const std::pair<const char*, bool> cases[] = {
        {"<form><input type=password name=p></form>", true},
        {"<INPUT TYPE=PASSWORD NAME=P>", true},
        {"<p>Log in</p><input type='PassWord'>", true},
        {"<form><label>Password</label><input type=text name=password></form>", false},
        {"<p>Forgot your password? Ask for a new one.</p>", false},
        {"<!-- <input type=password> --><script>s='<input type=password>'</script>", false},
        {"<form><input type=text name=user></form>", false},
        {"", false},
    };
    for (const auto& [page, login] : cases)
        EXPECT_EQ(hasPasswordField(page), login) << page;
}

// kPageLimit is 5242880 bytes, as the refusal text shows. A page one byte longer is refused with
// the same text by readForms, hasPasswordField and pageText alike.
TEST(PageForms, PageBeyondTheLimitIsRefused) {
    const std::string large(kPageLimit + 1, ' ');
    const std::string refusal = "The page is 5242881 bytes long, more than the 5242880 bytes a page may have.";
    EXPECT_EQ(errorText([&] { readForms(large); }), refusal);
    EXPECT_EQ(errorText([&] { hasPasswordField(large); }), refusal);
    EXPECT_EQ(errorText([&] { pageText(large); }), refusal);
    // The markup is 34 bytes, so padding it with kPageLimit - 34 blanks makes a page of exactly
    // the limit. The ASSERT guards that arithmetic, and the checks after it show that a page at
    // the limit itself is still accepted and read to its end.
    const std::string full = "<form><input type=password></form>" + std::string(kPageLimit - 34, ' ');
    ASSERT_EQ(full.size(), kPageLimit);
    EXPECT_EQ(readForms(full).forms.size(), 1u);
    EXPECT_TRUE(hasPasswordField(full));
}

namespace {

// One line per named field: "name: label" with its id, maxlength and " hidden" when people cannot see it.
Lines fieldsAsRead(const std::string& page) {
    // Forms are flattened into one list. An empty label leaves two blanks after the colon, as in
    // "d:  max 250".
    Lines out;
    for (const auto& form : readForms(page).forms)
        for (const auto& f : form.fields) {
            std::string line = f.name + ": " + f.label;
            if (!f.id.empty()) line += " #" + f.id;
            // In the cases below, maxlength=lots and maxlength=-5 both print no max, so a
            // maxLength of 0 marks a limit that could not be read as a positive number.
            if (f.maxLength > 0) line += " max " + std::to_string(f.maxLength);
            if (f.hiddenByStyle) line += " hidden";
            out.push_back(line);
        }
    return out;
}

} // namespace

// What names a field for a person, what bounds it and what hides it: the evidence the Engine Builder
// proposes a placeholder from.
TEST(PageForms, LabelsLimitsAndHiddenFields) {
    // Traced: the field named nothing gets an empty label because the table and the field t stand
    // between it and any text. f, at left:-5px, stays visible, while e, at -5000px inside a
    // positioned div, counts as hidden. A label wrapping kw takes the words on both sides of it.
    const struct {
        const char* name;
        std::string page;
        Lines fields;
    } cases[] = {
        {"the text before a field, in a cell before it, only since the control before",
         "<form><p>Your URL: <input name=url></p><table><tr><td>Site <b>title</b></td><td><input name=t>"
         "</td></tr></table><input name=nothing></form>",
         {"url: Your URL:", "t: Site title", "nothing: "}},
        {"label for an id, before or after the field, and a label around a field",
         "<form><label for=m>E-mail</label><input name=mail id=m>"
         "<input name=d id=d><label for=d>Description</label>"
         "<label>Keywords <input name=kw> (comma separated)</label></form>",
         {"mail: E-mail #m", "d: Description #d", "kw: Keywords (comma separated)"}},
        {"the words after a check box or radio button are its own",
         "<form><input type=checkbox name=terms value=y> I agree <br>Name <input name=n>"
         "<input type=radio name=c value=1>Arts<input type=radio name=c value=2> Science </form>",
         {"terms: I agree", "n: Name", "c: Arts", "c: Science"}},
        {"scripts, styles and the texts of options and textareas name nothing",
         "<form>City<script>var x = 'no';</script><style>p{}</style><input name=city>"
         "<select name=s><option>One</select><textarea name=a>old text</textarea><input name=b></form>",
         {"city: City", "s: ", "a: ", "b: "}},
        {"maxlength, and one that is no number",
         "<form><textarea name=d maxlength=250></textarea><input name=t maxlength=\"60\">"
         "<input name=x maxlength=lots><input name=y maxlength=-5></form>",
         {"d:  max 250", "t:  max 60", "x: ", "y: "}},
        {"hidden by its style, by an element around it, by hidden or aria-hidden; off the page",
         "<form><input name=a style=\"DISPLAY: none\"><div style='visibility : hidden'><p><input name=b></div>"
         "<input name=c hidden><span aria-hidden=\"true\"><input name=d></span>"
         "<div style=\"position:absolute; left: -5000px\"><input name=e></div><input name=f style=\"left:-5px\">"
         "<input name=g style=\"display:block\"></form>",
         {"a:  hidden", "b:  hidden", "c:  hidden", "d:  hidden", "e:  hidden", "f: ", "g: "}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldsAsRead(c.page), c.fields) << c.name;
}

// Each word is w, the two bytes of é, r, d and a blank, six bytes in all, so the hundred words
// make 600 bytes.
TEST(PageForms, LabelsKeepTheirLimitWithoutSplittingACharacter) {
    std::string words;
    for (int i = 0; i < 100; ++i)
        words += "w\xc3\xa9rd ";
    const PageForms page =
        readForms("<form>" + words + "<input name=a><label>" + words + "<input name=b></label></form>");
    ASSERT_EQ(page.forms[0].fields.size(), 2u);
    for (const auto& field : page.forms[0].fields) {
        // The bounds let a label fall short of kLabelLimit by up to seven bytes. isUtf8 requires
        // that no cut lands between the two bytes of é.
        EXPECT_LE(field.label.size(), kLabelLimit) << field.name;
        EXPECT_GT(field.label.size(), kLabelLimit - 8) << field.name;
        EXPECT_TRUE(isUtf8(field.label)) << field.name;
    }
    // The text before a field keeps its end, a label its start, each from a whole character.
    EXPECT_EQ(page.forms[0].fields[0].label.substr(0, 5), "w\xc3\xa9rd");
    EXPECT_EQ(page.forms[0].fields[1].label.substr(0, 5), "w\xc3\xa9rd");
}

// Controls outside every form go to page.outside instead of being dropped, and a label pointing at
// an id still names them. With no option selected, the select's value is its first option, A.
// outside has an empty action.
TEST(PageForms, ControlsOutsideEveryFormAreKeptApart) {
    const PageForms page = readForms("<label for=c>Category</label><select name=c id=c><option>A</select>"
                                     "<form action=f><input name=in></form><input name=after>");
    ASSERT_EQ(page.forms.size(), 1u);
    ASSERT_EQ(page.forms[0].fields.size(), 1u);
    ASSERT_EQ(page.outside.fields.size(), 2u);
    EXPECT_EQ(page.outside.fields[0].name, "c");
    EXPECT_EQ(page.outside.fields[0].label, "Category");
    EXPECT_EQ(page.outside.fields[0].value, "A");
    EXPECT_EQ(page.outside.fields[1].name, "after");
    EXPECT_EQ(page.outside.action, "");
}

// An option without a value attribute takes its text with the blanks trimmed, so " Science " gives
// Science. A disabled option stays in the list, and the field's value is the value of the selected
// option.
TEST(PageForms, OptionsOfASelect) {
    const PageForms page = readForms("<form><select name=cat><option value=\"\" disabled>Choose</option>"
                                     "<optgroup label=g><option value=\"a&amp;b\">Arts &amp; Crafts</option>"
                                     "<option selected> Science </option></optgroup></select></form>");
    const std::vector<FieldOption>& options = page.forms.at(0).fields.at(0).options;
    ASSERT_EQ(options.size(), 3u);
    EXPECT_EQ(options[0].value, "");
    EXPECT_TRUE(options[0].disabled);
    EXPECT_EQ(options[1].value, "a&b");
    EXPECT_EQ(options[1].text, "Arts & Crafts");
    EXPECT_EQ(options[2].value, "Science");
    EXPECT_TRUE(options[2].selected);
    EXPECT_EQ(page.forms[0].fields[0].value, "Science");
}

// The charset comes back lowercased and unquoted, whatever the letter case of the parameter name.
// A Content-Type without a charset, or an empty string, yields an empty name.
TEST(PageForms, CharsetOfAContentType) {
    EXPECT_EQ(contentTypeCharset("text/html; charset=ISO-8859-1"), "iso-8859-1");
    EXPECT_EQ(contentTypeCharset("text/html;Charset=\"Windows-1252\""), "windows-1252");
    EXPECT_EQ(contentTypeCharset("text/html"), "");
    EXPECT_EQ(contentTypeCharset(""), "");
    // What is no character set's name is none (found by fuzzing form_learning: a line break reached the
    // engine's $CHARSET$ line).
    EXPECT_EQ(contentTypeCharset("text/html; charset=\"iso-8859-1\nx\""), "");
    // A blank inside the name also makes it no name, while an underscore, as in Shift_JIS, is
    // allowed.
    EXPECT_EQ(contentTypeCharset("text/html; charset=\"utf 8\""), "");
    EXPECT_EQ(contentTypeCharset("text/html; charset=Shift_JIS"), "shift_jis");
    // A meta whose charset holds bytes that cannot be part of a name is passed over, so the later
    // koi8-r one is taken.
    EXPECT_EQ(readForms("<meta charset=\"iso-8859-1\xde\xc1\"><meta charset=koi8-r>").charset, "koi8-r");
}
