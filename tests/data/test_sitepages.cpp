// The pages of a large import kept packed, and merged into the Pages box or into Pages.txt line by line.
#include "core/error.h"
#include "core/files.h"
#include "data/packedpages.h"
#include "data/sitepages.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

PackedPages packed(const SitePages& pages) {
    PackedPages out;
    for (const auto& page : pages)
        out.add(page.url, page.lastmod);
    return out;
}

} // namespace

// Each address once, the first lastmod kept, in the order added; across the blocks the pages fill, and
// an address is exact (letter case and all).
TEST(PackedPages, KeepsEachAddressOnceInOrder) {
    PackedPages pages;
    EXPECT_TRUE(pages.add("http://s/a", "2026-01-01"));
    EXPECT_FALSE(pages.add("http://s/a", "2026-12-01"));
    EXPECT_TRUE(pages.add("http://s/A", ""));
    const std::string longest(PackedPages::kLongestUrl, 'x');
    EXPECT_TRUE(pages.add(longest, std::string(PackedPages::kLongestLastmod, '1')));
    for (int i = 0; i < 40'000; ++i) // about 1.3 MB: a second block
        EXPECT_TRUE(pages.add("http://s/page-" + std::to_string(i), "2026-12-01"));
    EXPECT_FALSE(pages.add("http://s/page-39999", ""));
    EXPECT_EQ(pages.size(), 40'003u);
    EXPECT_GT(pages.heldBytes(), size_t{2} << 20);
    std::vector<std::string> seen;
    pages.forEach([&](std::string_view url, std::string_view lastmod, bool) {
        seen.push_back(std::string(url) + (lastmod.empty() ? "" : " " + std::string(lastmod)));
    });
    ASSERT_EQ(seen.size(), 40'003u);
    EXPECT_EQ(seen[0], "http://s/a 2026-01-01");
    EXPECT_EQ(seen[1], "http://s/A");
    EXPECT_EQ(seen[2], longest + " " + std::string(PackedPages::kLongestLastmod, '1'));
    EXPECT_EQ(seen[40'002], "http://s/page-39999 2026-12-01");
    EXPECT_TRUE(pages.contains("http://s/page-0"));
    EXPECT_FALSE(pages.contains("http://s/page-"));
    EXPECT_THROW(pages.add(longest + "x", ""), Error);
}

// A listed page keeps its place and takes the imported lastmod (only its first listing); imported pages
// not listed follow in their order. The Pages box and Pages.txt merge alike.
// A line of Pages.txt as people and older versions write it; a field's trailing spaces are no part of
// it wherever it stands, so the list written back reads the same (the fuzzer found a lastmod that kept
// them in the middle of a line and lost them at its end).
TEST(SitePages, ALineReadsTheSameWhereverItsFieldsStand) {
    struct Case {
        std::string line;
        SitePage page;
    };
    const Case cases[] = {
        {"http://s/a", {"http://s/a", ""}},
        {"  http://s/a \t 2026-12-01 \t", {"http://s/a", " 2026-12-01"}},
        {"http://s/a\t2026-12-01 \tfrom=1234abcd  \tremoved=2026-12-02T08:00:00Z ",
         {"http://s/a", "2026-12-01", "1234abcd", "2026-12-02T08:00:00Z"}},
        {"http://s/a \t\tfrom=1234abcd", {"http://s/a", "", "1234abcd"}},
        {"http://s/a\t   \tremoved=x", {"http://s/a", "", "", "x"}},
    };
    test::TempDir dir("pageline");
    for (const auto& c : cases) {
        const SitePages read = parseSitePages(c.line + "\r\n");
        ASSERT_EQ(read.size(), 1u) << c.line;
        EXPECT_EQ(read[0], c.page) << c.line;
        writeSitePages(dir.path(), read);
        EXPECT_EQ(readSitePages(dir.path()), read) << c.line;
    }
}

TEST(SitePages, MergingKeepsTheListedPagesAndTakesNewDates) {
    const SitePages listed{{"http://s/a", "2026-01-01"}, {"http://s/hand", ""}, {"http://s/a", "2025-01-01"}};
    const SitePages imported{{"http://s/b", ""}, {"http://s/a", "2026-12-01"}};
    const SitePages expected{
        {"http://s/a", "2026-12-01"}, {"http://s/hand", ""}, {"http://s/a", "2025-01-01"}, {"http://s/b", ""}};
    PackedPages forBox = packed(imported);
    EXPECT_EQ(mergePages(listed, forBox), expected);

    test::TempDir dir("sitepages");
    // Written by hand: LF and CR LF line ends, blanks around a line, an empty line.
    writeFileAtomic(sitePagesFile(dir.path()),
                    "http://s/a\t2026-01-01\r\n  http://s/hand \n\nhttp://s/a\t2025-01-01\n");
    PackedPages forFile = packed(imported);
    EXPECT_EQ(mergeIntoPagesFile(dir.path(), forFile), 4u);
    EXPECT_EQ(readSitePages(dir.path()), expected);
    EXPECT_EQ(readFile(sitePagesFile(dir.path())),
              "http://s/a\t2026-12-01\r\nhttp://s/hand\r\nhttp://s/a\t2025-01-01\r\nhttp://s/b\r\n");

    // Nothing imported into no Pages.txt leaves none.
    test::TempDir empty("sitepages");
    PackedPages none;
    EXPECT_EQ(mergeIntoPagesFile(empty.path(), none), 0u);
    EXPECT_FALSE(std::filesystem::exists(sitePagesFile(empty.path())));
}

// A sitemap's import keeps the pages it no longer lists as removed (only its own: pages typed by hand or
// of another sitemap stay as they are), lists a page again that comes back, and tags what it brings; a
// feed's import removes nothing. Removed pages every engine was told of are dropped.
TEST(SitePages, AnImportOfTheSameSitemapKeepsWhatItNoLongerListsAsRemoved) {
    test::TempDir dir("sitepages");
    writeFileAtomic(sitePagesFile(dir.path()),
                    "http://s/a\t2026-01-01\tfrom=0000000a\n"
                    "http://s/gone\t2026-01-01\tfrom=0000000a\n"
                    "http://s/hand\n"
                    "http://s/other\t\tfrom=0000000b\n"
                    "http://s/back\t2026-01-01\tfrom=0000000a\tremoved=2026-11-01T00:00:00Z\n"
                    "http://s/old\t\tfrom=0000000a\tremoved=2026-11-01T00:00:00Z\tkept=no\n");
    PackedPages sitemap =
        packed({{"http://s/a", "2026-12-01"}, {"http://s/back", "2026-12-02"}, {"http://s/new", ""}});
    EXPECT_EQ(mergeIntoPagesFile(dir.path(), sitemap, {"0000000a", "2026-12-13T10:00:00Z"}), 7u);
    EXPECT_EQ(readFile(sitePagesFile(dir.path())),
              "http://s/a\t2026-12-01\tfrom=0000000a\r\n"
              "http://s/gone\t2026-01-01\tfrom=0000000a\tremoved=2026-12-13T10:00:00Z\r\n"
              "http://s/hand\r\n"
              "http://s/other\t\tfrom=0000000b\r\n"
              "http://s/back\t2026-12-02\tfrom=0000000a\r\n"
              "http://s/old\t\tfrom=0000000a\tremoved=2026-11-01T00:00:00Z\r\n"
              "http://s/new\t\tfrom=0000000a\r\n");
    // A feed lists its latest entries only: a page in it is listed again, the others stay as they are.
    PackedPages feed = packed({{"http://s/gone", "2026-12-14T08:00:00Z"}, {"http://s/post", ""}});
    const SitePages before = readSitePages(dir.path());
    const SitePages merged = mergePages(before, feed);
    ASSERT_EQ(merged.size(), 8u);
    EXPECT_EQ(merged[1], (SitePage{"http://s/gone", "2026-12-14T08:00:00Z", "0000000a", ""}));
    EXPECT_EQ(merged[5], before[5]);
    EXPECT_EQ(merged[7], (SitePage{"http://s/post", ""}));
    EXPECT_EQ(parseSitePages(sitePagesText(merged)), merged);

    EXPECT_EQ(dropToldPages(dir.path(), [](std::string_view removed) { return removed < "2026-12"; }), 1u);
    const SitePages dropped = readSitePages(dir.path());
    ASSERT_EQ(dropped.size(), 6u);
    EXPECT_EQ(dropped[5].url, "http://s/new");
    EXPECT_EQ(sitemapTag("https://shop.example/sitemap.xml"), sitemapTag("https://shop.example/sitemap.xml"));
    EXPECT_NE(sitemapTag("https://shop.example/sitemap.xml"), sitemapTag("https://shop.example/feed.xml"));
}
