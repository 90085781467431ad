// `pages import` when a sitemap index is hostile: one that names more than the protocol allows changes
// nothing, and one fetched from the network opens no local file it names.
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "data/sitepages.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

struct PagesHome {
    explicit PagesHome(const std::string& siteUrl)
        : home("pages") {
        test::writeDatabase(home.path(), {{"Plain", "http://127.0.0.1:9/plain", "u=$URL$", {"$GET$"}}});
        test::saveSite(home.path(), "Site", {}, {"Plain"},
                       [&](ProjectState& state) { state.profile[ProfileField::URL] = siteUrl; });
    }
    std::filesystem::path pagesFile() const { return sitePagesFile(projectDirectory(home.path(), "Site")); }
    test::CliResult import(const std::string& sitemap) const {
        // The working folder is the home, so a bare sitemap name like "index.xml" is resolved
        // against the home.
        return test::runCli({"--home", home.path().string(), "pages", "import", "Site", sitemap}, home.path());
    }
    test::TempDir home;
};

// Each loc is pasted in verbatim with no escaping, so callers must pass addresses that hold no
// characters special to XML.
std::string urlset(const std::vector<std::string>& locs) {
    std::string xml = "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">";
    for (const auto& loc : locs)
        xml += "<url><loc>" + loc + "</loc></url>";
    return xml + "</urlset>";
}

} // namespace

// Refused with one message, however the libraries below would say it, and Pages.txt left as it was.
TEST(CliPagesImport, WhatIsRefusedEndsWithOneMessageAndLeavesPagesTxtAsItWas) {
    PagesHome site("http://127.0.0.1/");
    const std::string before = "http://127.0.0.1/kept\t2026-01-01\n";
    writeFileAtomic(site.pagesFile(), before);
    std::vector<std::string> many;
    // The loop runs from 0 through 50,000 inclusive and so makes 50,001 addresses, one more than
    // the limit the expected message names.
    for (int i = 0; i <= 50'000; ++i)
        many.push_back("http://127.0.0.1/p" + std::to_string(i));
    writeFileAtomic(site.home / "big.xml", urlset(many));
    // The index names big.xml by a bare name, and the expected message names it under the home, so
    // a local index's entries resolve against the index's own folder.
    writeFileAtomic(site.home / "index.xml", "<sitemapindex><sitemap><loc>big.xml</loc></sitemap></sitemapindex>");
    // A conversion libxml2 fails raises its error without the parser: it went to stderr on its own.
    writeFileAtomic(site.home / "jis.xml", "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><urlset><url><loc>"
                                           "http://127.0.0.1/\xff\xc4</loc></url></urlset>");
    // Each case pairs an input file with the whole text expected after the "lodestar-cli: "
    // prefix.
    const struct {
        const char* file;
        std::string message;
    } cases[] = {
        {"index.xml", (site.home / "big.xml").string() + " names more than 50,000 pages"},
        {"jis.xml",
         (site.home / "jis.xml").string() +
             " is not a sitemap: input conversion failed due to input error, bytes 0xFF 0xC4 0x3C 0x2F"},
    };
    for (const auto& c : cases) {
        const auto r = site.import(c.file);
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_EQ(r.err, "lodestar-cli: " + c.message + "\n");
        EXPECT_EQ(r.out, "");
        // Pages.txt is checked byte for byte after each refusal, so a refused import must fail
        // before it writes anything.
        EXPECT_EQ(readFile(site.pagesFile()), before);
    }
}

TEST(CliPagesImport, AFetchedIndexOpensNoFileItNames) {
    // The handler captures port and local by reference. Both are set before the import sends its
    // first request, so every response sees their final values.
    std::uint16_t port = 0;
    std::string local;
    test::LoopbackServer server([&](test::Exchange& ex) {
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        // The index names a local absolute file first and a sitemap on the same host second. Every
        // other target gets the two-page urlset.
        if (ex.request().target == "/index.xml")
            ex.respond("200 OK", "<sitemapindex><sitemap><loc>" + local + "</loc></sitemap><sitemap><loc>" + base +
                                     "/pages.xml</loc></sitemap></sitemapindex>");
        else
            ex.respond("200 OK", urlset({base + "/a", base + "/b"}));
    });
    port = server.port();
    PagesHome site(server.url("/"));
    // The local file is a readable sitemap, so had it been opened, /from-a-file would appear in
    // Pages.txt. The exact expected contents show that it was not opened.
    local = (site.home / "local.xml").string();
    writeFileAtomic(local, urlset({server.url("/from-a-file")}));
    const auto r = site.import(server.url("/index.xml"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 pages imported, 2 in Pages.txt\n");
    EXPECT_EQ(r.err, "lodestar-cli: 1 sitemap the index names was left out: a fetched index names only http(s) "
                     "addresses of the site's host, a local one also files (first: " +
                         local + ").\n");
    // Each imported line holds the address, an empty middle field and a from= tag of the index,
    // and ends in CRLF.
    const std::string from = "\t\tfrom=" + sitemapTag(server.url("/index.xml"));
    EXPECT_EQ(readFile(site.pagesFile()), server.url("/a") + from + "\r\n" + server.url("/b") + from + "\r\n");
}
