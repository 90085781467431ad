// Sitemap import: a sitemap file, an index of two served on loopback, gzip, another host's pages,
// and documents that are no sitemap.
#include "core/files.h"
#include "submit/sitemap.h"
#include "support/errortext.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <zlib.h>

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

ConnectionSettings direct() {
    ConnectionSettings c;
    c.timeout = 10;
    return c;
}

} // namespace

TEST(Sitemap, FileGzipAndIndexGiveThePagesWithTheirLastChange) {
    test::TempDir dir("sitemap");
    const std::string plain = urlset({{"http://127.0.0.1/a", "2026-12-01"}, {"http://127.0.0.1/b", ""},
                                      {"http://127.0.0.1/a", "2026-12-01"}});
    writeFileAtomic(dir / "sitemap.xml", plain);
    writeFileAtomic(dir / "sitemap.xml.gz", gzipped(plain));
    const SitePages expected{{"http://127.0.0.1/a", "2026-12-01"}, {"http://127.0.0.1/b", ""}};
    for (const char* file : {"sitemap.xml", "sitemap.xml.gz"}) {
        const SitemapImport import = importSitemap((dir / file).string(), kSite, direct());
        EXPECT_EQ(import.pages, expected) << file;
        EXPECT_EQ(import.otherHost, 0u);
    }

    std::uint16_t port = 0;
    test::LoopbackServer server([&port](test::Exchange& ex) {
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        const std::string& target = ex.request().target;
        if (target == "/sitemap_index.xml")
            ex.respond("200 OK", "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">"
                                 "<sitemap><loc>" + base + "/one.xml</loc></sitemap>"
                                 "<sitemap><loc>" + base + "/two.xml.gz</loc></sitemap></sitemapindex>");
        else if (target == "/one.xml")
            ex.respond("200 OK", urlset({{base + "/x", "2026-11-02"}}));
        else if (target == "/two.xml.gz")
            ex.respond("200 OK", gzipped(urlset({{base + "/y", ""}, {"https://elsewhere.example/z", ""}})));
        else
            ex.respond("404 Not Found");
    });
    port = server.port();
    const SitemapImport index = importSitemap(server.url("/sitemap_index.xml"), server.url("/"), direct());
    EXPECT_EQ(index.pages, (SitePages{{server.url("/x"), "2026-11-02"}, {server.url("/y"), ""}}));
    EXPECT_EQ(otherHostMessage(index), "1 address of another host was left out (first: elsewhere.example).");
    EXPECT_EQ(test::errorText([&] { importSitemap(server.url("/gone.xml"), server.url("/"), direct()); }),
              "Cannot read " + server.url("/gone.xml") + ": 404::Not Found");
}

TEST(Sitemap, WhatIsNoSitemapIsRefusedWithItsName) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"not XML", "<urlset><url><loc>http://127.0.0.1/a</loc></url>",
         "not XML is not a sitemap: Premature end of data in tag urlset line 1"},
        {"another root", "<html><body/></html>",
         "another root is not a sitemap: its root element is not urlset or sitemapindex"},
        {"cut gzip", gzipped(urlset({{"http://127.0.0.1/a", ""}})).substr(0, 20), "cut gzip is not a whole gzip file"},
        {"empty", "", "empty is not a sitemap: it is empty"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(test::errorText([&] { parseSitemap(c.bytes, c.name); }), c.message) << c.name;
    // Entities are not expanded, and nothing is fetched for a DTD.
    const std::string entity = "<!DOCTYPE urlset [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                               "<urlset><url><loc>http://127.0.0.1/&e;</loc></url></urlset>";
    // An address with white space inside, or a date with a line break, cannot be a line of Pages.txt.
    const SitemapDocument broken = parseSitemap("<urlset><url><loc>http://127.0.0.1/a\nb</loc></url>"
                                                "<url><loc>http://127.0.0.1/c</loc><lastmod>2026\n12</lastmod></url></urlset>",
                                                "broken");
    EXPECT_EQ(broken.pages, (SitePages{{"http://127.0.0.1/c", ""}}));
    const SitemapDocument doc = parseSitemap(entity, "entity");
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0].url.find("root:"), std::string::npos);
}

TEST(Sitemap, MergingKeepsThePagesAndTakesNewDates) {
    const SitePages kept{{"http://s/a", "2026-01-01"}, {"http://s/hand", ""}};
    const SitePages imported{{"http://s/b", ""}, {"http://s/a", "2026-12-01"}};
    EXPECT_EQ(mergePages(kept, imported),
              (SitePages{{"http://s/a", "2026-12-01"}, {"http://s/hand", ""}, {"http://s/b", ""}}));
}
