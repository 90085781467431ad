#pragma once
// The pages of a project's site, kept beside the project file in Pages.txt so that the project
// file's format stays as it is: one address per line, and after a tab the page's last change as a
// sitemap gives it ("2026-12-01" or "2026-12-01T10:00:00+00:00"), when known.
#include <filesystem>
#include <string>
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

} // namespace lodestar
