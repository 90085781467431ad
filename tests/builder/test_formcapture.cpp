// A navigation of the Engine Builder's browser taken as a form: rows, method and action, nothing decoded
// but the placeholders a person typed into the page.
#include "builder/formcapture.h"
#include "builder/formharvest.h"
#include "support/errortext.h"

#include <gtest/gtest.h>

using namespace lodestar;
using lodestar::test::errorText;

// With a body, captureForm makes a POST whose action is the whole URL, query included. With no
// body it uses the query as a GET whose action is the address before the first '?'. Pairs split on
// '&' and then on the first '=' of each pair. A pair without '=' becomes a value with an empty
// name. Only a value that is one whole placeholder is decoded.
TEST(FormCapture, PostBodyOrGetQueryBecomeRows) {
    const struct {
        const char* name;
        std::string url;
        std::string body;
        std::optional<CapturedForm> form;
    } cases[] = {
        {"POST: the body's pairs, the target as action", "http://h/cgi-bin/add.pl", "url=%24URL%24&cat=3",
         CapturedForm{"POST", "http://h/cgi-bin/add.pl", {{"url", "$URL$"}, {"cat", "3"}}}},
        {"placeholders typed into the page; a limited text without its limits", "http://h/add",
         "t=%24URLTITLE%24&d=%24DESCCW-250-40%24&k=%24KEYF1CW%24&m=my+%24URL%24",
         CapturedForm{"POST",
                      "http://h/add",
                      {{"t", "$URLTITLE$"}, {"d", "$DESCCW$"}, {"k", "$KEYF1CW$"}, {"m", "my+%24URL%24"}}}},
        {"GET: the query's pairs, the address before the first \"?\"", "http://h/find?a=1&b=2?c", "",
         CapturedForm{"GET", "http://h/find", {{"a", "1"}, {"b", "2?c"}}}},
        {"a body wins over a query", "http://h/p?x=1", "y=2",
         CapturedForm{"POST", "http://h/p?x=1", {{"y", "2"}}}},
        {"a link without \"?\" is no form", "http://h/next", "", std::nullopt},
        {"a pair without \"=\" is all program value; a value may hold \"=\"", "http://h/p", "flag&a=b=c&=v",
         CapturedForm{"POST", "http://h/p", {{"", "flag"}, {"a", "b=c"}, {"", "v"}}}},
        {"a trailing \"&\" leaves an empty last row", "http://h/p?a=1&", "",
         CapturedForm{"GET", "http://h/p", {{"a", "1"}, {}}}},
        {"an empty query is one empty row", "http://h/p?", "", CapturedForm{"GET", "http://h/p", {{}}}},
        {"plus signs and escapes stay as sent", "http://h/p", "q=a+b%26c&n=%C3%A9",
         CapturedForm{"POST", "http://h/p", {{"q", "a+b%26c"}, {"n", "%C3%A9"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty body means the URL's query, if any, supplies the rows.
        const auto form = captureForm(c.url, c.body);
        // A URL with no '?' and an empty body gives no form, so has_value must agree before the
        // members are compared.
        ASSERT_EQ(form.has_value(), c.form.has_value());
        if (!form) continue;
        EXPECT_EQ(form->method, c.form->method);
        EXPECT_EQ(form->submitCgi, c.form->submitCgi);
        EXPECT_EQ(form->rows, c.form->rows);
    }
}

TEST(FormCapture, FieldsBeyondTheLimitAreRefused) {
    // The value alone is kPageLimit bytes, and with the two bytes of "a=" the body goes just over
    // the limit, so captureForm throws rather than returning rows.
    const std::string body = "a=" + std::string(kPageLimit, 'x');
    EXPECT_EQ(errorText([&] { captureForm("http://h/p", body); }),
              "The form sent holds more than 5242880 bytes of fields; the grid was left as it was.");
}
