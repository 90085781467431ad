// The Engine Builder's test submission of one engine against servers on 127.0.0.1: what is sent,
// what the request and capture files hold, and where they go.
#include "builder/testsubmission.h"
#include "builderfixture.h"
#include "core/files.h"
#include "net/httpclient.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <thread>

using namespace lodestar;
using test::Exchange;
using test::LoopbackServer;

namespace {

const Date kToday{2026, 12, 12};

// A builder database with one engine of this method and data line, sending to `cgi`.
BuilderDatabase engineDb(const std::string& cgi, const std::string& method, const std::vector<FieldRow>& rows,
                         const std::function<void(EngineEditor&)>& more = {}) {
    EngineEditor e = test::exampleEngine("Eng");
    e.submitCgi = cgi;
    e.method = method;
    e.rows = rows;
    e.adultOk = true;
    if (more) more(e);
    BuilderDatabase db;
    db.store(e);
    return db;
}

struct Tested {
    RequestOutcome outcome;
    Lines capture; // what the capture file would hold after sending
};

Tested tryEngine(const BuilderDatabase& db, const Profile& profile, int timeout = 0,
                 std::optional<std::string> chosen = std::nullopt) {
    const Lines categories;
    const RequestOutcome outcome = buildRequest(
        testRequestInputs(db, "Eng", profile, categories, {}, kToday, TestVariant{[chosen] { return chosen; }}));
    Tested tested{outcome, {}};
    if (outcome.kind != RequestOutcome::Kind::Built) return tested;
    HttpClient client;
    std::atomic<bool> stopped{false};
    tested.capture = sendTestRecord(client, outcome.record, timeout, stopped);
    return tested;
}

Profile profile() {
    Profile p;
    p[ProfileField::URL] = "http://www.site.com/";
    return p;
}

} // namespace

TEST(TestSubmission, PostAnswerIsCapturedHeaderLinesThenBody) {
    LoopbackServer server([](Exchange& exchange) {
        exchange.sendRaw("HTTP/1.1 200 OK\r\nContent-Length: 24\r\nConnection: close\r\n\r\n"
                         "line one\r\nline two\nthree");
    });
    test::TempDir dir("test-submission");
    const BuilderDatabase db = engineDb(server.url("/cgi"), "POST", {{"url", "$URL$"}, {"cat", "3"}, {}});
    const Tested t = tryEngine(db, profile());
    ASSERT_EQ(t.outcome.kind, RequestOutcome::Kind::Built);
    EXPECT_EQ(t.capture,
              (Lines{"Hdr> Content-Length: 24", "Hdr> Connection: close", "line one", "line two", "three"}));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "POST");
    EXPECT_EQ(server.requests()[0].target, "/cgi");
    EXPECT_EQ(server.requests()[0].body, "url=http%3A%2F%2Fwww%2Esite%2Ecom%2F&cat=3");

    // The request file holds the filled record, ending with the block's last marker line.
    EXPECT_TRUE(keepTestOutcome(dir.path(), "Eng", t.outcome));
    EXPECT_EQ(readFile(dir / "Eng.txt"),
              "Eng\r\nH\r\nP\r\n" + server.url("/cgi") +
                  "\r\nurl=http%3A%2F%2Fwww%2Esite%2Ecom%2F&cat=3\r\n$DAY$\r\n45\r\n$POST$\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Eng.html"));
}

TEST(TestSubmission, GetGoesToTheActionWithTheDataLineAsQuery) {
    LoopbackServer server([](Exchange& exchange) { exchange.respond("200 OK", "found"); });
    const Tested t = tryEngine(engineDb(server.url("/u"), "GET", {{"a", "1"}, {}}), profile());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/u?a=1");
    EXPECT_EQ(t.capture.back(), "found");
}

TEST(TestSubmission, FailuresAreCapturedAsOneLine) {
    LoopbackServer server([](Exchange& exchange) {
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
        ASSERT_FALSE(t.capture.empty());
        EXPECT_EQ(t.capture.back(), c.last);
        if (c.last.starts_with("Failed")) {
            EXPECT_EQ(t.capture.size(), 1u);
        }
    }
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x";
    const Tested refused = tryEngine(engineDb(closed, "GET", {{"a", "1"}, {}}), profile(), 5);
    ASSERT_EQ(refused.capture.size(), 1u);
    EXPECT_TRUE(refused.capture[0].starts_with("Failed : Failed to connect to 127.0.0.1")) << refused.capture[0];
}

TEST(TestSubmission, RefusedAndUnusableEnginesLeaveOnlyACaptureFile) {
    test::TempDir dir("test-submission");
    Profile adult = profile();
    adult.adult = true;
    const BuilderDatabase noAdults =
        engineDb("http://127.0.0.1:9/", "POST", {{"a", "1"}, {}}, [](EngineEditor& e) { e.adultOk = false; });
    const Tested refused = tryEngine(noAdults, adult);
    EXPECT_FALSE(keepTestOutcome(dir.path(), "Eng", refused.outcome));
    EXPECT_EQ(readFile(dir / "Eng.html"), "Eng\r\nDid Not Meet Rules\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Eng.txt"));

    // A category engine whose category the main window has not chosen.
    const BuilderDatabase categories =
        engineDb("http://127.0.0.1:9/", "POST", {{"cat", "$CATF2$"}, {}}, [](EngineEditor& e) {
            e.categoryValues = {"1", "Arts", "2", "Science"};
        });
    const Tested unchosen = tryEngine(categories, profile());
    EXPECT_FALSE(keepTestOutcome(dir.path(), "Cat", unchosen.outcome));
    EXPECT_EQ(readFile(dir / "Cat.html"), "Failed : no category chosen for Eng\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "Cat.txt"));
}

TEST(TestSubmission, ChosenCategoryIsSentByItsPairsFirstLine) {
    LoopbackServer server;
    const BuilderDatabase db = engineDb(server.url("/c"), "POST", {{"cat", "$CATF2$"}, {}}, [](EngineEditor& e) {
        e.categoryValues = {"1", "Arts", "2", "Science"};
    });
    const Tested t = tryEngine(db, profile(), 0, "Science");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].body, "cat=2");
}

TEST(TestSubmission, LongAnswersAreCutAtTheLimit) {
    LoopbackServer server([](Exchange& exchange) { exchange.streamBody(kCaptureBodyLimit + 100000, false); });
    const Tested t = tryEngine(engineDb(server.url("/big"), "POST", {{"a", "1"}, {}}), profile());
    size_t body = 0;
    for (const auto& line : t.capture)
        if (!line.starts_with("Hdr> ")) body += line.size();
    EXPECT_EQ(t.capture.back(), "[Lodestar kept the first 5242880 bytes of this answer; the rest was dropped.]");
    EXPECT_LE(body - t.capture.back().size(), kCaptureBodyLimit);
}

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
    for (const auto& c : cases) {
        const auto file = captureFile(dir.path(), c.engine);
        EXPECT_EQ(file.parent_path(), dir.path()) << c.engine;
        EXPECT_EQ(requestFile(dir.path(), c.engine).parent_path(), dir.path()) << c.engine;
    }
}
