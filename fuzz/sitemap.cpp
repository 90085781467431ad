// A sitemap or sitemap index the user imports, read whole and in pieces, the pages kept packed, and the
// Pages.txt it leads to.
#include "submit/sitemap.h"
#include "core/error.h"
#include "data/packedpages.h"
#include "data/sitepages.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "submit/exchange.h"
#include "submit/sitemapreader.h"

#include <set>

using namespace lodestar;

namespace {

struct Collect final : SitemapSink {
    SitemapDocument document;
    void page(std::string_view url, std::string_view lastmod) override {
        document.pages.push_back({std::string(url), std::string(lastmod)});
    }
    void sitemap(std::string_view url) override { document.sitemaps.emplace_back(url); }
};

// The document fed in pieces of a size the input's first byte picks: none when it is refused.
std::optional<SitemapDocument> readInPieces(std::string_view text) {
    const size_t piece = text.empty() ? 1 : 1 + static_cast<unsigned char>(text[0]) % 61;
    Collect sink;
    SitemapReader reader("sitemap.xml", sink);
    if (!fuzz::feedInPieces(reader, text, piece)) return std::nullopt;
    return std::move(sink.document);
}

} // namespace

LODESTAR_FUZZ_TARGET(sitemap) {
    const std::string_view text = fuzz::asText(data, size);
    std::optional<SitemapDocument> whole;
    try {
        whole = parseSitemap(text, "sitemap.xml");
    } catch (const Error&) {
    }
    const std::optional<SitemapDocument> pieces = readInPieces(text);
    fuzz::require(whole.has_value() == pieces.has_value(), "read in pieces, a document is refused otherwise");
    if (whole) {
        fuzz::require(whole->pages == pieces->pages && whole->sitemaps == pieces->sitemaps,
                      "read in pieces, a document gives other entries");
        // Kept packed, each address once and in order, as a set of them says.
        PackedPages packed;
        SitePages distinct;
        std::set<std::string> seen;
        for (const auto& page : whole->pages) {
            fuzz::require(!page.url.empty() && page.url.size() <= SitemapReader::kLongestAddress,
                          "an address that cannot be kept");
            fuzz::require(parseSitePages(sitePagesText({page})) == SitePages{page},
                          "a page is no line of Pages.txt");
            const bool added = packed.add(page.url, page.lastmod);
            fuzz::require(added == seen.insert(page.url).second, "a page kept twice or not at all");
            if (added) distinct.push_back(page);
        }
        fuzz::require(mergePages({}, packed) == distinct, "the packed pages come back otherwise");
    }
    // The same bytes as Pages.txt: what is written reads back the same.
    const SitePages pages = parseSitePages(text);
    fuzz::require(parseSitePages(sitePagesText(pages)) == pages, "Pages.txt reads back otherwise");
    // And as a recorded failure text, which Retry Later reads its wait from.
    if (const auto wait = retryAfterOf(text)) fuzz::require(*wait >= 0, "a negative wait");
    return 0;
}
