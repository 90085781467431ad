// The forms of a page as a browser would send them, and the quick look for a login page.
#include "core/lines.h"
#include "html/pageforms.h"
#include "support/errortext.h"

#include <gtest/gtest.h>

using namespace lodestar;
using lodestar::test::errorText;

namespace {

// One line per form ("post /login") and one per field ("  hidden token=a&b", " checked" when ticked).
Lines described(const PageForms& page) {
    Lines out;
    for (const auto& form : page.forms) {
        out.push_back(form.method + " " + form.action);
        for (const auto& f : form.fields)
            out.push_back("  " + f.type + " " + f.name + "=" + f.value + (f.checked ? " checked" : ""));
    }
    return out;
}

struct FormsCase {
    const char* name;
    std::string page;
    Lines forms;
};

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

class FormsTable : public ::testing::TestWithParam<size_t> {};

} // namespace

TEST_P(FormsTable, FieldsAsABrowserSendsThem) {
    const FormsCase& c = formsCases()[GetParam()];
    EXPECT_EQ(described(readForms(c.page)), c.forms) << c.name;
}

INSTANTIATE_TEST_SUITE_P(PageForms, FormsTable, ::testing::Range(size_t{0}, formsCases().size()));

TEST(PageForms, FieldByNameAndPasswordOfAForm) {
    const PageForms page = readForms("<form><input name=a value=1><input name=a value=2></form>"
                                     "<form><input type=Password name=p></form>");
    ASSERT_EQ(page.forms.size(), 2u);
    ASSERT_NE(page.forms[0].field("a"), nullptr);
    EXPECT_EQ(page.forms[0].field("a")->value, "1");
    EXPECT_EQ(page.forms[0].field("A"), nullptr);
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
    const std::string field = R"(<form><input name=n value="&eacute;|)";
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
        ASSERT_EQ(page.forms.size(), 1u) << c.name;
        ASSERT_EQ(page.forms[0].fields.size(), 1u) << c.name;
        EXPECT_EQ(page.forms[0].fields[0].value, c.value) << c.name;
    }
}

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

TEST(PageForms, PageBeyondTheLimitIsRefused) {
    const std::string large(kPageLimit + 1, ' ');
    const std::string refusal = "The page is 5242881 bytes long, more than the 5242880 bytes a page may have.";
    EXPECT_EQ(errorText([&] { readForms(large); }), refusal);
    EXPECT_EQ(errorText([&] { hasPasswordField(large); }), refusal);
    EXPECT_EQ(errorText([&] { pageText(large); }), refusal);
    const std::string full = "<form><input type=password></form>" + std::string(kPageLimit - 34, ' ');
    ASSERT_EQ(full.size(), kPageLimit);
    EXPECT_EQ(readForms(full).forms.size(), 1u);
    EXPECT_TRUE(hasPasswordField(full));
}
