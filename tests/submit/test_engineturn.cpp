// The pieces of an engine's turn: its steps, a form read afresh, the verdict on an answer, the data
// line's pairs, and a turn against pages no form can be read from.
#include "submit/answerverdict.h"
#include "submit/engineturn.h"
#include "submit/exchange.h"
#include "submit/formpairs.h"
#include "submit/freshform.h"
#include "support/loopbackserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

using namespace lodestar;

namespace {

// Builds an engine record with the name, home page, submit page at index 2, form action at index 3
// and data line at index 4. The rules follow, then a final "None" line.
Lines record(Lines rules) {
    Lines lines{"Dir", "http://d/", "http://d/add", "http://d/submit.php", "url=u&token=t0"};
    lines.insert(lines.end(), rules.begin(), rules.end());
    lines.emplace_back("None");
    return lines;
}

// Renders each step of turnSteps as its title and URL, plus the body in brackets when there is
// one, one step per line. A whole turn can then be compared as a single string.
std::string stepsText(const Lines& r) {
    std::string out;
    for (const auto& step : turnSteps(r))
        out += step.title() + " " + step.url + (step.body.empty() ? "" : " [" + step.body + "]") + "\n";
    return out;
}

} // namespace

// A $GET$ form step puts the data line after the action as a query and still carries it as the
// body, while $POST$ sends it only as the body. $FRESH$ adds a GET of the submit page before the
// form. A $LOGIN$ section of URL and body adds a GET and a POST of the login page, and then a GET
// of the submit page.
TEST(EngineTurn, StepsFollowTheMarkers) {
    const struct {
        Lines rules;
        std::string steps;
    } cases[] = {
        {{"$GET$"}, "GET form http://d/submit.php?url=u&token=t0 [url=u&token=t0]\n"},
        {{"$POST$"}, "POST form http://d/submit.php [url=u&token=t0]\n"},
        {{"$FRESH$", "$POST$"}, "GET submit page http://d/add\nPOST form http://d/submit.php [url=u&token=t0]\n"},
        {{"$LOGIN$", "http://d/login", "u=me&p=pw", "$END$", "$GET$"},
         "GET login page http://d/login\nPOST login http://d/login [u=me&p=pw]\nGET submit page http://d/add\n"
         "GET form http://d/submit.php?url=u&token=t0 [url=u&token=t0]\n"},
        {{}, ""}, // no method: nothing is sent
    };
    // Streaming the rule count tells which case failed.
    for (const auto& c : cases)
        EXPECT_EQ(stepsText(record(c.rules)), c.steps) << c.rules.size();

    // The $LITERAL$ section names "token" and then an empty line before its $END$.
    const Lines fresh =
        record({"$FRESH$", "$PASSED$", "Thanks", "$END$", "$POST$", "$LITERAL$", "token", "", "$END$"});
    // describeTurn numbers the steps and notes that the post may go wherever the fetched form now
    // points. It also says which literal names take the page's hidden values, and it ends with the
    // $PASSED$ text the answer must hold.
    EXPECT_EQ(describeTurn(fresh),
              (Lines{"1. GET submit page http://d/add",
                     "2. POST form http://d/submit.php (or where the submit page's form goes now)",
                     "   body: url=u&token=t0 (the submit page's hidden values replace those of token)",
                     "Passed when the answer holds \"Thanks\""}));
}

// refreshForm takes the fetched page, its URL, the record's data line, the literal names joined by
// "&", the recorded action and whether a login form is sought. It returns either a FreshForm or a
// reason. The first form on the page also has a hidden token, yet the second form is the one
// chosen in every case.
TEST(EngineTurn, AFetchedFormGivesItsHiddenValuesToLiteralPairsOnly) {
    const std::string page =
        "<form action='/search'><input type=hidden name=token value=wrong><input name=q></form>"
        "<form action='submit.php?s=9' method=post><input type=hidden name=token value='a&amp;b'>"
        "<input type=hidden name=url value=theirs><input name=cat value=5></form>";
    const struct {
        std::string action, literal, line, wantLine, wantAction;
    } cases[] = {
        // Found by its action; the placeholder-filled url keeps its value, the token is encoded.
        {"http://d/submit.php?s=9", "token", "url=mine&token=old", "url=mine&token=a%26b",
         "http://d/submit.php?s=9"},
        // The action changed: found by its field names, and its action is the one to use now.
        {"http://d/submit.php", "token&url", "token=old&url=x&cat=1", "token=a%26b&url=theirs&cat=1",
         "http://d/submit.php?s=9"},
        // A visible field is never replaced, literal or not.
        {"", "cat&token", "cat=1&token=old", "cat=1&token=a%26b", "http://d/submit.php?s=9"},
    };
    for (const auto& c : cases) {
        const auto fresh = refreshForm(page, "http://d/add", c.line, c.literal, c.action, false);
        // On failure the reason string is printed with the assertion.
        ASSERT_TRUE(std::holds_alternative<FreshForm>(fresh)) << std::get<std::string>(fresh);
        EXPECT_EQ(std::get<FreshForm>(fresh).dataLine, c.wantLine) << c.line;
        EXPECT_EQ(std::get<FreshForm>(fresh).action, c.wantAction) << c.line;
    }
    // A page without any form ends with a reason string instead of a FreshForm.
    const auto none = refreshForm("<p>Closed for maintenance</p>", "http://d/add", "url=x", "", "", false);
    EXPECT_EQ(std::get<std::string>(none), "the submit page has no form for it");
    // A login page: the form with a password field wins over one that shares a name.
    const auto login = refreshForm("<form action=/find><input name=user></form>"
                                   "<form action=/in method=post><input name=user><input type=password name=pw>"
                                   "<input type=hidden name=csrf value=c1></form>",
                                   "http://d/login", "user=me&pw=x&csrf=0", "csrf", "", true);
    ASSERT_TRUE(std::holds_alternative<FreshForm>(login));
    EXPECT_EQ(std::get<FreshForm>(login).action, "http://d/in");
    EXPECT_EQ(std::get<FreshForm>(login).dataLine, "user=me&pw=x&csrf=c1");
}

// judgeAnswer reads the answer as shown text: tags are dropped, entities decoded, runs of white
// space joined and case ignored. Any $FAILED$ text fails the answer, even beside a passed text.
// When no passed text is found, the reason quotes the first one.
TEST(EngineTurn, AnAnswerIsJudgedByItsTexts) {
    const Lines judged = record({"$PASSED$", "Thank you", "Site added", "$END$", "$FAILED$", "Repeat URL",
                                 "Invalid e-mail", "$END$", "$POST$"});
    // Without $PASSED$ texts, an answer passes unless it holds a password input, which is matched
    // ignoring case.
    const Lines plain = record({"$POST$"});
    // A record with a $LOGIN$ section is not failed for a password field in the answer.
    const Lines login = record({"$LOGIN$", "http://d/l", "u=1", "$END$", "$POST$"});
    const struct {
        const Lines* record;
        std::string body;
        bool passed;
        std::string reason;
    } cases[] = {
        {&judged, "<h1>THANK YOU!</h1>", true, ""},
        {&judged, "<h1>Thank&nbsp;you</h1>", true, ""},  // found in the text as shown
        {&judged, "<p>Thank\r\n   you</p>", true, ""},   // a line break in the page
        {&judged, "<b>Site</b> <i>added</i>", true, ""}, // across tags
        {&judged, "<p>Thank you. Repeat URL!</p>", false, "Answer says \"Repeat URL\""}, // a failure text wins
        {&judged, "<p>Invalid e-mail</p>", false, "Answer says \"Invalid e-mail\""},
        {&judged, "<p>Welcome</p>", false, "Answer lacks \"Thank you\""},
        {&judged, "", false, "Answer lacks \"Thank you\""},
        {&plain, "<p>ok</p>", true, ""},
        {&plain, "<p>Forgot your password?</p>", true, ""}, // the word alone is no login form
        {&plain, "<form><INPUT TYPE=Password name=p></form>", false, "The engine asks to log in"},
        {&login, "<form><input type=password name=p></form>", true, ""}, // its login was judged before
    };
    for (const auto& c : cases) {
        const Verdict verdict = judgeAnswer(*c.record, c.body);
        EXPECT_EQ(verdict.passed, c.passed) << c.body;
        EXPECT_EQ(verdict.reason, c.reason) << c.body;
    }
}

// splitPairs and joinPairs give a line back as written: empty values, a pair without "=", "="
// inside a value and still-encoded escapes all survive. Only the empty pairs left by "&&" or a
// trailing "&" are dropped, and a value is everything after the first "=". formDecode turns "+"
// into a space and "%XX" into its byte, leaving the incomplete "%2" as it is.
TEST(EngineTurn, DataLinePairsComeBackAsTheyWere) {
    for (const std::string line : {"a=1&b=&c", "x=%41+b&y=1=2", ""})
        EXPECT_EQ(joinPairs(splitPairs(line)), line);
    EXPECT_EQ(joinPairs(splitPairs("a=1&&b=2&")), "a=1&b=2");
    EXPECT_EQ(splitPairs("y=1=2")[0].value, "1=2");
    EXPECT_EQ(formDecode("cat%5B%5D+x%2"), "cat[] x%2");
}

// Each path makes the turn fail at the submit page in its own way, and the reason is prefixed with
// "Submit page:", because $FRESH$ fetches that page first. Only "/ok" serves a form, whose hidden
// t=1 replaces the record's t=0 because t is listed under $LITERAL$.
TEST(EngineTurn, AHostileSubmitPageEndsTheTurnWithAReason) {
    test::LoopbackServer server([](test::Exchange& ex) {
        const std::string& target = ex.request().target;
        if (target == "/loop")
            ex.redirect("/loop");
        else if (target == "/big")
            ex.streamBody(2ull << 20);
        else if (target == "/image")
            ex.respond("200 OK", std::string("\x89PNG\r\n\x1a\n", 8), {"Content-Type: image/png"});
        else if (target == "/hang")
            ex.hang();
        else if (target == "/gone")
            ex.respond("410 Gone");
        else
            ex.respond("200 OK", "<form action=/submit method=post><input type=hidden name=t value=1></form>");
    });
    const struct {
        std::string page;
        int status;
        std::string reason;
    } cases[] = {
        {"/loop", 0, "Submit page: Maximum (10) redirects followed"},
        {"/big", 0, "Submit page: The answer is larger than 1048576 bytes"},
        {"/image", 200, "Submit page: not a web page (image/png)"},
        {"/hang", 404, "Submit page: Connection aborted on request"},
        {"/gone", 410, "Submit page: Gone"},
        {"/ok", 200, ""},
    };
    for (const auto& c : cases) {
        // The submit page is the case's path on the server and the action is its /submit, so only
        // the first fetch differs between cases.
        const Lines r{"E",
                      "h",
                      server.url(c.page),
                      server.url("/submit"),
                      "t=0",
                      "$FRESH$",
                      "$POST$",
                      "$LITERAL$",
                      "t",
                      "",
                      "$END$",
                      "None"};
        const ExchangeResult result = httpExchange(r, 2);
        // Only an empty expected reason means a pass, and a passed turn reports "OK" as its
        // reason.
        EXPECT_EQ(result.kind, c.reason.empty() ? ExchangeResult::Kind::Passed : ExchangeResult::Kind::Failed)
            << c.page;
        EXPECT_EQ(result.status, c.status) << c.page;
        EXPECT_EQ(result.reason, c.reason.empty() ? "OK" : c.reason) << c.page;
    }
    // The form's own hidden value went with the one post that was sent.
    const auto requests = server.requests();
    // All the recorded requests are searched for a POST, which can only be the /ok turn's, since
    // every other turn stops at its submit page.
    const auto posted =
        std::find_if(requests.begin(), requests.end(), [](const auto& q) { return q.method == "POST"; });
    ASSERT_NE(posted, requests.end());
    EXPECT_EQ(posted->body, "t=1");
}
