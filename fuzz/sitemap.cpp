// A sitemap or sitemap index the user imports, and the Pages.txt it leads to.
#include "core/error.h"
#include "data/sitepages.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "submit/exchange.h"
#include "submit/sitemap.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(sitemap) {
    const std::string_view text = fuzz::asText(data, size);
    try {
        const SitemapDocument doc = parseSitemap(text, "sitemap.xml");
        for (const auto& page : doc.pages)
            fuzz::require(parseSitePages(sitePagesText({page})) == SitePages{page}, "a page is no line of Pages.txt");
    } catch (const Error&) {
    }
    // The same bytes as Pages.txt: what is written reads back the same.
    const SitePages pages = parseSitePages(text);
    fuzz::require(parseSitePages(sitePagesText(pages)) == pages, "Pages.txt reads back otherwise");
    // And as a recorded failure text, which Retry Later reads its wait from.
    if (const auto wait = retryAfterOf(text)) fuzz::require(*wait >= 0, "a negative wait");
    return 0;
}
