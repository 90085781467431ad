// Sitemap import: a sitemap file, an index of two served on loopback, gzip, another host's pages, what
// a fetched index may name, the limits of the protocol and of what is kept, documents read in pieces,
// and documents that are no sitemap.
#include "core/files.h"
#include "submit/sitemap.h"
#include "submit/sitemapreader.h"
#include "support/errortext.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <variant>
#include <zlib.h>

#include <future>

using namespace lodestar;

namespace {

const char* kSite = "http://127.0.0.1/";

std::string urlset(const std::vector<std::pair<std::string, std::string>>& pages) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n";
    for (const auto& [loc, lastmod] : pages)
        xml += "  <url>\n    <loc> " + loc + " </loc>\n" +
               (lastmod.empty() ? "" : "    <lastmod>" + lastmod + "</lastmod>\n") + "  </url>\n";
    return xml + "</urlset>\n";
}

// A urlset of `count` pages http://127.0.0.1/p0, /p1, ...
std::string numberedUrlset(size_t count, const std::string& base = "http://127.0.0.1") {
    std::vector<std::pair<std::string, std::string>> pages;
    for (size_t i = 0; i < count; ++i)
        pages.emplace_back(base + "/p" + std::to_string(i), "");
    return urlset(pages);
}

std::string sitemapIndex(const std::vector<std::string>& locs) {
    std::string xml = "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">";
    for (const auto& loc : locs)
        xml += "<sitemap><loc>" + loc + "</loc></sitemap>";
    return xml + "</sitemapindex>";
}

std::string gzipped(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

SitePages pagesOf(const PackedPages& packed) {
    SitePages pages;
    packed.forEach([&](std::string_view url, std::string_view lastmod, bool) {
        pages.push_back({std::string(url), std::string(lastmod)});
    });
    return pages;
}

ConnectionSettings direct() {
    ConnectionSettings c;
    c.timeout = 30;
    return c;
}

} // namespace

TEST(Sitemap, FileGzipAndIndexGiveThePagesWithTheirLastChange) {
    test::TempDir dir("sitemap");
    const std::string plain = urlset(
        {{"http://127.0.0.1/a", "2026-12-01"}, {"http://127.0.0.1/b", ""}, {"http://127.0.0.1/a", "2026-12-02"}});
    writeFileAtomic(dir / "sitemap.xml", plain);
    writeFileAtomic(dir / "sitemap.xml.gz", gzipped(plain));
    const SitePages expected{{"http://127.0.0.1/a", "2026-12-01"}, {"http://127.0.0.1/b", ""}};
    for (const char* file : {"sitemap.xml", "sitemap.xml.gz"}) {
        const SitemapImport import = importSitemap((dir / file).string(), kSite, direct());
        EXPECT_EQ(pagesOf(import.pages), expected) << file;
        EXPECT_EQ(import.otherHost, 0u);
    }
    // A local index names files beside it, by path or file:// address.
    std::filesystem::create_directory(dir / "more");
    writeFileAtomic(dir / "more" / "c.xml", urlset({{"http://127.0.0.1/c", ""}}));
    writeFileAtomic(dir / "index.xml",
                    sitemapIndex({"sitemap.xml.gz", "more/c.xml", "file://" + (dir / "sitemap.xml").string()}));
    EXPECT_EQ(
        pagesOf(importSitemap((dir / "index.xml").string(), kSite, direct()).pages),
        (SitePages{{"http://127.0.0.1/a", "2026-12-01"}, {"http://127.0.0.1/b", ""}, {"http://127.0.0.1/c", ""}}));

    std::uint16_t port = 0;
    test::LoopbackServer server([&port](test::Exchange& ex) {
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        const std::string& target = ex.request().target;
        if (target == "/sitemap_index.xml")
            ex.respond("200 OK", sitemapIndex({base + "/one.xml", base + "/two.xml.gz"}));
        else if (target == "/one.xml")
            ex.respond("200 OK", urlset({{base + "/x", "2026-11-02"}}));
        else if (target == "/two.xml.gz")
            ex.respond("200 OK", gzipped(urlset({{base + "/y", ""}, {"https://elsewhere.example/z", ""}})));
        else
            ex.respond("404 Not Found", "<urlset/>");
    });
    port = server.port();
    SitemapImporter importer(server.url("/"), direct());
    std::vector<SitemapProgress> told;
    importer.onProgress = [&](const SitemapProgress& at) { told.push_back(at); };
    const SitemapImport index = importer.run(server.url("/sitemap_index.xml"));
    EXPECT_EQ(pagesOf(index.pages), (SitePages{{server.url("/x"), "2026-11-02"}, {server.url("/y"), ""}}));
    EXPECT_EQ(otherHostMessage(index), "1 address of another host was left out (first: elsewhere.example).");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().sitemapsRead, 2u);
    EXPECT_EQ(told.back().sitemapsNamed, 2u);
    EXPECT_EQ(told.back().pages, 2u);
    // The body of a failure is no sitemap to read; the failure is what is said.
    EXPECT_EQ(test::errorText([&] { importSitemap(server.url("/gone.xml"), server.url("/"), direct()); }),
              "Cannot read " + server.url("/gone.xml") + ": 404::Not Found");
}

// An index fetched over the network names only addresses of the site: a file it names is never opened
// (here one that would add a page if it were), nor another host asked.
TEST(Sitemap, AFetchedIndexNamesOnlyAddressesOfTheSitesHost) {
    test::TempDir dir("sitemap");
    const auto local = (dir / "local.xml").string();
    writeFileAtomic(local, urlset({{"http://127.0.0.1/from-a-file", ""}}));
    std::uint16_t port = 0;
    test::LoopbackServer server([&](test::Exchange& ex) {
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        if (ex.request().target == "/index.xml")
            ex.respond("200 OK", sitemapIndex({local, "file://" + local, "/etc/hostname", "local.xml",
                                               "http://localhost:" + std::to_string(port) + "/other.xml",
                                               "ftp://127.0.0.1/x.xml", base + "/good.xml"}));
        else
            ex.respond("200 OK", urlset({{base + ex.request().target, ""}}));
    });
    port = server.port();
    const SitemapImport import = importSitemap(server.url("/index.xml"), server.url("/"), direct());
    EXPECT_EQ(pagesOf(import.pages), (SitePages{{server.url("/good.xml"), ""}}));
    EXPECT_EQ(leftOutSitemapsMessage(import),
              "6 sitemaps the index names were left out: a fetched index names only http(s) addresses of the "
              "site's host, a local one also files (first: " +
                  local + ").");
    std::vector<std::string> asked;
    for (const auto& request : server.requests())
        asked.push_back(request.target);
    EXPECT_EQ(asked, (std::vector<std::string>{"/index.xml", "/good.xml"}));
}

TEST(Sitemap, WhatIsNoSitemapOrBreaksTheProtocolsLimitsIsRefusedWithItsName) {
    const auto padded = [](size_t megabytes) {
        return gzipped("<urlset>" + std::string(megabytes << 20, ' ') + "</urlset>");
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"not XML", "<urlset><url></urlset>",
         "not XML is not a sitemap: Opening and ending tag mismatch: url line 1 and urlset"},
        {"cut short", "<urlset><url><loc>http://127.0.0.1/a</loc></url>",
         "cut short is not a sitemap: it ends before </urlset>"},
        {"another root", "<html><body/></html>",
         "another root is not a sitemap: its root element is not urlset, sitemapindex, rss or an Atom feed"},
        {"cut gzip", gzipped(urlset({{"http://127.0.0.1/a", ""}})).substr(0, 20),
         "cut gzip is not a whole gzip file"},
        {"empty", "", "empty is not a sitemap: it is empty"},
        // Entities a document declares are never expanded, so no file they name is read.
        {"entity",
         "<!DOCTYPE urlset [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
         "<urlset><url><loc>http://127.0.0.1/&e;</loc></url></urlset>",
         "entity is not a sitemap: Entity 'e' not defined"},
        {"too many pages", numberedUrlset(50'001), "too many pages names more than 50,000 pages"},
        {"too many sitemaps", sitemapIndex(std::vector<std::string>(50'001, "http://127.0.0.1/s.xml")),
         "too many sitemaps names more than 50,000 sitemaps"},
        // A small gzip that inflates beyond the protocol's 50 MB is stopped there.
        {"inflates too far", padded(51), "inflates too far holds more than 50 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::errorText([&] { parseSitemap(c.bytes, c.name); }), c.message) << c.name;
    EXPECT_EQ(parseSitemap(numberedUrlset(50'000), "full").pages.size(), 50'000u);
    // An address with white space inside, or a lastmod with a line break, cannot be a line of Pages.txt.
    const SitemapDocument broken =
        parseSitemap("<urlset><url><loc>http://127.0.0.1/a\nb</loc></url>"
                     "<url><loc>http://127.0.0.1/c</loc><lastmod>2026\n12</lastmod></url>"
                     "<url><loc><![CDATA[http://127.0.0.1/d?a=1&b=2]]></loc></url></urlset>",
                     "broken");
    EXPECT_EQ(broken.pages, (SitePages{{"http://127.0.0.1/c", ""}, {"http://127.0.0.1/d?a=1&b=2", ""}}));
}

// A document arrives in pieces of any size (a network answer, a file read in parts): cut anywhere, in
// the gzip header, a name or an address, it reads as it does whole. Concatenated gzip members are one
// document, as gzip makes them.
TEST(Sitemap, ADocumentReadInPiecesReadsAsWhole) {
    struct Collect final : SitemapSink {
        SitePages pages;
        void page(std::string_view url, std::string_view lastmod) override {
            pages.push_back({std::string(url), std::string(lastmod)});
        }
        void sitemap(std::string_view) override {}
    };
    const std::string xml = urlset({{"http://127.0.0.1/a", "2026-12-01"}, {"http://127.0.0.1/b&amp;c", ""}});
    const SitePages whole = parseSitemap(xml, "whole").pages;
    ASSERT_EQ(whole.size(), 2u);
    EXPECT_EQ(whole[1].url, "http://127.0.0.1/b&c");
    const std::string half = xml.substr(0, xml.size() / 2);
    for (const std::string& bytes : {xml, gzipped(xml), gzipped(half) + gzipped(xml.substr(half.size()))})
        for (const size_t piece : {1, 2, 3, 7, 64}) {
            Collect sink;
            SitemapReader reader("pieces", sink);
            for (size_t at = 0; at < bytes.size(); at += piece)
                reader.feed(std::string_view(bytes).substr(at, piece));
            reader.finish();
            EXPECT_EQ(sink.pages, whole) << "pieces of " << piece;
        }
}

// A declared encoding reads the same wherever the pieces fall (the fuzzer found a UTF-7 declaration read as
// UTF-8 when the document came whole and through the encoder when it came in pieces).
TEST(Sitemap, ADeclaredEncodingReadsTheSameInPieces) {
    struct Collect final : SitemapSink {
        SitePages pages;
        void page(std::string_view url, std::string_view lastmod) override {
            pages.push_back({std::string(url), std::string(lastmod)});
        }
        void sitemap(std::string_view) override {}
    };
    const auto read = [](const std::string& bytes, size_t piece) -> std::variant<SitePages, std::string> {
        Collect sink;
        SitemapReader reader("feed.xml", sink);
        try {
            for (size_t at = 0; at < bytes.size(); at += piece)
                reader.feed(std::string_view(bytes).substr(at, piece));
            reader.finish();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return sink.pages;
    };
    const auto rss = [](const std::string& declaration, const std::string& link) {
        return declaration +
               "<rss version=\"2.0\"><channel><title>Shop</title><link>https://shop.example/</link>"
               "<item><title>x</title><link>" +
               link + "</link></item></channel></rss>";
    };
    struct Case {
        std::string document;
        std::variant<SitePages, std::string> read;
    };
    const Case cases[] = {
        // Latin-1 as declared: the address comes out in UTF-8.
        {rss("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "https://shop.example/caf\xE9"),
         SitePages{{"https://shop.example/caf\xC3\xA9", ""}}},
        {rss("\xEF\xBB\xBF<?xml version='1.0' encoding = 'utf-8' ?>", "https://shop.example/a"),
         SitePages{{"https://shop.example/a", ""}}},
        // The fuzzer's: UTF-7 declared, a byte UTF-7 has not.
        {rss("<?xml version=\"1.0\" encoding=\"UTF07\"?>", "https\xBA//shop.example/shoes"),
         std::string("feed.xml is not a sitemap: encoder error")},
        {rss("<?xml version=\"1.0\" encoding=\"x-no-such-set\"?>", "https://shop.example/a"),
         std::string("feed.xml is not a sitemap: its character set \"x-no-such-set\" is not known")},
    };
    for (const auto& c : cases)
        for (const size_t piece : {c.document.size() + 1, size_t{1}, size_t{3}, size_t{61}})
            EXPECT_EQ(read(c.document, piece), c.read) << c.document << " in pieces of " << piece;
}

// What an import keeps grows with the distinct pages only: an index naming one sitemap forty times (a
// gzip that inflates a hundredfold) keeps as much as one naming it once. Too much ends the import.
TEST(Sitemap, AnImportKeepsTheDistinctPagesOnlyAndEndsWhenThereAreTooMany) {
    const std::string sitemap = gzipped(numberedUrlset(5'000));
    test::LoopbackServer server([&](test::Exchange& ex) { ex.respond("200 OK", sitemap); });
    const auto indexOf = [&](size_t count) {
        std::vector<std::string> locs;
        for (size_t i = 0; i < count; ++i)
            locs.push_back(server.url("/s" + std::to_string(i) + ".xml.gz"));
        return sitemapIndex(locs);
    };
    test::TempDir dir("sitemap");
    writeFileAtomic(dir / "once.xml", indexOf(1));
    writeFileAtomic(dir / "forty.xml", indexOf(40));
    const SitemapImport once = importSitemap((dir / "once.xml").string(), kSite, direct());
    const SitemapImport forty = importSitemap((dir / "forty.xml").string(), kSite, direct());
    EXPECT_EQ(forty.pages.size(), 5'000u);
    EXPECT_EQ(forty.pages.heldBytes(), once.pages.heldBytes());
    EXPECT_LT(forty.pages.heldBytes(), size_t{2} << 20);
    EXPECT_EQ(server.requests().size(), 41u);

    SitemapLimits pagesLimit;
    pagesLimit.keptBytes = 100'000; // 5,000 pages of about 24 bytes a line
    EXPECT_EQ(
        test::errorText([&] { SitemapImporter(kSite, direct(), pagesLimit).run((dir / "once.xml").string()); }),
        "The sitemaps list more pages than Pages.txt may hold for a run to read (100000 bytes); nothing was "
        "imported");
    SitemapLimits sitemapsLimit;
    sitemapsLimit.sitemaps = 39;
    EXPECT_EQ(test::errorText(
                  [&] { SitemapImporter(kSite, direct(), sitemapsLimit).run((dir / "forty.xml").string()); }),
              "The sitemap indexes name more than 39 sitemaps");
}

// Cancel ends an import from another thread, also while a server keeps it waiting.
TEST(Sitemap, CancelEndsAnImportWhereverItIs) {
    test::LoopbackServer server([](test::Exchange& ex) { ex.hang(); });
    SitemapImporter waiting(server.url("/"), direct());
    auto result = std::async(std::launch::async,
                             [&] { return test::errorText([&] { waiting.run(server.url("/s.xml")); }); });
    ASSERT_TRUE(server.waitForRequests(1));
    waiting.cancel();
    EXPECT_EQ(result.get(), "The import was cancelled.");

    test::TempDir dir("sitemap");
    writeFileAtomic(dir / "big.xml", numberedUrlset(50'000));
    SitemapImporter reading(kSite, direct());
    reading.onProgress = [&](const SitemapProgress&) { reading.cancel(); };
    EXPECT_EQ(test::errorText([&] { reading.run((dir / "big.xml").string()); }), "The import was cancelled.");
}

// A feed is read as a sitemap of its entries: RSS 2.0 items' link and pubDate (in UTC), Atom entries'
// alternate link (else their first) and updated; links of other namespaces are no entry's address.
TEST(Sitemap, RssAndAtomFeedsGiveTheirEntriesWithTheirDates) {
    test::TempDir dir("feeds");
    const std::string rss =
        "<?xml version=\"1.0\"?><rss version=\"2.0\" xmlns:atom=\"http://www.w3.org/2005/Atom\"><channel>"
        "<title>Shop</title><link>http://127.0.0.1/</link>"
        "<atom:link href=\"http://127.0.0.1/feed.xml\" rel=\"self\"/>"
        "<item><title>A</title><link> http://127.0.0.1/a </link><pubDate>Sat, 07 Sep 2002 00:00:01 GMT</pubDate>"
        "</item><item><link>http://127.0.0.1/b</link><pubDate>Tue, 10 Jun 2003 04:00:00 +0200</pubDate></item>"
        "<item><link>http://127.0.0.1/c</link><pubDate>last Tuesday</pubDate></item>"
        "<item><atom:link href=\"http://127.0.0.1/not-rss\"/><guid>http://127.0.0.1/d</guid></item>"
        "</channel><item><link>http://127.0.0.1/outside</link></item></rss>";
    const std::string atom =
        "<feed xmlns=\"http://www.w3.org/2005/Atom\"><title>Shop</title><link href=\"http://127.0.0.1/\"/>"
        "<entry><link rel=\"edit\" href=\"http://127.0.0.1/edit/1\"/><link rel=\"alternate\" "
        "href=\"http://127.0.0.1/one\"/><updated>2026-12-01T10:00:00+02:00</updated></entry>"
        "<entry><link href=\"http://127.0.0.1/two\"/><updated>2026-12-02T00:00:00Z</updated></entry>"
        "<entry><link rel=\"enclosure\" href=\"http://127.0.0.1/three.mp3\"/><link rel=\"related\" "
        "href=\"http://127.0.0.1/elsewhere\"/></entry>"
        "<entry><x:link xmlns:x=\"urn:x\" href=\"http://127.0.0.1/x\"/></entry></feed>";
    writeFileAtomic(dir / "feed.rss", rss);
    writeFileAtomic(dir / "atom.xml.gz", gzipped(atom));
    const struct {
        const char* file;
        SitePages pages;
    } cases[] = {
        {"feed.rss",
         {{"http://127.0.0.1/a", "2002-09-07T00:00:01Z"},
          {"http://127.0.0.1/b", "2003-06-10T02:00:00Z"},
          {"http://127.0.0.1/c", ""}}},
        {"atom.xml.gz",
         {{"http://127.0.0.1/one", "2026-12-01T10:00:00+02:00"},
          {"http://127.0.0.1/two", "2026-12-02T00:00:00Z"},
          {"http://127.0.0.1/three.mp3", ""}}},
    };
    for (const auto& c : cases) {
        const SitemapImport import = importSitemap((dir / c.file).string(), kSite, direct());
        EXPECT_EQ(pagesOf(import.pages), c.pages) << c.file;
        EXPECT_TRUE(import.feedRead) << c.file;
        EXPECT_EQ(importMark(import, c.file, 0).from, "") << c.file; // a feed removes nothing
    }
    // Atom outside its namespace is no feed.
    EXPECT_EQ(test::errorText([] { parseSitemap("<feed><entry/></feed>", "plain"); }),
              "plain is not a sitemap: its root element is not urlset, sitemapindex, rss or an Atom feed");
}

// Indexes are followed three levels deep, each sitemap read once however often it is named; what an
// index deeper down names is left out and said.
TEST(Sitemap, IndexesNestThreeLevelsDeep) {
    test::TempDir dir("nested");
    writeFileAtomic(dir / "i1.xml", sitemapIndex({"i2.xml", "i1.xml"}));
    writeFileAtomic(dir / "i2.xml", sitemapIndex({"i3.xml", "s.xml"}));
    writeFileAtomic(dir / "i3.xml", sitemapIndex({"s.xml", "i4.xml", "i1.xml"}));
    writeFileAtomic(dir / "i4.xml", sitemapIndex({"t.xml"}));
    writeFileAtomic(dir / "s.xml", urlset({{"http://127.0.0.1/s", "2026-12-01"}}));
    writeFileAtomic(dir / "t.xml", urlset({{"http://127.0.0.1/t", ""}}));
    SitemapImporter importer(kSite, direct());
    std::vector<SitemapProgress> told;
    importer.onProgress = [&](const SitemapProgress& at) { told.push_back(at); };
    const SitemapImport import = importer.run((dir / "i1.xml").string());
    EXPECT_EQ(pagesOf(import.pages), (SitePages{{"http://127.0.0.1/s", "2026-12-01"}}));
    EXPECT_EQ(tooDeepMessage(import),
              "1 sitemap was left out: indexes are followed 3 levels deep (first: t.xml).");
    EXPECT_FALSE(import.feedRead);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().sitemapsRead, 4u); // i2, i3, s and i4
}
