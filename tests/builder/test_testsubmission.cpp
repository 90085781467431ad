// The Engine Builder's test submission of one engine against servers on 127.0.0.1: what is sent,
// what the request and capture files hold, and where they go.
#include "builder/testsubmission.h"
#include "builderfixture.h"
#include "core/files.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <thread>

using namespace lodestar;
using test::LoopbackServer;

namespace {

// A fixed day keeps the built records, and the request file's $DAY$ line, the same on every run.
const Date kToday{2026, 12, 12};

// A builder database with one engine of this method and data line, sending to `cgi`.
BuilderDatabase engineDb(const std::string& cgi, const std::string& method, const std::vector<FieldRow>& rows,
                         const std::function<void(EngineEditor&)>& more = {}) {
    // The fixture supplies everything else about the engine. Every call here ends its rows with an
    // empty FieldRow.
    EngineEditor e = test::exampleEngine("Eng");
    e.submitCgi = cgi;
    e.method = method;
    e.rows = rows;
    // Adult sites are accepted unless `more` says otherwise, as the refusal test does.
    e.adultOk = true;
    if (more) more(e);
    BuilderDatabase db;
    db.store(e);
    return db;
}

struct Tested {
    RequestOutcome outcome;
    TestResult result; // what sending it came to
};

// Builds the test request with no categories ticked. Only a Built outcome is sent; otherwise the
// result stays default-constructed. The stop flag stays false, so the submission runs to its end,
// and a time-out of 0 never aborts.
Tested tryEngine(const BuilderDatabase& db, const Profile& profile, int timeout = 0,
                 std::optional<int> category = std::nullopt) {
    const Lines categories;
    const RequestOutcome outcome =
        buildRequest(testRequestInputs(db, "Eng", profile, categories, {}, kToday, category));
    Tested tested{outcome, {}};
    if (outcome.kind != RequestOutcome::Kind::Built) return tested;
    std::atomic<bool> stopped{false};
    tested.result = TestSubmission(outcome.record, timeout).run(stopped);
    return tested;
}

// A profile with only the site's URL filled in.
Profile profile() {
    Profile p;
    p[ProfileField::URL] = "http://www.site.com/";
    return p;
}

} // namespace

// Content-Length 24 covers "line one\r\nline two\nthree": 8+2+8+1+5. The capture starts with the
// header lines prefixed "Hdr> ", without the status line, then the body split at both CRLF and LF.
TEST(TestSubmission, PostAnswerIsCapturedHeaderLinesThenBody) {
    LoopbackServer server([](test::Exchange& exchange) {
        exchange.sendRaw("HTTP/1.1 200 OK\r\nContent-Length: 24\r\nConnection: close\r\n\r\n"
                         "line one\r\nline two\nthree");
    });
    test::TempDir dir("test-submission");
    const BuilderDatabase db = engineDb(server.url("/cgi"), "POST", {{"url", "$URL$"}, {"cat", "3"}, {}});
    const Tested t = tryEngine(db, profile());
    ASSERT_EQ(t.outcome.kind, RequestOutcome::Kind::Built);
    EXPECT_EQ(t.result.capture,
              (Lines{"Hdr> Content-Length: 24", "Hdr> Connection: close", "line one", "line two", "three"}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].target, "/cgi");
    // The URL is sent with ":", "/" and "." percent-encoded as well.
    EXPECT_EQ(server.requests()[0].body, "url=http%3A%2F%2Fwww%2Esite%2Ecom%2F&cat=3");

    // The request file holds the filled record, ending with the block's last marker line.
    EXPECT_FALSE(keepTestOutcome(dir.path(), "Eng", t.outcome)); // nothing ended it before sending
    // Lines are joined with CRLF: the engine name, two lines from the fixture, the action, the
    // filled data line, the day count and the method marker.
    EXPECT_EQ(readFile(dir / "Eng.txt"),
              "Eng\r\nH\r\nP\r\n" + server.url("/cgi") +
                  "\r\nurl=http%3A%2F%2Fwww%2Esite%2Ecom%2F&cat=3\r\n$DAY$\r\n45\r\n$POST$\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Eng.html"));
}

// GET puts the data line after the action's path as its query.
TEST(TestSubmission, GetGoesToTheActionWithTheDataLineAsQuery) {
    LoopbackServer server([](test::Exchange& exchange) { exchange.respond("200 OK", "found"); });
    const Tested t = tryEngine(engineDb(server.url("/u"), "GET", {{"a", "1"}, {}}), profile());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/u?a=1");
    EXPECT_EQ(t.result.capture.back(), "found");
}

// Each failure is captured as one "Failed : " line. A server that never answers is aborted by the
// one-second time-out, and a 404 gives its status text.
TEST(TestSubmission, FailuresAreCapturedAsOneLine) {
    LoopbackServer server([](test::Exchange& exchange) {
        const std::string& target = exchange.request().target;
        if (target == "/slow") return exchange.hang();
        if (target == "/late") {
            // Longer than the one second the time-out allows elsewhere in this test.
            std::this_thread::sleep_for(std::chrono::milliseconds(1300));
            return exchange.respond("200 OK", "late but whole");
        }
        exchange.respond("404 Not Found", "no");
    });
    const struct {
        const char* path;
        int timeout;
        std::string last;
    } cases[] = {
        {"/slow", 1, "Failed : Connection aborted on request"},
        {"/late", 0, "late but whole"}, // a time-out of 0 never aborts
        {"/gone", 1, "Failed : Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Tested t = tryEngine(engineDb(server.url(c.path), "POST", {{"a", "1"}, {}}), profile(), c.timeout);
        ASSERT_FALSE(t.result.capture.empty());
        EXPECT_EQ(t.result.capture.back(), c.last);
        // Only failures are checked for size, since a success also captures header lines.
        if (c.last.starts_with("Failed")) {
            EXPECT_EQ(t.result.capture.size(), 1u);
        }
    }
    // A port nothing listens on, so connecting is refused.
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x";
    const Tested refused = tryEngine(engineDb(closed, "GET", {{"a", "1"}, {}}), profile(), 5);
    ASSERT_EQ(refused.result.capture.size(), 1u);
    EXPECT_TRUE(refused.result.capture[0].starts_with("Failed : Failed to connect to 127.0.0.1"))
        << refused.result.capture[0];
}

// Both engines stop while the request is built, so port 9 is never contacted. Only the capture
// file is written: a refusal holds the engine name and "Did Not Meet Rules", an unknown character
// set only the failure line.
TEST(TestSubmission, RefusedAndUnusableEnginesLeaveOnlyACaptureFile) {
    test::TempDir dir("test-submission");
    Profile adult = profile();
    adult.adult = true;
    const BuilderDatabase noAdults =
        engineDb("http://127.0.0.1:9/", "POST", {{"a", "1"}, {}}, [](EngineEditor& e) { e.adultOk = false; });
    const auto refused = keepTestOutcome(dir.path(), "Eng", tryEngine(noAdults, adult).outcome);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->outcome, TestResult::Outcome::Refused);
    EXPECT_EQ(refused->reason, "it takes no adult sites");
    EXPECT_EQ(readFile(dir / "Eng.html"), "Eng\r\nDid Not Meet Rules\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Eng.txt"));

    // An engine whose form's character set is unknown cannot be built.
    const BuilderDatabase unknownSet =
        engineDb("http://127.0.0.1:9/", "POST", {{"a", "1"}, {}}, [](EngineEditor& e) {
            e.sessionLines = {"$CHARSET$", "no-such-set"};
        });
    const auto skipped = keepTestOutcome(dir.path(), "Set", tryEngine(unknownSet, profile()).outcome);
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->outcome, TestResult::Outcome::Failed);
    EXPECT_EQ(readFile(dir / "Set.html"), "Failed : its character set \"no-such-set\" is unknown\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Set.txt"));
}

// A run's inputs are built by hand with the choice as text, and the test's inputs come from
// testRequestInputs with the same number; the records must match. The choice counts from 0. Under
// $CATF2$, choice 1 is the second pair, whose first line "102" is sent. Under $CATF1$, choice 2 is
// the third line, "Sports". record[4] is the filled data line.
TEST(TestSubmission, ATestAndARunOfTheSameChoiceBuildTheSameRequest) {
    const struct {
        const char* name;
        Lines values;
        std::string field;
        int choice;
        std::string sent;
    } cases[] = {
        {"CATF2 sends the first line of the pair",
         {"101", "Arts &amp; Culture", "102", "Science"},
         "$CATF2$",
         1,
         "cat=102"},
        {"CATF1 sends the line", {"Arts", "Science", "Sports"}, "$CATF1$", 2, "cat=Sports"},
    };
    const Profile p = profile();
    const Lines ticked;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BuilderDatabase db = engineDb("http://127.0.0.1:9/", "POST", {{"cat", c.field}, {}},
                                            [&](EngineEditor& e) { e.categoryValues = c.values; });
        const Lines block = db.engineBlock("Eng");
        EXPECT_TRUE(needsCategory(block));
        RequestInputs run;
        run.block = block;
        run.profile = &p;
        run.selectedCategories = &ticked;
        run.siteChoice = std::to_string(c.choice);
        run.today = kToday;
        const RequestOutcome ran = buildRequest(run);
        const RequestOutcome tested = buildRequest(testRequestInputs(db, "Eng", p, ticked, {}, kToday, c.choice));
        ASSERT_EQ(ran.kind, RequestOutcome::Kind::Built) << ran.reason;
        ASSERT_EQ(tested.kind, RequestOutcome::Kind::Built) << tested.reason;
        EXPECT_EQ(tested.record[4], c.sent);
        // The run's record ends with "None" for its proxy; the test's, which goes without one, does not.
        Lines withoutProxy = ran.record;
        ASSERT_EQ(withoutProxy.back(), "None");
        withoutProxy.pop_back();
        EXPECT_EQ(tested.record, withoutProxy);
    }
    // needsCategory is false without a category placeholder.
    EXPECT_FALSE(needsCategory(engineDb("u", "POST", {{"a", "1"}, {}}).engineBlock("Eng")));
    // A category field whose list is empty offers nothing to choose.
    EXPECT_FALSE(needsCategory(engineDb("u", "POST", {{"cat", "$CATF1$"}, {}}).engineBlock("Eng")));
}

// With $FRESH$, the submit page /form is fetched first. Its current hidden value T2 replaces the
// stored T1 in the POST, and the 303 redirect is followed to /thanks, making 3 requests. The
// status, address and content type are the final answer's. "Passed" comes from the answer holding
// the $PASSED$ text, and submitPage keeps the fetched form page.
TEST(TestSubmission, TheTestIsTheRunsTurnAndItsAnswerIsKept) {
    LoopbackServer server([](test::Exchange& exchange) {
        const std::string& target = exchange.request().target;
        if (target == "/form")
            return exchange.respond("200 OK",
                                    "<form method=post action=/fresh><input type=hidden name=tok value=T2>"
                                    "<input name=url></form>",
                                    {"Content-Type: text/html"});
        if (target == "/thanks")
            return exchange.respond("200 OK", "<h1>Thank you</h1>", {"Content-Type: text/html"});
        exchange.redirect("/thanks", "303 See Other");
    });
    // The submit page is fetched afresh for its current token, as a run does.
    const BuilderDatabase fresh =
        engineDb(server.url("/fresh"), "POST", {{"tok", "T1"}, {"url", "$URL$"}, {}}, [&](EngineEditor& e) {
            e.submitUrl = server.url("/form");
            e.sessionLines = {"$FRESH$", "$PASSED$", "Thank you", "$END$"};
        });
    const TestResult r = tryEngine(fresh, profile()).result;
    ASSERT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(server.requests()[1].body, "tok=T2&url=http%3A%2F%2Fwww%2Esite%2Ecom%2F");
    EXPECT_EQ(r.outcome, TestResult::Outcome::Sent);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.reason, "Passed");
    EXPECT_EQ(r.answer, "<h1>Thank you</h1>");
    EXPECT_EQ(r.answerUrl, server.url("/thanks"));
    EXPECT_EQ(r.contentType, "text/html");
    EXPECT_NE(r.submitPage.find("value=T2"), std::string::npos);
    EXPECT_EQ(r.capture.back(), "<h1>Thank you</h1>");

    // An answer the engine's texts judge failed was still sent and answered: the person judges it.
    const BuilderDatabase lacking = engineDb(server.url("/thanks"), "POST", {{"a", "1"}, {}}, [](EngineEditor& e) {
        e.sessionLines = {"$PASSED$", "Listed", "$END$"};
    });
    const TestResult judged = tryEngine(lacking, profile()).result;
    // The outcome stays Sent, and only the reason names the missing text.
    EXPECT_EQ(judged.outcome, TestResult::Outcome::Sent);
    EXPECT_EQ(judged.reason, "Answer lacks \"Listed\"");
    EXPECT_EQ(judged.answer, "<h1>Thank you</h1>");
    EXPECT_TRUE(judged.submitPage.empty()); // its turn fetched no submit page

    // A submit page that no longer holds the form: the submission was never sent.
    const BuilderDatabase gone = engineDb(server.url("/fresh"), "POST", {{"a", "1"}, {}}, [&](EngineEditor& e) {
        e.submitUrl = server.url("/thanks");
        e.sessionLines = {"$FRESH$"};
    });
    const TestResult unsent = tryEngine(gone, profile()).result;
    // The fetched submit page has no form to refresh the token from, so nothing is posted and the
    // reason starts with "Submit page: ".
    EXPECT_EQ(unsent.outcome, TestResult::Outcome::Failed);
    EXPECT_TRUE(unsent.reason.starts_with("Submit page: ")) << unsent.reason;

    // Stopped before it starts: nothing is sent.
    const size_t before = server.requests().size();
    const BuilderDatabase plain = engineDb(server.url("/thanks"), "POST", {{"a", "1"}, {}});
    const RequestOutcome built = buildRequest(testRequestInputs(plain, "Eng", profile(), {}, {}, kToday, {}));
    // A stop flag already set before run() is reached aborts without any request.
    std::atomic<bool> stopped{true};
    const TestResult cancelled = TestSubmission(built.record, 0).run(stopped);
    EXPECT_EQ(cancelled.outcome, TestResult::Outcome::Failed);
    EXPECT_EQ(cancelled.capture, Lines{"Failed : Connection aborted on request"});
    EXPECT_EQ(server.requests().size(), before);
}

TEST(TestSubmission, AnAnswerBeyondTheRunsLimitFailsAsInARun) {
    // The streamed answer is 100000 bytes beyond kAnswerLimit, so the test fails on size with the
    // same message a run gives.
    LoopbackServer server([](test::Exchange& exchange) { exchange.streamBody(kAnswerLimit + 100000, false); });
    const Tested t = tryEngine(engineDb(server.url("/big"), "POST", {{"a", "1"}, {}}), profile());
    EXPECT_EQ(t.result.outcome, TestResult::Outcome::Failed);
    EXPECT_EQ(t.result.capture, Lines{"Failed : The answer is larger than 1048576 bytes"});
}

// Slashes, backslashes, tabs, CR and LF become "_", and so does each ".." pair, while a single dot
// stays: "../../" gives six underscores and "v1.2 ..." keeps its last dot. Names are cut to at
// most 200 bytes without splitting a UTF-8 character. 198 x's plus the two-byte "é" fit exactly,
// while with 199 x's the "é" is dropped whole.
TEST(TestSubmission, EngineNamesNeverLeadOutOfTheCaptureFolder) {
    const struct {
        std::string engine;
        std::string name;
    } cases[] = {
        {"Alpha Search", "Alpha Search"},
        {"../../etc/passwd", "______etc_passwd"},
        {"a\\b/c", "a_b_c"},
        {"..", "__"},
        {"v1.2 ...", "v1.2 __."},
        {"tab\there\r\nnew", "tab_here__new"},
        {"Zoë", "Zoë"},
        {std::string(198, 'x') + "é", std::string(198, 'x') + "é"},
        {std::string(199, 'x') + "é", std::string(199, 'x')}, // cut before the character, not inside it
    };
    for (const auto& c : cases)
        EXPECT_EQ(captureName(c.engine), c.name) << c.engine;
    test::TempDir dir("test-submission");
    // For every name, both the capture file and the request file lie directly in the given folder.
    for (const auto& c : cases) {
        const auto file = captureFile(dir.path(), c.engine);
        EXPECT_EQ(file.parent_path(), dir.path()) << c.engine;
        EXPECT_EQ(requestFile(dir.path(), c.engine).parent_path(), dir.path()) << c.engine;
    }
}
