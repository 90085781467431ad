#pragma once
// The pages of a project's site, kept beside the project file in Pages.txt so that the project
// file's format stays as it is: one address per line, and after a tab the page's last change as a
// sitemap gives it ("2026-12-01" or "2026-12-01T10:00:00+00:00"), when known.
//
// After the lastmod, further tab-separated fields "name=value" may follow (the lastmod then empty when
// unknown): "from=" names the sitemap the page was last imported from (a hash of its address or path),
// "removed=" the moment an import of that sitemap no longer listed it. Earlier versions read everything
// after the first tab as the lastmod: its first ten characters still read as the page's day there, a
// removed page is sent as an ordinary one (its address then answers 404 or 410, as for a removed page),
// and the Pages box gives the fields back as it got them. A field of another name is passed over.
#include "packedpages.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

struct SitePage {
    std::string url;
    std::string lastmod;      // empty when unknown
    std::string from = {};    // the sitemap it came from (sitemapTag), empty when typed or from a feed
    std::string removed = {}; // when the sitemap stopped listing it; empty while it is listed
    bool operator==(const SitePage&) const = default;
};
using SitePages = std::vector<SitePage>;

std::filesystem::path sitePagesFile(const std::filesystem::path& projectDir);

// The pages of Pages.txt; none when the file is missing. Empty lines are passed over. Throws Error
// when the file cannot be read.
SitePages readSitePages(const std::filesystem::path& projectDir);
// Writes Pages.txt atomically; an empty list removes it.
void writeSitePages(const std::filesystem::path& projectDir, const SitePages& pages);

// The same lines as text, for the window's Pages box, and back.
std::string sitePagesText(const SitePages& pages);
SitePages parseSitePages(std::string_view text);

// One line of Pages.txt or of the Pages box: the address, the lastmod after the first tab and the fields
// after it, with the spaces and tabs around the line left out; none for a line that holds nothing else.
struct PageLine {
    std::string_view url, lastmod, from, removed;
};
std::optional<PageLine> readPageLine(std::string_view line);

// The "from=" tag of the pages a sitemap at `source` (an address or a file's path) lists.
std::string sitemapTag(std::string_view source);

// What an import brings besides its pages. A sitemap lists the whole site: a page it listed before
// (`from` its tag) that its next import leaves out is kept as removed at `removedAt`. A feed lists only
// its latest items: `from` is empty and nothing is removed.
struct ImportMark {
    std::string from;
    std::string removedAt;
};

// Pages merged with imported ones: every listed page in its place, the first listing of an imported
// address taking the imported lastmod (and being listed again if it was removed), then the imported pages
// not listed, in their order. `listed` calls its argument for each listed page; `emit` is called for each
// merged one. Marks the imported pages met in the list as taken. Returns how many pages were emitted.
using PageVisit = std::function<void(const PageLine& page)>;
size_t mergePages(const std::function<void(const PageVisit&)>& listed, PackedPages& imported,
                  const ImportMark& mark, const PageVisit& emit);
// The same for the window's Pages box.
SitePages mergePages(const SitePages& pages, PackedPages& imported, const ImportMark& mark = {});
// The same for Pages.txt, read and written line by line so that neither list is held whole. Pages.txt
// is replaced atomically; when the result would be larger than a run reads (256 MB), Error is thrown
// and the file is left as it was. Returns how many pages Pages.txt then lists.
size_t mergeIntoPagesFile(const std::filesystem::path& projectDir, PackedPages& imported,
                          const ImportMark& mark = {});
// Drops from Pages.txt the removed pages `told` says every engine has been sent (read and written line
// by line, atomically). Returns how many were dropped.
size_t dropToldPages(const std::filesystem::path& projectDir,
                     const std::function<bool(std::string_view removed)>& told);

} // namespace lodestar
