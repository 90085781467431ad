#include "sitepages.h"

#include "core/files.h"
#include "core/lines.h"

namespace lodestar {

std::filesystem::path sitePagesFile(const std::filesystem::path& projectDir) {
    return projectDir / "Pages.txt";
}

SitePages parseSitePages(std::string_view text) {
    SitePages pages;
    forEachLine(text, [&](std::string_view line) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line.empty()) return;
        const auto tab = line.find('\t');
        if (tab == std::string_view::npos)
            pages.push_back({std::string(line), {}});
        else
            pages.push_back({std::string(line.substr(0, tab)), std::string(line.substr(tab + 1))});
    });
    return pages;
}

std::string sitePagesText(const SitePages& pages) {
    std::string text;
    for (const auto& page : pages) {
        text += page.url;
        if (!page.lastmod.empty()) text += "\t" + page.lastmod;
        text += "\n";
    }
    return text;
}

SitePages readSitePages(const std::filesystem::path& projectDir) {
    const auto file = sitePagesFile(projectDir);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return {};
    return parseSitePages(readFile(file));
}

void writeSitePages(const std::filesystem::path& projectDir, const SitePages& pages) {
    const auto file = sitePagesFile(projectDir);
    if (pages.empty()) {
        std::error_code error;
        std::filesystem::remove(file, error);
        return;
    }
    writeFileAtomic(file, sitePagesText(pages));
}

} // namespace lodestar
