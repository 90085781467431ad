// IndexNow: the key check against a loopback site, the pages sent, the JSON posts and the waits a
// server asks for.
#include "core/files.h"
#include "data/sitepages.h"
#include "html/tagscanner.h"
#include "net/httpclient.h"
#include "submit/exchange.h"
#include "submit/indexnow.h"
#include "submit/indexnowchoice.h"
#include "submit/requestbuilder.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

using namespace lodestar;

namespace {

// Thirteen letters, digits and dashes, which is inside the 8 to 128 characters a key must have.
constexpr const char* kKey = "a1b2c3d4-e5f6";

// Connection settings with only the timeout changed, set to 10.
ConnectionSettings direct() {
    ConnectionSettings c;
    c.timeout = 10;
    return c;
}

// Counts non-overlapping occurrences, with each search resuming just past the last match.
size_t count(const std::string& text, std::string_view part) {
    size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

} // namespace

// The key file is looked for at the site's root under the key plus ".txt", even though the site
// URL names /shop/index.html. The check's text says why a file fails: it is missing, holds other
// content, redirects to another host, holds more than the key, or the key itself has the wrong
// form.
TEST(IndexNow, KeyCheckSaysWhyAKeyFileFails) {
    std::uint16_t port = 0; // the site's own, known once it listens
    test::LoopbackServer site([&port](test::Exchange& ex) {
        const std::string& target = ex.request().target;
        // This file starts with a UTF-8 byte order mark and ends with CRLF, yet the check passes,
        // so both are set aside before comparing.
        if (target == std::string("/") + kKey + ".txt")
            ex.respond("200 OK", std::string("\xEF\xBB\xBF") + kKey + "\r\n");
        else if (target == "/wrongcontent1.txt")
            ex.respond("200 OK", "someone else's key");
        else if (target == "/elsewhere123.txt")
            ex.redirect("http://localhost:" + std::to_string(port) + "/x.txt");
        else if (target == "/toolong1234.txt")
            ex.respond("200 OK", std::string(5000, 'k'));
        else
            ex.respond("404 Not Found");
    });
    // The handler reads port by reference, so it must be set before any request reaches the site.
    port = site.port();
    const std::string origin = site.url("");
    struct Case {
        std::string key;
        bool ok;
        std::string text;
    } cases[] = {
        {kKey, true, "The IndexNow key file " + origin + "/" + kKey + ".txt holds the key"},
        {"missing-key", false,
         "The IndexNow key file " + origin + "/missing-key.txt cannot be read: 404 Not Found"},
        {"wrongcontent1", false, "The IndexNow key file " + origin + "/wrongcontent1.txt does not hold the key"},
        {"elsewhere123", false,
         "The IndexNow key file " + origin + "/elsewhere123.txt redirects to another host: localhost"},
        {"toolong1234", false, "The IndexNow key file " + origin + "/toolong1234.txt holds more than the key"},
        {"short", false,
         "The IndexNow key (the profile's password) is malformed: it must be 8 to 128 letters, digits or \"-\""},
        {"has space 123", false,
         "The IndexNow key (the profile's password) is malformed: it must be 8 to 128 letters, digits or \"-\""},
    };
    for (const auto& c : cases) {
        const KeyCheck check = checkIndexNowKey(site.url("/shop/index.html"), c.key, direct());
        EXPECT_EQ(check.ok, c.ok) << c.key;
        EXPECT_EQ(check.text, c.text) << c.key;
    }
    // A site URL whose scheme is neither http nor https is refused with its own text.
    EXPECT_EQ(checkIndexNowKey("ftp://example.org/", kKey, direct()).text,
              "The site URL \"ftp://example.org/\" is no http or https address");
}

// The bounds are inclusive: 8 and 128 characters pass, while 7 and 129 fail. An underscore and the
// bytes of a non-ASCII letter fail too.
TEST(IndexNow, KeysAreEightTo128LettersDigitsOrDashes) {
    EXPECT_TRUE(isIndexNowKey("abcdEFGH"));
    EXPECT_TRUE(isIndexNowKey(std::string(128, '-')));
    EXPECT_FALSE(isIndexNowKey("abcdEFG"));
    EXPECT_FALSE(isIndexNowKey(std::string(129, 'a')));
    EXPECT_FALSE(isIndexNowKey("abcd_EFGH"));
    EXPECT_FALSE(isIndexNowKey("abcd\xC3\xA9"
                               "EFGH"));
}

// After a pass only what changed since is sent: to the second where lastmod and pass both have a time (in
// UTC, whatever zone lastmod is written in), else by day; removed pages once, to engines that had them.
TEST(IndexNow, PagesChangedOrRemovedSinceTheLastPassAreSentOnce) {
    // Entries with four fields are pages the sitemap dropped, with the moment they were dropped.
    // Pages of another host are never sent, and a page listed twice is sent once.
    const std::string site = "https://shop.example/";
    const std::string p = "https://shop.example/";
    const SitePages pages{{p + "a", "2026-12-01"},
                          {p + "b", "2026-11-30T23:59:59+00:00"},
                          {p + "c", ""},
                          {p + "d", "not a date"},
                          {"https://other.example/e", ""},
                          {p + "f", "2026-12-01T11:59:59Z"},
                          {p + "g", "2026-12-01T12:00:00Z"},      // the second the pass began in
                          {p + "h", "2026-12-01T14:00:00+02:00"}, // 12:00:00 UTC
                          {p + "i", "2026-12-01T13:59:59+02:00"}, // 11:59:59 UTC
                          {p + "j", "2026-12-02T01:00:00+14:00"}, // the day before in UTC
                          {p + "a", "2026-12-01"},
                          {p + "r1", "2026-01-01", "1234abcd", "2026-12-01T12:00:00.400Z"}, // as the pass began
                          {p + "r2", "2026-01-01", "1234abcd", "2026-12-01T12:00:00.399Z"}};
    const Date day{2026, 12, 1};
    // UtcTime counts milliseconds here, so adding 400 sets the pass at 12:00:00.400, the very
    // moment recorded for r1.
    const UtcTime began = utcTime(day, 12, 0, 0) + 400;
    using Urls = std::vector<std::string>;
    // Without a pass, the site comes first and then each listed page of the site once, with
    // dropped ones left out. After a day-only pass, pages dated on or after that day go, along
    // with undated or unreadable ones and both dropped pages; b, at 23:59:59 UTC the day before,
    // stays out. After a moment pass, date-only a still compares by day. g and h, both at 12:00:00
    // UTC, go because the pass began within that second, while f, i and j, at 11:59:59, 11:59:59
    // and 11:00:00 UTC, stay out. r2, dropped 1 ms before the pass, stays out too.
    const struct {
        const char* what;
        std::optional<LastPass> pass;
        Urls sent;
    } cases[] = {
        {"no pass: the site and every listed page",
         std::nullopt,
         {site, p + "a", p + "b", p + "c", p + "d", p + "f", p + "g", p + "h", p + "i", p + "j"}},
        {"a day",
         LastPass{day, std::nullopt},
         {p + "a", p + "c", p + "d", p + "f", p + "g", p + "h", p + "i", p + "j", p + "r1", p + "r2"}},
        {"a moment", LastPass{day, began}, {p + "a", p + "c", p + "d", p + "g", p + "h", p + "r1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(indexNowUrls(site, pages, c.pass), c.sent) << c.what;
    // With nothing new, no URL is returned at all, not even the site's own.
    EXPECT_EQ(indexNowUrls(site, {{p + "f", "2026-12-01T11:59:59Z"}}, LastPass{day, began}), Urls{});
}

// The command line's run holds Pages.txt packed and builds the posts straight from it: the same addresses
// and bodies as from the list, an address written twice (once percent-encoded) sent once.
TEST(IndexNow, PackedPagesSendWhatTheListSends) {
    // The pages are written, read back packed and compared with the list for a run with no pass,
    // one with a day pass and one with a moment pass.
    const std::string site = "https://shop.example/", p = site;
    const SitePages pages{{p, "2026-12-01T12:00:00Z"},
                          {p + "a", "2026-12-01"},
                          {p + "b", "2026-11-30"},
                          {p + "caf\xE9", ""},
                          {p + "two words", ""},
                          {"https://other.example/x", ""},
                          {"HTTPS://SHOP.example/upper", "2026-12-02T00:00:00+01:00"},
                          {p + "r", "2026-01-01", "1234abcd", "2026-12-01T12:00:00.400Z"},
                          {p + "a", "2020-01-01"}};
    test::TempDir dir("packed");
    writeSitePages(dir.path(), pages);
    const PackedPages packed = readPackedPages(dir.path());
    const Date day{2026, 12, 1};
    for (const auto& pass : {std::optional<LastPass>(), std::optional<LastPass>(LastPass{day, std::nullopt}),
                             std::optional<LastPass>(LastPass{day, utcTime(day, 12, 0, 0) + 400})}) {
        std::vector<std::string> listedOut, packedOut;
        // The last argument collects the pages that cannot be sent, and both paths must name the
        // same ones.
        const auto urls = indexNowUrls(site, pages, pass, &listedOut);
        EXPECT_EQ(indexNowUrls(site, packed, pass, &packedOut), urls);
        EXPECT_EQ(packedOut, listedOut);
        size_t count = 0;
        // The packed overload sets count to the number of URLs it sent, which must equal the
        // number of URLs from the list.
        EXPECT_EQ(indexNowBodies(site, kKey, packed, pass, count), indexNowBodies(site, kKey, urls));
        EXPECT_EQ(count, urls.size());
    }
    // "caf\xE9" and "caf%E9" are one address once encoded, so only the encoded form is sent, and
    // only once.
    writeSitePages(dir.path(), {{p + "caf\xE9", ""}, {p + "caf%E9", ""}});
    EXPECT_EQ(indexNowUrls(site, readPackedPages(dir.path()), LastPass{day, std::nullopt}),
              std::vector<std::string>{p + "caf%E9"});
    // A page its sitemap dropped and a person listed again is sent as a listed page (found by fuzzing).
    const SitePages listedAgain{{p + "back", "2026-01-01", "1234abcd", "2026-12-01T12:00:00Z"}, {p + "back", ""}};
    writeSitePages(dir.path(), listedAgain);
    // The packed read and the list both treat the page as listed, so on a run without a pass it
    // follows the site's own URL.
    EXPECT_EQ(indexNowUrls(site, readPackedPages(dir.path()), std::nullopt), (std::vector<std::string>{site, p + "back"}));
    EXPECT_EQ(indexNowUrls(site, listedAgain, std::nullopt), (std::vector<std::string>{site, p + "back"}));
}

// The index of the packed pages is sized from the first megabyte's lines: a first megabyte of short lines
// in a file of long ones must not make it hundreds of megabytes.
TEST(IndexNow, PackedPagesAreNotForetoldFromAFirstPartOfShortLines) {
    // 2^19 lines of "a\n" fill the first 1 MiB, followed by 2000 lines of about 4 KB each.
    test::TempDir dir("foretold");
    std::string text;
    for (int i = 0; i < (1 << 19); ++i)
        text += "a\n";
    const std::string pad(4000, 'y');
    for (int i = 0; i < 2000; ++i)
        text += "https://shop.example/" + std::to_string(i) + "/" + pad + "\t2026-12-01\n";
    writeFileAtomic(sitePagesFile(dir.path()), text);
    const PackedPages pages = readPackedPages(dir.path());
    // That makes 2001 entries: the 2000 long pages and one for the repeated short lines.
    EXPECT_EQ(pages.size(), 2001u);
    // About 9 MB of file must be held in under 40 MiB, although sizing from the first megabyte's
    // two-byte lines would foretell millions of entries.
    EXPECT_LT(pages.heldBytes(), size_t{40} << 20);
}

// The pass time refines the date list's day only while that list still holds its day.
TEST(IndexNow, APassTimeCountsOnlyBesideItsDay) {
    // lastPassOf takes the date list's day text and the pass time text, either of which may be
    // null. Without a day there is no pass.
    const UtcTime began = utcTime({2026, 12, 1}, 12, 0, 0);
    const std::string time = formatUtcTime(began);
    const std::string sameDay = formatDate(localDay(began)), dayAfter = formatDate(addDays(localDay(began), 1));
    const std::string garbled = "2026-13-01T00:00:00Z";
    EXPECT_EQ(lastPassOf(&sameDay, &time)->time, began);
    // When the day is the one after the time's local day, the day is kept but the time is dropped.
    EXPECT_EQ(lastPassOf(&dayAfter, &time)->time, std::nullopt);
    EXPECT_EQ(lastPassOf(&dayAfter, &time)->day, addDays(localDay(began), 1));
    // Month 13 cannot be read, so only the day remains.
    EXPECT_EQ(lastPassOf(&sameDay, &garbled)->time, std::nullopt);
    EXPECT_EQ(lastPassOf(&sameDay, nullptr)->time, std::nullopt);
    EXPECT_FALSE(lastPassOf(nullptr, &time).has_value());
}

// Bytes that are not valid UTF-8 are percent-encoded, as the Latin-1 é and the cut sequence show,
// while valid UTF-8 stays as it is. A control character, a space or another host makes a page
// unsendable, and such pages are named in the out list in input order.
TEST(IndexNow, BytesThatAreNotUtf8ArePercentEncodedAndUnsendablePagesNamed) {
    const std::string site = "https://shop.example/";
    const SitePages pages{{"https://shop.example/caf\xE9", ""},     // Latin-1
                          {"https://shop.example/caf\xC3\xA9", ""}, // UTF-8 stays
                          {"https://shop.example/a\x01"
                           "b",
                           ""},                                     // a control character
                          {"https://shop.example/two words", ""},   // a space
                          {"https://shop.example/cut\xE2\x82", ""}, // a character cut short
                          {"https://other.example/\x01", ""}};      // of no known host: unsendable too
    std::vector<std::string> unsendable;
    const auto urls = indexNowUrls(site, pages, std::nullopt, &unsendable);
    EXPECT_EQ(urls,
              (std::vector<std::string>{site, "https://shop.example/caf%E9", "https://shop.example/caf\xC3\xA9",
                                        "https://shop.example/cut%E2%82"}));
    EXPECT_EQ(unsendable,
              (std::vector<std::string>{"https://shop.example/a\x01"
                                        "b",
                                        "https://shop.example/two words", "https://other.example/\x01"}));
    // The bodies are JSON built from these URLs, so each one must be valid UTF-8.
    for (const auto& body : indexNowBodies(site, kKey, urls))
        EXPECT_TRUE(isUtf8(body)) << body;
    // Named in the log, each on its one line.
    EXPECT_EQ(percentEncodedUrl("https://shop.example/a\x01"
                                "b c\r\n\xFF\xC3\xA9",
                                true),
              "https://shop.example/a%01b%20c%0D%0A%FF\xC3\xA9");
}

// 25001 URLs are split in order into bodies of 10000, 10000 and 5001, so the third body starts at
// p20000.
TEST(IndexNow, BodiesHoldAtMostTenThousandUrls) {
    std::vector<std::string> urls;
    for (int i = 0; i < 25001; ++i)
        urls.push_back("https://shop.example/p" + std::to_string(i));
    const Lines bodies = indexNowBodies("https://shop.example:8443/", kKey, urls);
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_EQ(count(bodies[0], "\"https://shop.example/p"), 10000u);
    EXPECT_EQ(count(bodies[2], "\"https://shop.example/p"), 5001u);
    // The host field drops the site's port, while keyLocation keeps it: the site URL followed by
    // the key and ".txt".
    const std::string head = std::string("{\"host\":\"shop.example\",\"key\":\"") + kKey +
                             "\",\"keyLocation\":\"https://shop.example:8443/" + kKey +
                             ".txt\",\"urlList\":[\"https://shop.example/p20000\"";
    EXPECT_EQ(bodies[2].substr(0, head.size()), head);
    EXPECT_EQ(jsonString("a\"b\\c\n\x01\xC3\xA9"), "\"a\\\"b\\\\c\\u000a\\u0001\xC3\xA9\"");
}

// buildRequest adds IndexNow bodies only when the block has $INDEXNOW$ and there are pages to
// send. Otherwise the marker is passed over and the usual request is built.
TEST(IndexNow, AnIndexNowEngineWithoutPagesKeepsItsRequest) {
    Profile profile;
    profile[ProfileField::URL] = "https://shop.example/";
    profile[ProfileField::Pass] = kKey;
    RequestInputs in;
    in.profile = &profile;
    in.block = {"$Bing$",
                "https://www.bing.com/",
                "https://www.bing.com/webmasters/",
                "https://www.bing.com/indexnow",
                "url=$URL$&key=$PASS$",
                "$DAY$",
                "1",
                "$INDEXNOW$",
                "$GET$",
                "$Bing$END$"};
    // The same block with the marker at index 7 removed, for comparison.
    Lines plain = in.block;
    plain.erase(plain.begin() + 7);
    RequestInputs without = in;
    without.block = plain;
    const SitePages none;
    // A null page list and an empty one must both leave the record as it is without the marker.
    for (const SitePages* pages : {static_cast<const SitePages*>(nullptr), &none}) {
        in.pages = pages;
        RequestOutcome marked = buildRequest(in);
        RequestOutcome unmarked = buildRequest(without);
        ASSERT_EQ(marked.kind, RequestOutcome::Kind::Built);
        // The built record keeps the marker at index 7, so it is removed before comparing.
        marked.record.erase(marked.record.begin() + 7);
        EXPECT_EQ(marked.record, unmarked.record); // the marker is passed over
        EXPECT_EQ(marked.indexNowUrls, 0u);
    }
    const SitePages pages{{"https://shop.example/new", ""}};
    in.pages = &pages;
    const RequestOutcome json = buildRequest(in);
    ASSERT_EQ(json.kind, RequestOutcome::Kind::Built);
    // Two URLs go out, the site's own and the one page, both in a single body.
    EXPECT_EQ(json.indexNowUrls, 2u);
    // The record ends with a $JSON$ section of one body, then its $END$ and the closing "None".
    const Lines tail(json.record.end() - 4, json.record.end());
    EXPECT_EQ(tail[0], "$JSON$");
    EXPECT_EQ(tail[1], std::string("{\"host\":\"shop.example\",\"key\":\"") + kKey +
                           "\",\"keyLocation\":\"https://shop.example/" + kKey +
                           ".txt\",\"urlList\":[\"https://shop.example/\",\"https://shop.example/new\"]}");
    EXPECT_EQ(tail[2], "$END$");
    EXPECT_EQ(tail[3], "None");
    // After a pass, with nothing changed since, nothing is sent: a refusal that says so.
    const SitePages old{{"https://shop.example/old", "2026-11-30"}};
    in.pages = &old;
    // The only page's date is older than the last pass day, and the block's one-day interval has
    // passed. The refusal therefore comes from the pages and not from the interval.
    in.lastDate = formatDate({2026, 12, 1});
    in.today = {2026, 12, 5}; // past the block's own interval
    const RequestOutcome unchanged = buildRequest(in);
    EXPECT_EQ(unchanged.kind, RequestOutcome::Kind::Refused);
    EXPECT_EQ(unchanged.reason, kNothingChanged);
    EXPECT_EQ(unchanged.indexNowUrls, 0u);
}

// The engine named IndexNow has "$IndexNow$" as its start line, which is not read as the marker.
// Bing has $INDEXNOW$ among its rules, so only a list naming Bing counts as having an IndexNow
// engine.
TEST(IndexNow, AnEngineNamedIndexNowIsNoEndpointForItsName) {
    EngineDatabase db;
    db.setLines({"IndexNow", "Bing", "$END$", "$IndexNow$", "h", "s", "q", "d", "$GET$", "$IndexNow$END$",
                 "$Bing$", "h", "s", "q", "d", "$INDEXNOW$", "$GET$", "$Bing$END$"});
    EXPECT_FALSE(anyIndexNowEngine(db, {"IndexNow"}));
    EXPECT_TRUE(anyIndexNowEngine(db, {"IndexNow", "Bing"}));
}

// A $JSON$ section turns each of its lines into one POST of application/json to the action,
// despite the record's $GET$. Sending stops at the first failure: p2 is refused with 422, so p3 is
// never sent.
TEST(IndexNow, JsonBodiesArePostedOneByOne) {
    test::LoopbackServer endpoint([](test::Exchange& ex) {
        ex.request().body.find("p2") != std::string::npos ? ex.respond("422 Unprocessable Entity")
                                                          : ex.respond("202 Accepted");
    });
    const Lines record{"Bing",
                       "h",
                       "s",
                       endpoint.url("/indexnow"),
                       "url=x",
                       "$INDEXNOW$",
                       "$GET$",
                       "$JSON$",
                       "{\"urlList\":[\"p1\"]}",
                       "{\"urlList\":[\"p2\"]}",
                       "{\"urlList\":[\"p3\"]}",
                       "$END$",
                       "None"};
    const ExchangeResult result = httpExchange(record, 10);
    EXPECT_EQ(result.kind, ExchangeResult::Kind::Failed);
    // failureText joins the status and the reason with "::".
    EXPECT_EQ(failureText(result.status, result.reason), "422::Unprocessable Entity");
    const auto requests = endpoint.requests();
    ASSERT_EQ(requests.size(), 2u); // the third is not sent after a failure
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.target, "/indexnow");
        EXPECT_EQ(request.header("Content-Type"), std::optional<std::string>("application/json; charset=utf-8"));
    }
    EXPECT_EQ(requests[0].body, "{\"urlList\":[\"p1\"]}");
}

TEST(IndexNow, AServerThatAsksToWaitIsTriedAgainNoSooner) {
    std::atomic<int> answered = 0;
    // The first answer is a 429 asking for a 2-second wait. answered is reset before each run, so
    // every run meets that 429 first.
    test::LoopbackServer endpoint([&](test::Exchange& ex) {
        if (answered++ == 0)
            ex.respond("429 Too Many Requests", {}, {"Retry-After: 2"});
        else
            ex.respond("200 OK");
    });
    const Lines record{"Bing", "h", "s", endpoint.url("/indexnow"), "url=x", "$GET$", "None"};
    const ExchangeResult first = httpExchange(record, 10);
    // The asked wait is appended to the failure text and kept in retryAfter.
    EXPECT_EQ(failureText(first.status, first.reason), "429::Too Many Requests (retry after 2 s)");
    EXPECT_EQ(first.retryAfter, 2);

    answered = 0;
    const auto started = std::chrono::steady_clock::now();
    // One retry is allowed, and it is made no sooner than the 2 seconds asked for; with no retries
    // allowed, the 429 stands.
    const ExchangeResult retried = withRetries(httpExchange, 1)(record, 10);
    EXPECT_EQ(retried.kind, ExchangeResult::Kind::Passed);
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    EXPECT_EQ(answered, 2);

    answered = 0;
    EXPECT_EQ(withRetries(httpExchange, 0)(record, 10).kind, ExchangeResult::Kind::Failed);
}

// retryAfterSeconds reads a count of seconds, ignoring leading zeros so that long strings do not
// overflow, and caps it at 86400. An HTTP date gives the seconds from now until it, or 0 when it
// has passed; anything else gives none.
TEST(IndexNow, RetryAfterIsSecondsOrADate) {
    const std::time_t now = 1'700'000'000; // Tue, 14 Nov 2023 22:13:20 GMT
    EXPECT_EQ(retryAfterSeconds("120", now), 120);
    EXPECT_EQ(retryAfterSeconds("99999999999", now), 86400);
    // Leading zeros count for nothing, however many.
    EXPECT_EQ(retryAfterSeconds("0000001", now), 1);
    EXPECT_EQ(retryAfterSeconds("00000000000000000120", now), 120);
    EXPECT_EQ(retryAfterSeconds("0000000", now), 0);
    // "0001000000" is 1000000 seconds, cut down to 86400.
    EXPECT_EQ(retryAfterSeconds("0001000000", now), 86400);
    // A date two minutes after now gives 120.
    EXPECT_EQ(retryAfterSeconds("Tue, 14 Nov 2023 22:15:20 GMT", now), 120);
    EXPECT_EQ(retryAfterSeconds("Tue, 14 Nov 2023 22:00:00 GMT", now), 0);
    EXPECT_EQ(retryAfterSeconds("soon", now), std::nullopt);
    EXPECT_EQ(retryAfterSeconds("", now), std::nullopt);
    // Read back from a recorded failure, for Retry Later.
    EXPECT_EQ(retryAfterOf("429::Too Many Requests" + retryAfterText(120)), 120);
    EXPECT_EQ(retryAfterOf("404::Not Found"), std::nullopt);
    EXPECT_EQ(retryAfterOf("503::x (retry after soon s)"), std::nullopt);
}
