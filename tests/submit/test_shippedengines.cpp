// The engine database we ship, deciphered from the build's DB.ini: every engine's request built for a
// sample profile and sent to a stand-in on loopback, which checks it against the shape of the engine's
// protocol (IndexNow, a WebSub publish, an XML-RPC weblogUpdates.ping).
#include "core/files.h"
#include "core/markers.h"
#include "data/enginedb.h"
#include "submit/bodytemplate.h"
#include "submit/engineblock.h"
#include "submit/engineturn.h"
#include "submit/exchange.h"
#include "submit/protocolchecks.h"
#include "submit/requestbuilder.h"
#include "support/loopbackserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

using namespace lodestar;

namespace {

const std::string kSite = "https://shop.example/";
const std::string kTitle = "Fish & Chips <Daily>";
const std::string kKey = "0123456789abcdef0123456789abcdef";
const std::string kFeed = "https://shop.example/feed.xml";
// The first page carries a last-change date after a tab, and the second has a query with "&". The
// IndexNow post expects both pages in urlList, after the site itself.
const SitePages kPages = parseSitePages(kSite + "menu\t2026-12-01\n" + kSite + "news?id=1&p=2\n");

Profile sampleProfile() {
    Profile p;
    p[ProfileField::URL] = kSite;
    p[ProfileField::URLTitle] = kTitle;
    // The key must come back as the IndexNow "key" value, and as the file name in keyLocation
    // (kSite + kKey + ".txt").
    p[ProfileField::Pass] = kKey;
    p[ProfileField::Feed] = kFeed;
    return p;
}

// Builds one engine's request on a fixed date. A null pages pointer means no pages, which the
// IndexNow branch expects to be sent as a GET rather than the JSON post.
RequestOutcome build(const Lines& block, const Profile& p, const SitePages* pages) {
    RequestInputs in;
    in.block = block;
    in.profile = &p;
    in.today = Date{2026, 12, 13};
    in.pages = pages;
    return buildRequest(in);
}

// The path and query of an address: where the stand-in is sent what the engine's server would get.
std::string pathOf(const std::string& url) {
    const size_t host = url.find("//");
    const size_t path = host == std::string::npos ? host : url.find('/', host + 2);
    return path == std::string::npos ? "/" : url.substr(path);
}

// The answer to a text/xml request: a methodResponse whose flerror is false.
const char* const kPingAnswer = "<?xml version=\"1.0\"?><methodResponse><params><param><value><struct>"
                                "<member><name>flerror</name><value><boolean>0</boolean></value></member>"
                                "<member><name>message</name><value><string>Thanks for the ping.</string>"
                                "</value></member></struct></value></param></params></methodResponse>";

} // namespace

TEST(ShippedEngines, EveryEngineIsSentInTheShapeItsProtocolAsks) {
    ::setenv("LC_ALL", "C", 1);
    const std::filesystem::path shipped = LODESTAR_SHIPPED_DATABASE;
    EngineDatabase db;
    // The database is loaded from the directory holding the shipped file, not from the file
    // itself.
    db.load(shipped.parent_path());
    // The build's DB.ini is the text in the sources.
    EXPECT_EQ(db.lines(), splitLines(readFile(LODESTAR_SHIPPED_ENGINES)));

    test::LoopbackServer server([](test::Exchange& exchange) {
        const auto type = exchange.request().header("Content-Type").value_or("");
        if (type.starts_with("text/xml"))
            exchange.respond("200 OK", kPingAnswer, {"Content-Type: text/xml"});
        else if (type.starts_with("application/x-www-form-urlencoded"))
            exchange.respond("204 No Content");
        else
            exchange.respond("200 OK");
    });
    const Profile profile = sampleProfile();
    Profile noFeed = profile;
    // A profile with no feed, used to check that a WebSub engine refuses to build.
    noFeed[ProfileField::Feed].clear();
    std::map<std::string, int> protocols;
    size_t received = 0;
    // Sends a built record to the stand-in; the requests it read.
    const auto send = [&](Lines record) {
        record[3] = server.url(pathOf(record[3]));
        const ExchangeResult result = httpExchange(record, 30);
        EXPECT_EQ(result.kind, ExchangeResult::Kind::Passed) << record[0] << ": " << result.reason;
        const auto all = server.requests();
        // For example, with received 3 and four requests recorded, sent holds only the fourth.
        std::vector<test::HttpRequest> sent(all.begin() + static_cast<std::ptrdiff_t>(received), all.end());
        received = all.size();
        return sent;
    };

    for (const auto& name : db.engineNames()) {
        SCOPED_TRACE(name);
        const Lines block = db.engineBlock(name);
        const auto built = build(block, profile, nullptr);
        ASSERT_EQ(built.kind, RequestOutcome::Kind::Built) << built.reason;
        const Lines rules = blockRules(block);
        const auto steps = turnSteps(built.record);
        // Each shipped engine's request is one turn step; the branches below inspect steps[0].
        ASSERT_EQ(steps.size(), 1u);
        // The engine's own path, taken from field 3 of its block, is compared with each request's
        // target.
        const std::string action = pathOf(block[3]);

        // Engines are classed in this order: an IndexNow marker first, then a Body step whose
        // record line at recordLine - 1 reads "text/xml", then a block body starting with a WebSub
        // publish. Any other engine fails the test.
        if (hasMarker(rules, kIndexNowMarker)) {
            ++protocols["IndexNow"];
            // Told whenever pages change, so no interval between passes.
            EXPECT_FALSE(hasMarker(rules, "$DAY$"));
            // Without pages: the one GET of the site with its key.
            const auto get = send(built.record);
            ASSERT_EQ(get.size(), 1u);
            EXPECT_EQ(get[0].method, "GET");
            const std::string target = get[0].target;
            EXPECT_EQ(target.substr(0, target.find('?')), action);
            // If the target had no '?', npos + 1 wraps to 0 and the query would be the whole
            // target.
            const std::string query = target.substr(target.find('?') + 1);
            EXPECT_EQ(test::formValue(query, "url"), kSite);
            EXPECT_EQ(test::formValue(query, "key"), kKey);
            // With pages: the JSON post of the protocol.
            const auto withPages = build(block, profile, &kPages);
            ASSERT_EQ(withPages.kind, RequestOutcome::Kind::Built) << withPages.reason;
            const auto post = send(withPages.record);
            ASSERT_EQ(post.size(), 1u);
            EXPECT_EQ(post[0].method, "POST");
            EXPECT_EQ(post[0].target, action);
            EXPECT_EQ(post[0].header("Content-Type"), "application/json; charset=utf-8");
            const auto doc = test::jsonDocument(post[0].body);
            ASSERT_TRUE(doc) << post[0].body;
            EXPECT_EQ((*doc)["host"], "shop.example");
            EXPECT_EQ((*doc)["key"], kKey);
            EXPECT_EQ((*doc)["keyLocation"], kSite + kKey + ".txt");
            // The site comes first in urlList, then the pages in the order kPages lists them.
            EXPECT_EQ((*doc)["urlList"].get<std::vector<std::string>>(),
                      (std::vector<std::string>{kSite, kPages[0].url, kPages[1].url}));
        } else if (steps[0].kind == TurnStep::Kind::Body && built.record[steps[0].recordLine - 1] == "text/xml") {
            ++protocols["XML-RPC"];
            const auto ping = send(built.record);
            ASSERT_EQ(ping.size(), 1u);
            EXPECT_EQ(ping[0].method, "POST");
            EXPECT_EQ(ping[0].target, action);
            EXPECT_EQ(ping[0].header("Content-Type"), "text/xml");
            // The title's "&" and "<" as XML writes them, read back by another XML-RPC reader.
            EXPECT_NE(ping[0].body.find("Fish &amp; Chips &lt;Daily&gt;"), std::string::npos) << ping[0].body;
            EXPECT_EQ(test::xmlRpcCall(ping[0].body), (Lines{"weblogUpdates.ping", kTitle, kSite}))
                << ping[0].body;
        } else if (block[4].starts_with("hub.mode=publish&")) {
            ++protocols["WebSub"];
            const auto publish = send(built.record);
            ASSERT_EQ(publish.size(), 1u);
            EXPECT_EQ(publish[0].method, "POST");
            EXPECT_EQ(publish[0].target, action);
            EXPECT_EQ(publish[0].header("Content-Type"), "application/x-www-form-urlencoded");
            EXPECT_EQ(test::formValue(publish[0].body, "hub.mode"), "publish");
            // "hub.url" in the 0.4 protocol; a hub that documents "hub.topic" is sent that.
            const auto feed = test::formValue(publish[0].body, "hub.url");
            // formValue's result is tested for presence, so a body without "hub.url" falls back to
            // "hub.topic".
            EXPECT_EQ(feed ? feed : test::formValue(publish[0].body, "hub.topic"), kFeed) << publish[0].body;
            // The same block with an empty feed must be refused with this exact reason rather than
            // built.
            const auto refused = build(block, noFeed, nullptr);
            EXPECT_EQ(refused.kind, RequestOutcome::Kind::Refused);
            EXPECT_EQ(refused.reason, "no feed address");
        } else {
            ADD_FAILURE() << "speaks no protocol this test knows";
        }
    }
    // The shipped database holds exactly six IndexNow engines, and at least one engine for each of
    // the other two protocols.
    EXPECT_EQ(protocols["IndexNow"], 6);
    EXPECT_GE(protocols["WebSub"], 1);
    EXPECT_GE(protocols["XML-RPC"], 1);
}
