// Engines with a body template ($BODY$): each value escaped for the body's content type, "$PAGES$", the
// feed address, the templates that cannot be used, and a JSON body with the project's pages sent to a
// server on loopback.
#include "core/datetext.h"
#include "data/projectfile.h"
#include "submit/bodytemplate.h"
#include "submit/engineturn.h"
#include "submit/exchange.h"
#include "submit/protocolchecks.h"
#include "submit/requestbuilder.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

using namespace lodestar;
using Kind = RequestOutcome::Kind;

namespace {

const std::string kSite = "https://shop.example/";
const std::string kFeed = "https://shop.example/feed.xml";

// An engine block posting to `action`; `body` is the section's lines (content type first), none for no
// section.
Lines block(const std::string& action, const std::string& data, const Lines& body, const Lines& rules = {}) {
    Lines lines{"$Eng$", "http://home/", "http://home/add", action, data};
    if (!body.empty()) {
        lines.emplace_back("$BODY$");
        lines.insert(lines.end(), body.begin(), body.end());
        lines.emplace_back("$END$");
    }
    lines.insert(lines.end(), rules.begin(), rules.end());
    lines.emplace_back("$POST$");
    return lines;
}

Profile profile() {
    Profile p;
    p[ProfileField::URL] = kSite;
    // Every character each kind escapes, and a placeholder that must stay text.
    p[ProfileField::URLTitle] = "Tom & Jerry's \"Best\" <Shop> $PASS$";
    p[ProfileField::Pass] = "k3y-secret-1234";
    p[ProfileField::Feed] = kFeed;
    return p;
}

RequestOutcome build(Lines engine, const Profile& p, const std::function<void(RequestInputs&)>& setup = {}) {
    ::setenv("LC_ALL", "C", 1);
    RequestInputs in;
    in.block = std::move(engine);
    in.today = Date{2026, 12, 12};
    in.profile = &p;
    if (setup) setup(in);
    return buildRequest(in);
}

// The one step a built body engine takes, with its body.
struct Sent {
    std::string url, contentType, body;
};
Sent sent(const RequestOutcome& outcome) {
    const auto steps = turnSteps(outcome.record);
    if (outcome.kind != Kind::Built || steps.size() != 1 || steps[0].kind != TurnStep::Kind::Body) return {};
    const size_t line = steps[0].recordLine;
    return {steps[0].url, outcome.record[line - 1], unescapeText(outcome.record[line])};
}

} // namespace

TEST(BodyTemplate, ValuesAndPagesAreEscapedForTheContentType) {
    const std::string value = "a&b <c> \"d\" 'e'\t\r\n\x01\\é";
    const std::vector<std::string> pages{"https://s.example/a?x=1&y=2", "https://s.example/\"q\""};
    const struct {
        BodyKind kind;
        std::string value, pages;
    } cases[] = {
        {BodyKind::Json, "a&b <c> \\\"d\\\" 'e'\\u0009\\u000d\\u000a\\u0001\\\\é",
         "[\"https://s.example/a?x=1&y=2\",\"https://s.example/\\\"q\\\"\"]"},
        // A control character XML cannot hold at all is left out.
        {BodyKind::Xml, "a&amp;b &lt;c&gt; &quot;d&quot; &#39;e&#39;&#9;&#13;&#10;\\é",
         "<value><string>https://s.example/a?x=1&amp;y=2</string></value>"
         "<value><string>https://s.example/&quot;q&quot;</string></value>"},
        {BodyKind::Form, "a%26b+%3Cc%3E+%22d%22+%27e%27%09%0D%0A%01%5C%C3%A9",
         "https%3A%2F%2Fs%2Eexample%2Fa%3Fx%3D1%26y%3D2%0Ahttps%3A%2F%2Fs%2Eexample%2F%22q%22"},
        {BodyKind::Text, value, "https://s.example/a?x=1&y=2\nhttps://s.example/\"q\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapedForBody(c.kind, value), c.value) << static_cast<int>(c.kind);
        EXPECT_EQ(pagesForBody(c.kind, pages), c.pages) << static_cast<int>(c.kind);
    }
    const struct {
        std::string type;
        std::optional<BodyKind> kind;
    } types[] = {{"application/json", BodyKind::Json}, {"Text/XML; charset=UTF-8", BodyKind::Xml},
                 {" text/plain ", BodyKind::Text},     {"application/x-www-form-urlencoded", BodyKind::Form},
                 {"application/xml", std::nullopt},    {"", std::nullopt}};
    for (const auto& t : types)
        EXPECT_EQ(bodyKind(t.type), t.kind) << t.type;
}

TEST(BodyTemplate, EachKindIsFilledAndPostedToLineThreeWithLineFourAsItsQuery) {
    const struct {
        std::string action, data;
        Lines body;
        std::string url, sent;
    } cases[] = {
        {"http://ping.example/api",
         "",
         {"application/json", "{", "\"title\": \"$URLTITLE$\",", "\"urlList\": $PAGES$", "}"},
         "http://ping.example/api",
         "{\n\"title\": \"Tom & Jerry's \\\"Best\\\" <Shop> $PASS$\",\n\"urlList\": "
         "[\"https://shop.example/\"]\n}"},
        {"http://ping.example/RPC2",
         "key=$PASS$",
         {"text/xml", "<value><string>$URLTITLE$</string></value>"},
         "http://ping.example/RPC2?key=k3y%2Dsecret%2D1234",
         "<value><string>Tom &amp; Jerry&#39;s &quot;Best&quot; &lt;Shop&gt; $PASS$</string></value>"},
        {"http://ping.example/p?v=1",
         "key=$PASS$",
         {"text/plain", "$URLTITLE$", "$PAGES$"},
         "http://ping.example/p?v=1&key=k3y%2Dsecret%2D1234",
         "Tom & Jerry's \"Best\" <Shop> $PASS$\nhttps://shop.example/"},
        // A form's lines are its pairs.
        {"http://ping.example/f",
         "",
         {"application/x-www-form-urlencoded", "title=$URLTITLE$", "feed=$FEED$"},
         "http://ping.example/f",
         "title=Tom+%26+Jerry%27s+%22Best%22+%3CShop%3E+%24PASS%24&feed=https%3A%2F%2Fshop%2Eexample%2Ffeed%"
         "2Exml"},
    };
    for (const auto& c : cases) {
        const auto outcome = build(block(c.action, c.data, c.body), profile());
        ASSERT_EQ(outcome.kind, Kind::Built) << outcome.reason;
        const Sent request = sent(outcome);
        EXPECT_EQ(request.url, c.url);
        EXPECT_EQ(request.contentType, c.body[0]);
        EXPECT_EQ(request.body, c.sent);
    }
}

TEST(BodyTemplate, ItsLinesAreNoRulesAndAFeedIsNeededWhereItIsUsed) {
    Profile adult = profile();
    adult.adult = true;
    // "$ADULT$" inside the body is text of the body, not the engine's rule.
    const auto outcome = build(block("http://p/", "", {"text/plain", "$ADULT$"}), adult);
    ASSERT_EQ(outcome.kind, Kind::Built) << outcome.reason;
    EXPECT_EQ(sent(outcome).body, "$ADULT$");
    // Found by the fuzzer: a line of the block that reads as another marker ("$Json$", as an engine named Json
    // starts) does not turn the post of the body into that marker's requests.
    Lines json = block("http://p/", "", {"text/plain", "x"}, {"$Json$"});
    json[0] = "$Json$";
    EXPECT_EQ(sent(build(json, profile())).body, "x");
    json.pop_back(); // without its method line it is never sent, whatever else it holds
    EXPECT_TRUE(turnSteps(build(json, profile()).record).empty());

    Profile noFeed = profile();
    noFeed[ProfileField::Feed].clear();
    const struct {
        Lines engine;
        std::string data, body;
    } cases[] = {
        {block("http://p/", "hub.mode=publish&hub.url=$FEED$", {}),
         "hub.mode=publish&hub.url=https%3A%2F%2Fshop%2Eexample%2Ffeed%2Exml", ""},
        {block("http://p/", "", {"text/xml", "<string>$FEED$</string>"}), "", "<string>" + kFeed + "</string>"},
    };
    for (const auto& c : cases) {
        const auto refused = build(c.engine, noFeed);
        EXPECT_EQ(refused.kind, Kind::Refused);
        EXPECT_EQ(refused.reason, "no feed address");
        const auto built = build(c.engine, profile());
        ASSERT_EQ(built.kind, Kind::Built) << built.reason;
        EXPECT_EQ(built.record[4], c.data);
        EXPECT_EQ(sent(built).body, c.body);
    }
}

TEST(BodyTemplate, ATemplateThatCannotBeSentSkipsTheEngineWithTheReason) {
    const std::string longLine(kBodyTemplateLimit, 'x');
    const struct {
        Lines engine;
        std::string reason;
    } cases[] = {
        {{"$Eng$", "h", "s", "http://p/", "", "$BODY$", "text/plain", "x", "$POST$"},
         "the section $BODY$ has no \"$END$\" line"},
        {block("http://p/", "", {"application/xml", "<a/>"}),
         "its body's content type \"application/xml\" is none of application/json, text/xml, text/plain, "
         "application/x-www-form-urlencoded"},
        {{"$Eng$", "h", "s", "http://p/", "", "$BODY$", "$END$", "$POST$"}, "its body has no content type"},
        {block("http://p/", "", {"text/plain", longLine}), "its body is longer than 65536 bytes"},
        {block("http://p/", "", {"text/plain", "a\x01"}), "its body holds a control character (01 or 02)"},
        {block("http://p/", "", {"text/plain", "x"}, {"$FRESH$"}),
         "its body cannot be sent in a form fetched first ($FRESH$, $LOGIN$)"},
        {block("http://p/", "", {"text/plain", "x"}, {"$INDEXNOW$"}), "it has both $BODY$ and $INDEXNOW$"},
        {block("http://p/", "", {"text/plain", "x"}, {"$BODY$", "text/plain", "y", "$END$"}),
         "it has more than one $BODY$ line"},
        // Found by the fuzzer: a data line "$BODY$" read as the filled body's marker.
        {block("http://p/", "$BODY$", {"text/plain", "x"}), "it has more than one $BODY$ line"},
        {block("http://p/", "", {"text/plain", "x"}, {"$PASSED$", "$body$", "$END$"}),
         "it has more than one $BODY$ line"},
    };
    for (const auto& c : cases) {
        const auto outcome = build(c.engine, profile());
        EXPECT_EQ(outcome.kind, Kind::Skipped) << c.reason;
        EXPECT_EQ(outcome.reason, c.reason);
    }
    // Thousands of "$PAGES$" in a template of the allowed size do not make a body of gigabytes.
    SitePages many(2000, SitePage{});
    for (size_t i = 0; i < many.size(); ++i)
        many[i].url = kSite + std::string(1000, 'p') + std::to_string(i);
    std::string pagesLine;
    while (pagesLine.size() + 7 < kBodyTemplateLimit)
        pagesLine += "$PAGES$";
    const auto huge = build(block("http://p/", "", {"text/plain", pagesLine}), profile(),
                            [&](RequestInputs& in) { in.pages = &many; });
    EXPECT_EQ(huge.kind, Kind::Skipped);
    EXPECT_EQ(huge.reason, "its body would be larger than 33554432 bytes");
}

TEST(BodyTemplate, AJsonEngineIsSentTheProjectsChangedPages) {
    test::LoopbackServer server([](test::Exchange& exchange) { exchange.respond("202 Accepted"); });
    const test::TempDir project("bodypages");
    writeSitePages(project.path(),
                   parseSitePages(kSite + "old\t2026-12-01\n" + kSite + "new?a=1&b=\"2\"\t2026-12-10\n" + kSite +
                                  "undated\nhttps://elsewhere.example/x\n"));
    const SitePages pages = readSitePages(project.path());
    const Lines engine =
        block(server.url("/notify"), "", {"application/json", "{\"site\": \"$URL$\", \"pages\": $PAGES$}"},
              {"$PASSED$", "ok", "$END$"});
    const struct {
        std::optional<std::string> lastPass;
        std::vector<std::string> pages;
    } cases[] = {
        // The first pass tells of the site and all its pages; a page of another host is never sent.
        {std::nullopt, {kSite, kSite + "old", kSite + "new?a=1&b=\"2\"", kSite + "undated"}},
        // After a pass: the pages changed since, and those whose change is not known.
        {formatDate(Date{2026, 12, 5}), {kSite + "new?a=1&b=\"2\"", kSite + "undated"}},
    };
    size_t posts = 0;
    for (const auto& c : cases) {
        const auto outcome = build(engine, profile(), [&](RequestInputs& in) {
            in.pages = &pages;
            in.lastDate = c.lastPass;
        });
        ASSERT_EQ(outcome.kind, Kind::Built) << outcome.reason;
        const ExchangeResult result = httpExchange(outcome.record, 30);
        // The stand-in's empty answer holds no "ok": judged as the block says.
        EXPECT_EQ(result.kind, ExchangeResult::Kind::Failed);
        EXPECT_EQ(result.reason, "Answer lacks \"ok\"");
        ASSERT_TRUE(server.waitForRequests(++posts));
        const auto request = server.requests().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/notify");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        const auto doc = test::jsonDocument(request.body);
        ASSERT_TRUE(doc) << request.body;
        EXPECT_EQ((*doc)["site"], kSite);
        EXPECT_EQ((*doc)["pages"].get<std::vector<std::string>>(), c.pages);
    }
    // Nothing changed since the last pass: nothing is sent, as to an IndexNow engine.
    const SitePages unchanged = parseSitePages(kSite + "old\t2026-12-01\n");
    const auto none = build(engine, profile(), [&](RequestInputs& in) {
        in.pages = &unchanged;
        in.lastDate = formatDate(Date{2026, 12, 5});
    });
    EXPECT_EQ(none.kind, Kind::Refused);
    EXPECT_EQ(none.reason, "nothing changed");
}
