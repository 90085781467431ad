#pragma once
// Sitemaps (sitemaps.org): the pages of a site with their last change, read with libxml2 from a
// file or an address, gzip-compressed or not; a sitemap index brings in the sitemaps it names.
#include "data/settings.h"
#include "data/sitepages.h"

#include <string>
#include <string_view>

namespace lodestar {

// What one sitemap document holds: pages (urlset) or the addresses of further sitemaps (index).
struct SitemapDocument {
    SitePages pages;
    std::vector<std::string> sitemaps;
};

// Reads one document; throws Error naming `source` when it is no sitemap or cannot be read.
// Gzip-compressed bytes are inflated first, up to the protocol's 50 MB.
SitemapDocument parseSitemap(std::string_view bytes, const std::string& source);

struct SitemapImport {
    SitePages pages;     // of the site's host, in document order, each address once
    size_t otherHost = 0; // addresses of another host, left out
    std::string firstOtherHost;
};

// Imports `source` (an http or https address, or a file) for the site at `siteUrl`: the pages of a
// sitemap, or of every sitemap an index names (read through the connection's proxy and time-out).
// Throws Error when a document cannot be read or is no sitemap; nothing is imported then.
SitemapImport importSitemap(const std::string& source, const std::string& siteUrl,
                            const ConnectionSettings& connection);

// `imported` merged into `pages`: a page already listed takes the imported lastmod, new pages are
// appended in the imported order.
SitePages mergePages(SitePages pages, const SitePages& imported);

// The message for addresses left out: "3 addresses of another host were left out (first: x.org)."
std::string otherHostMessage(const SitemapImport& import);

} // namespace lodestar
