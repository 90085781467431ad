// IndexNow from the command line: check, pages import and list, and runs against a loopback stand-in
// that validates posts as the real endpoints do.
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/datetext.h"
#include "core/files.h"
#include "core/lines.h"
#include "core/utctime.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "data/sitepages.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>

using namespace lodestar;
using test::runCli;

namespace {

constexpr const char* kKey = "0123456789abcdef";

// What the stand-in endpoint took: the URLs of each accepted post, in order.
struct Endpoint {
    // serve locks this before it appends to the two vectors; the tests read them only after runCli
    // has returned.
    std::mutex mutex;
    // The size of each accepted post's urlList, one entry for each post: {10000, 10000, 5001}
    // means three posts.
    std::vector<size_t> acceptedPosts;
    // Every URL of every accepted post, flattened in the order they arrived.
    std::vector<std::string> urls;
    std::atomic<int> answers429 = 0; // how many "429 Retry-After: 2" answers are still to come
};

// Answers /KEY.txt with the key, /indexnow posts as IndexNow does, /plain as an ordinary engine.
void serve(test::Exchange& ex, Endpoint& endpoint) {
    const auto& q = ex.request();
    if (q.target == std::string("/") + kKey + ".txt") return ex.respond("200 OK", kKey);
    if (q.target.rfind("/plain", 0) == 0) return ex.respond("200 OK");
    if (q.target != "/indexnow" || q.method != "POST") return ex.respond("404 Not Found");
    // A 429 is given before any check of the post, and each one lowers the count: with answers429
    // = 1 the first post is refused and the next one is checked as usual.
    if (endpoint.answers429 > 0) {
        --endpoint.answers429;
        return ex.respond("429 Too Many Requests", {}, {"Retry-After: 2"});
    }
    // The header must match exactly, charset included; a bare "application/json" gets 400.
    if (q.header("Content-Type") != std::optional<std::string>("application/json; charset=utf-8"))
        return ex.respond("400 Bad Request");
    // With exceptions turned off, bad JSON gives a discarded value instead of throwing inside the
    // server's handler.
    const auto body = nlohmann::json::parse(q.body, nullptr, false);
    if (body.is_discarded() || !body.contains("urlList") || !body["urlList"].is_array())
        return ex.respond("400 Bad Request");
    const std::string host = body.value("host", "");
    // The key must match exactly, but keyLocation only has to contain "/KEY.txt" somewhere.
    if (body.value("key", "") != kKey ||
        body.value("keyLocation", "").find(std::string("/") + kKey + ".txt") == std::string::npos)
        return ex.respond("403 Forbidden");
    // This is the cap that makes a run split 25001 URLs into posts of 10000, 10000 and 5001.
    if (body["urlList"].size() > 10000) return ex.respond("400 Bad Request");
    for (const auto& url : body["urlList"])
        if (url.get<std::string>().rfind("http://" + host + ":", 0) != 0)
            return ex.respond("422 Unprocessable Entity");
    // A post is recorded only after every check has passed, so refused posts never show up in
    // acceptedPosts or urls.
    std::lock_guard lock(endpoint.mutex);
    endpoint.acceptedPosts.push_back(body["urlList"].size());
    for (const auto& url : body["urlList"])
        endpoint.urls.push_back(url.get<std::string>());
    ex.respond("202 Accepted");
}

// Builds a home with one project "Site" that ticks two engines: Bing, whose template carries the
// "$INDEXNOW$" marker and the key through $PASS$, and Plain, an ordinary GET engine. The site's
// URL is the server's root, and the key is the profile's Pass.
struct IndexNowHome {
    explicit IndexNowHome(const test::LoopbackServer& server)
        : home("indexnow") {
        test::writeDatabase(home.path(),
                            {{"Bing", server.url("/indexnow"), "url=$URL$&key=$PASS$", {"$INDEXNOW$", "$GET$"}},
                             {"Plain", server.url("/plain"), "u=$URL$", {"$GET$"}}});
        // Projects must exist before saveProject writes the project into it.
        std::filesystem::create_directories(home / "Projects");
        ProjectState state;
        state.profile[ProfileField::URL] = server.url("/");
        state.profile[ProfileField::Pass] = kKey;
        state.checkedEngines = {"Bing", "Plain"};
        Lines projects;
        saveProject(home.path(), "Site", state, rebuildReportTable({"Bing", "Plain"}), SaveVariant::SaveAs,
                    "1/1/2026", projects);
        test::writeRunOptions(home.path(), 4, 20);
    }
    // Pages.txt and ReportsList.ini live in this folder; writeSitePages writes here and the tests
    // read the report list from here.
    std::filesystem::path dir() const { return projectDirectory(home.path(), "Site"); }
    test::CliResult cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--home", home.path().string()});
        // The working directory is "/", so every path passed through cli must be absolute; the
        // tests that import a relative "sitemap.xml" call runCli themselves with the home as the
        // working directory.
        return runCli(args, "/");
    }
    // A submit evidently leaves the engines unticked, since a run after this one sends again only
    // once tick has run.
    void tick() const {
        // Both engines again, as the window's "Check All" would.
        std::string text = readFile(projectFilePath(home.path(), "Site"));
        const std::string marker = "$Checked$\r\n";
        // The names go right after the marker line, at the head of the $Checked$ section.
        text.insert(text.find(marker) + marker.size(), "Bing\r\nPlain\r\n");
        writeFileAtomic(projectFilePath(home.path(), "Site"), text);
    }
    // Public so the tests can reach site.home for paths and for calls made with another working
    // directory.
    test::TempDir home;
};

} // namespace

TEST(CliIndexNow, ChangedPagesGoAsJsonPostsOfAtMostTenThousand) {
    Endpoint endpoint;
    test::LoopbackServer server([&](test::Exchange& ex) { serve(ex, endpoint); });
    IndexNowHome site(server);
    // Today in the project's own date form, as the log line shows it; iso below is the same day in
    // the zero-padded year-month-day form used for lastmod.
    const std::string today = formatDate(lodestar::today());
    const std::string iso = [] {
        const Date d = lodestar::today();
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
        return std::string(text);
    }();
    SitePages pages;
    for (int i = 0; i < 25000; ++i)
        pages.push_back({server.url("/p" + std::to_string(i)), i == 0 ? iso : i == 1 ? "" : "2020-01-01"});
    writeSitePages(site.dir(), pages);

    auto r = site.cli({"submit", "Site"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 passed, 0 failed, 0 refused\n");
    // The site root plus 25000 pages makes 25001 URLs; the 10000 cap splits them 10000, 10000,
    // 5001.
    EXPECT_EQ(endpoint.acceptedPosts, (std::vector<size_t>{10000, 10000, 5001}));
    // The site's own root goes first, ahead of the pages.
    EXPECT_EQ(endpoint.urls.front(), server.url("/"));
    // The other engine got its GET as before, and the log says what Bing received.
    const auto requests = server.requests();
    // Plain gets exactly one request, a GET whose query starts with "u=".
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const test::HttpRequest& q) { return q.target.rfind("/plain?u=", 0) == 0; }),
              1);
    const std::string project = readFile(projectFilePath(site.home.path(), "Site"));
    EXPECT_NE(project.find("Submitted On " + today + " :: S/F 2/0\r\nIndexNow Bing: 25001 URLs\r\n"),
              std::string::npos);

    // The next run sends only what changed since: the page of today and the one of no date.
    site.tick();
    // Cleared between runs so the check below sees only the second run; the server sits idle
    // between runCli calls.
    endpoint.acceptedPosts.clear();
    endpoint.urls.clear();
    r = site.cli({"submit", "Site"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only page 0 (today) and page 1 (no date) are sent, and the root is not sent again.
    EXPECT_EQ(endpoint.urls, (std::vector<std::string>{server.url("/p0"), server.url("/p1")}));
}

TEST(CliIndexNow, PagesThatAreNotUtf8ArriveEncodedAndUnsendableOnesAreNamed) {
    Endpoint endpoint;
    test::LoopbackServer server([&](test::Exchange& ex) { serve(ex, endpoint); });
    IndexNowHome site(server);
    // Byte 0xE9 alone is not valid UTF-8; \x01 is a control byte. The literal is split after \x01
    // so that the 'b' is not read as another hex digit of the escape.
    writeSitePages(site.dir(), {{server.url("/caf\xE9"), ""},
                                {server.url("/a\x01"
                                            "b"),
                                 ""}});
    const auto r = site.cli({"submit", "Site"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 passed, 0 failed, 0 refused\n"); // the endpoint could read the post
    // The café page arrives percent-encoded as %E9, and the control-byte page is missing from the
    // post altogether.
    EXPECT_EQ(endpoint.urls, (std::vector<std::string>{server.url("/"), server.url("/caf%E9")}));
    const std::string project = readFile(projectFilePath(site.home.path(), "Site"));
    // The left-out page is named in the log in its encoded form, /a%01b.
    EXPECT_NE(
        project.find("IndexNow Bing: 2 URLs; 1 left out that cannot be sent: " + server.url("/a%01b") + "\r\n"),
        std::string::npos)
        << project;
}

TEST(CliIndexNow, AWaitAskedForIsHonouredWithRetry) {
    Endpoint endpoint;
    test::LoopbackServer server([&](test::Exchange& ex) { serve(ex, endpoint); });
    IndexNowHome site(server);
    writeSitePages(site.dir(), {{server.url("/new"), ""}});
    endpoint.answers429 = 1;
    auto r = site.cli({"submit", "Site"});
    // Without --retry a 429 is a failure: Plain passes and Bing fails, so the status is 1.
    ASSERT_EQ(r.status, 1) << r.err; // the engine that was asked to wait failed
    EXPECT_EQ(r.out, "1 passed, 1 failed, 0 refused\n");
    // The reason kept for Bing includes the wait the server asked for.
    EXPECT_NE(readFile(site.dir() / "ReportsList.ini").find("429::Too Many Requests (retry after 2 s)"),
              std::string::npos);

    site.tick();
    endpoint.answers429 = 1;
    const auto started = std::chrono::steady_clock::now();
    // The first post gets a 429 again; --retry 1 sends it once more after waiting.
    r = site.cli({"submit", "Site", "--retry", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 passed, 0 failed, 0 refused\n");
    // Retry-After asked for 2 seconds, so the run cannot end sooner.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)); // no sooner than asked
    // The earlier run's Bing failed, so the root and /new are both still due; they arrive as one
    // post of two, and the refused post is not counted.
    EXPECT_EQ(endpoint.acceptedPosts, (std::vector<size_t>{2}));
}

TEST(CliIndexNow, CheckSaysWhetherTheKeyFileServesTheKey) {
    Endpoint endpoint;
    test::LoopbackServer server([&](test::Exchange& ex) { serve(ex, endpoint); });
    IndexNowHome site(server);
    auto r = site.cli({"check", "Site"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "The IndexNow key file " + server.url("/") + kKey + ".txt holds the key\n");

    // Another key: the site has no such file.
    std::string text = readFile(projectFilePath(site.home.path(), "Site"));
    text.replace(text.find(kKey), 16, "fedcba9876543210");
    writeFileAtomic(projectFilePath(site.home.path(), "Site"), text);
    r = site.cli({"check", "Site"});
    // The key file answers 404, so check ends with 1 and its message carries the status line.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "The IndexNow key file " + server.url("/") + "fedcba9876543210.txt cannot be read: 404 Not Found\n");
}

TEST(CliIndexNow, PagesImportMergesAndListPrints) {
    // No handler is given here, and nothing in this test sends a request to the server.
    test::LoopbackServer server;
    IndexNowHome site(server);
    // The server URL with an empty path, so base + "/a" is a page on the site's own host.
    const std::string base = server.url("");
    writeFileAtomic(site.home / "sitemap.xml", "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
                                               "<url><loc>" +
                                                   base +
                                                   "/a</loc><lastmod>2026-12-01</lastmod></url>"
                                                   "<url><loc>https://elsewhere.example/b</loc></url></urlset>");
    // Run with the home as the working directory so the relative "sitemap.xml" resolves.
    auto r =
        runCli({"--home", site.home.path().string(), "pages", "import", "Site", "sitemap.xml"}, site.home.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 pages imported, 1 in Pages.txt\n");
    // The page on another host is dropped, and the message names the first such host.
    EXPECT_EQ(r.err, "lodestar-cli: 1 address of another host was left out (first: elsewhere.example).\n");
    // A listed line is: address, tab, lastmod, tab, "from=" and the sitemap's tag.
    const std::string listed =
        base + "/a\t2026-12-01\tfrom=" + sitemapTag((site.home / "sitemap.xml").string()) + "\n";
    r = site.cli({"pages", "list", "Site"});
    EXPECT_EQ(r.out, listed);

    writeFileAtomic(site.home / "broken.xml", "<urlset><url>");
    r = runCli({"--home", site.home.path().string(), "pages", "import", "Site", "broken.xml"}, site.home.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("broken.xml is not a sitemap: "), std::string::npos) << r.err;
    // A sitemap that fails to parse leaves Pages.txt exactly as it was.
    EXPECT_EQ(site.cli({"pages", "list", "Site"}).out, listed); // nothing changed
    // A project name that climbs out of Projects is refused.
    EXPECT_EQ(site.cli({"pages", "list", "../x"}).status, 1);
}

namespace {

// Where the value of `name`'s pair in the section `marker` of a project file starts: "$PASSTIME$", "Bing"
// finds Bing's pass time.
size_t pairValueAt(const std::string& text, const std::string& marker, const std::string& name) {
    // If the marker is not in the text, the result is npos.
    const auto section = text.find(marker + "\r\n");
    if (section == std::string::npos) return std::string::npos;
    const std::string line = "\r\n" + name + "\r\n";
    // The search starts at the "\r\n" that ends the marker line, so that line break is also the
    // leading "\r\n" of the first name. There is no end bound: a name missing from this section
    // matches in a later one.
    const auto at = text.find(line, section + marker.size());
    // The value starts right after the name's line: in "$PASSTIME$\r\nBing\r\nV\r\n" this returns
    // the index of V.
    return at == std::string::npos ? at : at + line.size();
}

std::string pairAfter(const std::string& text, const std::string& marker, const std::string& name) {
    const auto from = pairValueAt(text, marker, name);
    // The value runs up to the next line break; a missing pair gives "".
    return from == std::string::npos ? std::string() : text.substr(from, text.find("\r\n", from) - from);
}

void replacePairValue(std::string& text, const std::string& marker, const std::string& name,
                      const std::string& value) {
    const auto from = pairValueAt(text, marker, name);
    // Stops the calling test's step here with a message if the pair is missing, instead of
    // replacing at npos.
    ASSERT_NE(from, std::string::npos) << marker << " " << name;
    text.replace(from, text.find("\r\n", from) - from, value);
}

std::string sitemapOf(const std::vector<std::string>& locs) {
    std::string xml = "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">";
    for (const auto& loc : locs)
        xml += "<url><loc>" + loc + "</loc><lastmod>2020-01-01</lastmod></url>";
    return xml + "</urlset>";
}

} // namespace

// A second run the same day sends exactly the pages changed since the first began, to the second and in
// UTC whatever zone lastmod is written in; a third with nothing changed sends nothing, says so, and is no
// failure.
TEST(CliIndexNow, ARunTheSameDaySendsWhatChangedSinceToTheSecond) {
    Endpoint endpoint;
    test::LoopbackServer server([&](test::Exchange& ex) { serve(ex, endpoint); });
    IndexNowHome site(server);
    writeSitePages(site.dir(), {{server.url("/old"), "2020-01-01T00:00:00Z"}});
    auto r = site.cli({"submit", "Site"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(endpoint.urls, (std::vector<std::string>{server.url("/"), server.url("/old")}));
    std::string project = readFile(projectFilePath(site.home.path(), "Site"));
    // Bing's pass time has to parse as a W3C time that includes a UTC moment.
    const auto kept = parseW3cTime(pairAfter(project, "$PASSTIME$", "Bing"));
    ASSERT_TRUE(kept && kept->utc) << project;
    EXPECT_EQ(pairAfter(project, "$PASSTIME$", "Plain"), ""); // only engines sent pages keep a time

    // As if the first run had begun a little earlier the same day, and pages changed around that moment.
    const UtcTime began = *kept->utc - 10 * kUtcSecond;
    replacePairValue(project, "$PASSTIME$", "Bing", formatUtcTime(began));
    replacePairValue(project, "$DATELIST$", "Bing", formatDate(localDay(began)));
    writeFileAtomic(projectFilePath(site.home.path(), "Site"), project);
    // Cut down to a whole second: a began 12.7 s into a minute gives 12 s. Pages are then compared
    // to the second, not to its fraction.
    const UtcTime second = began - began % kUtcSecond;
    const auto zoned = [](UtcTime t) { // the same moment written two hours east of UTC
        // A moment t formatted in UTC ends in "Z"; adding two hours and replacing the "Z" with
        // "+02:00" names the same instant, so 08:00:00Z is written 10:00:00+02:00.
        std::string text = formatUtcTime(t + 2 * 3600 * kUtcSecond);
        return text.substr(0, text.size() - 1) + "+02:00";
    };
    // /old and /before lie before the cut second and are not sent; /same-second is sent even
    // though it lies before the fraction of began; /after is sent.
    writeSitePages(site.dir(), {{server.url("/old"), "2020-01-01T00:00:00Z"},
                                {server.url("/before"), formatUtcTime(second - kUtcSecond)},
                                {server.url("/same-second"), zoned(second)},
                                {server.url("/after"), formatUtcTime(second + 5 * kUtcSecond)}});
    site.tick();
    endpoint.urls.clear();
    r = site.cli({"submit", "Site"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(endpoint.urls, (std::vector<std::string>{server.url("/same-second"), server.url("/after")}));

    site.tick();
    endpoint.urls.clear();
    endpoint.acceptedPosts.clear();
    r = site.cli({"submit", "Site"});
    EXPECT_EQ(r.status, 0) << r.err;
    // With nothing changed Bing is counted as refused, not failed, so the status stays 0.
    EXPECT_EQ(r.out, "1 passed, 0 failed, 1 refused\n");
    EXPECT_NE(r.err.find("IndexNow Bing: nothing changed\n"), std::string::npos) << r.err;
    // No post reaches the endpoint, not even the site's root.
    EXPECT_EQ(endpoint.acceptedPosts, std::vector<size_t>{});
    project = readFile(projectFilePath(site.home.path(), "Site"));
    EXPECT_NE(project.find(" :: S/F 1/0\r\nIndexNow Bing: nothing changed\r\n"), std::string::npos) << project;
}

// A page the next import of the same sitemap no longer lists is sent once as removed (the endpoint then
// finds it gone), shown as removed until every IndexNow engine had it, and dropped then.
TEST(CliIndexNow, ADeletedPageIsSentOnce) {
    Endpoint endpoint;
    test::LoopbackServer server([&](test::Exchange& ex) { serve(ex, endpoint); });
    IndexNowHome site(server);
    const auto sitemap = site.home / "sitemap.xml";
    // The path is absolute because cli runs in "/".
    const auto import = [&] { return site.cli({"pages", "import", "Site", sitemap.string()}); };
    writeFileAtomic(sitemap, sitemapOf({server.url("/kept"), server.url("/deleted")}));
    ASSERT_EQ(import().status, 0);
    auto r = site.cli({"submit", "Site"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The site's root and both pages, all new.
    EXPECT_EQ(endpoint.urls.size(), 3u); // the site and both pages

    writeFileAtomic(sitemap, sitemapOf({server.url("/kept")}));
    ASSERT_EQ(import().status, 0);
    const std::string list = site.cli({"pages", "list", "Site"}).out;
    EXPECT_NE(
        list.find(server.url("/deleted") + "\t2020-01-01\tfrom=" + sitemapTag(sitemap.string()) + "\tremoved="),
        std::string::npos)
        << list;
    // The first run sends only the removed page, and the second sends nothing. After either run
    // the list holds /kept alone, since Bing, the only IndexNow engine, already had the removal.
    for (const auto& expected : {std::vector<std::string>{server.url("/deleted")}, std::vector<std::string>{}}) {
        site.tick();
        endpoint.urls.clear();
        r = site.cli({"submit", "Site"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(endpoint.urls, expected);
        EXPECT_EQ(site.cli({"pages", "list", "Site"}).out,
                  server.url("/kept") + "\t2020-01-01\tfrom=" + sitemapTag(sitemap.string()) + "\n");
    }
}

// An RSS 2.0 feed (a file) and an Atom feed (an address) bring their entries' links and dates.
TEST(CliIndexNow, FeedsAreImportedAsPages) {
    test::LoopbackServer server([&](test::Exchange& ex) {
        // The feed links to the same host the request named, so its entry passes the check for
        // another host.
        const std::string base = ex.request().header("Host").value_or("");
        ex.respond("200 OK", "<feed xmlns=\"http://www.w3.org/2005/Atom\"><entry><link href=\"http://" + base +
                                 "/atom-post\"/><updated>2026-12-01T10:00:00+01:00</updated></entry></feed>");
    });
    IndexNowHome site(server);
    writeFileAtomic(site.home / "feed.rss",
                    "<rss version=\"2.0\"><channel><title>t</title><item><link>" + server.url("/rss-post") +
                        "</link><pubDate>Mon, 30 Nov 2026 08:00:00 GMT</pubDate></item></channel></rss>");
    auto r = site.cli({"pages", "import", "Site", (site.home / "feed.rss").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 pages imported, 1 in Pages.txt\n");
    // An import from an address fetches the feed from the server; the pages end up in import
    // order.
    r = site.cli({"pages", "import", "Site", server.url("/atom.xml")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The RSS pubDate is listed converted to UTC with "Z", while the Atom date keeps its +01:00
    // offset as written.
    EXPECT_EQ(site.cli({"pages", "list", "Site"}).out, server.url("/rss-post") + "\t2026-11-30T08:00:00Z\n" +
                                                           server.url("/atom-post") +
                                                           "\t2026-12-01T10:00:00+01:00\n");
}

// `request` shows what a run would post to an IndexNow engine: each JSON post with its address, content
// type and body, which the endpoint would take.
TEST(CliIndexNow, RequestShowsTheJsonPosts) {
    test::LoopbackServer server;
    IndexNowHome site(server);
    // One page with no date and one with an old one; both are due because nothing was sent before.
    writeSitePages(site.dir(), {{server.url("/a"), ""}, {server.url("/b"), "2026-12-01"}});
    const auto r = site.cli({"request", "Site", "Bing"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Lines out = splitLines(r.out);
    const auto step =
        std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.starts_with("1. "); });
    ASSERT_NE(step, out.end()) << r.out;
    ASSERT_NE(step + 1, out.end());
    // The line after the step has a 3-character prefix before the JSON, so the byte count named in
    // the step equals the body's length.
    EXPECT_EQ(*step, "1. POST JSON body " + server.url("/indexnow") + " (application/json; charset=utf-8, " +
                         std::to_string(step[1].size() - 3) + " bytes)");
    const auto body = nlohmann::json::parse(step[1].substr(3), nullptr, false);
    ASSERT_FALSE(body.is_discarded()) << step[1];
    EXPECT_EQ(body["key"], kKey);
    EXPECT_EQ(body["keyLocation"], server.url("/") + kKey + ".txt");
    EXPECT_EQ(body["urlList"], (nlohmann::json{server.url("/"), server.url("/a"), server.url("/b")}));
    // request fetched nothing at all, not even the key file.
    EXPECT_TRUE(server.requests().empty()); // nothing sent
}

TEST(CliReadOnlyHome, CommandsThatOnlyReadWork) {
    Endpoint endpoint;
    test::LoopbackServer server([&](test::Exchange& ex) { serve(ex, endpoint); });
    IndexNowHome site(server);
    const auto lockFile = site.dir() / "Project.lock";
    // The save left a lock file; the loop below runs each command with it and again without it.
    ASSERT_TRUE(std::filesystem::exists(lockFile)); // left by the save
    // With the lock file the save left, and without one, as a project copied in by hand has.
    for (const bool withLockFile : {true, false}) {
        if (!withLockFile) std::filesystem::remove(lockFile);
        const auto run = [&](const std::vector<std::string>& args) {
            std::vector<std::string> all{"--home", site.home.path().string()};
            all.insert(all.end(), args.begin(), args.end());
            return test::runCliOnReadOnlyHome(all, site.home.path());
        };
        const auto request = run({"request", "Site", "Plain"});
        // runCliOnReadOnlyHome gives nothing when it cannot make the folder read-only to this
        // user, and the test is skipped then.
        if (!request) GTEST_SKIP() << "no way to make a folder read-only to this user here";
        EXPECT_EQ(request->status, 0) << request->err;
        // The output starts with the engine's name on a line of its own.
        EXPECT_EQ(request->out.rfind("Plain\n", 0), 0u) << request->out;
        const auto check = run({"check", "Site"});
        ASSERT_TRUE(check);
        EXPECT_EQ(check->status, 0) << check->err;
        EXPECT_EQ(check->out, "The IndexNow key file " + server.url("/") + kKey + ".txt holds the key\n");
        // A report is written into the project's folder: that, not the reading, is what fails, and
        // the message says where else it can go.
        for (const char* kind : {"txt", "html"}) {
            const auto report = run({"report", kind, "Site"});
            ASSERT_TRUE(report);
            // Writing the report into the read-only project folder is what fails, with status 1.
            EXPECT_EQ(report->status, 1) << kind;
            EXPECT_EQ(
                report->err.rfind("lodestar-cli: Cannot write the report into " + site.dir().string() + ": ", 0),
                0u)
                << report->err;
            EXPECT_NE(report->err.find("(--output names another place to write it)."), std::string::npos)
                << report->err;
        }
        const test::TempDir elsewhere("report");
        // -o puts the report outside the home, so the same command succeeds.
        const auto text = run({"report", "txt", "Site", "-o", (elsewhere / "r.txt").string()});
        ASSERT_TRUE(text);
        EXPECT_EQ(text->status, 0) << text->err;
        // "-" as the output sends the report to standard output.
        const auto shown = run({"report", "txt", "Site", "--output", "-"});
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->status, 0) << shown->err;
        EXPECT_NE(shown->out.find("Lodestar Report\n"), std::string::npos) << shown->out;
        // The file and standard output hold the same lines.
        EXPECT_EQ(splitLines(readFile(elsewhere / "r.txt")), splitLines(shown->out));
        // Commands that only read neither create nor remove the lock file.
        EXPECT_EQ(std::filesystem::exists(lockFile), withLockFile);
    }
}
