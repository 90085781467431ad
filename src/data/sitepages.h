#pragma once
// The pages of a project's site, kept beside the project file in Pages.txt so that the project
// file's format stays as it is: one address per line, and after a tab the page's last change as a
// sitemap gives it ("2026-12-01" or "2026-12-01T10:00:00+00:00"), when known.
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
    std::string lastmod; // empty when unknown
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

// One line of Pages.txt or of the Pages box: the address, and the lastmod after the first tab, with the
// spaces and tabs around the line left out; none for a line that holds nothing else.
struct PageLine {
    std::string_view url, lastmod;
};
std::optional<PageLine> readPageLine(std::string_view line);

// Pages merged with imported ones: every listed page in its place, the first listing of an imported
// address taking the imported lastmod, then the imported pages not listed, in their order. `listed`
// calls its argument for each listed page; `emit` is called for each merged one. Marks the imported
// pages met in the list as taken. Returns how many pages were emitted.
using PageVisit = std::function<void(std::string_view url, std::string_view lastmod)>;
size_t mergePages(const std::function<void(const PageVisit&)>& listed, PackedPages& imported,
                  const PageVisit& emit);
// The same for the window's Pages box.
SitePages mergePages(const SitePages& pages, PackedPages& imported);
// The same for Pages.txt, read and written line by line so that neither list is held whole. Pages.txt
// is replaced atomically; when the result would be larger than a run reads (256 MB), Error is thrown
// and the file is left as it was. Returns how many pages Pages.txt then lists.
size_t mergeIntoPagesFile(const std::filesystem::path& projectDir, PackedPages& imported);

} // namespace lodestar
