#include "sitepages.h"

#include "core/error.h"
#include "core/files.h"
#include "core/lines.h"

namespace lodestar {

std::filesystem::path sitePagesFile(const std::filesystem::path& projectDir) {
    return projectDir / "Pages.txt";
}

std::optional<PageLine> readPageLine(std::string_view line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    if (line.empty()) return std::nullopt;
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) return PageLine{line, {}};
    return PageLine{line.substr(0, tab), line.substr(tab + 1)};
}

SitePages parseSitePages(std::string_view text) {
    SitePages pages;
    forEachLine(text, [&](std::string_view line) {
        if (const auto page = readPageLine(line))
            pages.push_back({std::string(page->url), std::string(page->lastmod)});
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

namespace {

// Each page as one line of Pages.txt into `sink`; throws Error once they pass what a run reads.
class PageLineWriter {
public:
    PageLineWriter(LineSink& sink, const std::filesystem::path& file)
        : sink_(sink)
        , file_(file) {}
    void operator()(std::string_view url, std::string_view lastmod) {
        line_.assign(url);
        if (!lastmod.empty()) line_.append("\t").append(lastmod);
        bytes_ += line_.size() + 2;
        if (bytes_ > kReadLimit)
            throw Error(file_.string() + " would be larger than " + std::to_string(kReadLimit >> 20) +
                        " MB, more than a run reads; it was left as it was");
        sink_.add(line_);
    }

private:
    LineSink& sink_;
    const std::filesystem::path& file_;
    std::string line_;
    size_t bytes_ = 0;
};

} // namespace

void writeSitePages(const std::filesystem::path& projectDir, const SitePages& pages) {
    const auto file = sitePagesFile(projectDir);
    if (pages.empty()) {
        std::error_code error;
        std::filesystem::remove(file, error);
        return;
    }
    writeFilesAtomic({{file, {}, [&](LineSink& sink) {
                           PageLineWriter write(sink, file);
                           for (const auto& page : pages)
                               write(page.url, page.lastmod);
                       }}});
}

size_t mergePages(const std::function<void(const PageVisit&)>& listed, PackedPages& imported,
                  const PageVisit& emit) {
    size_t count = 0;
    listed([&](std::string_view url, std::string_view lastmod) {
        const auto taken = imported.take(url);
        emit(url, taken ? *taken : lastmod);
        ++count;
    });
    imported.forEach([&](std::string_view url, std::string_view lastmod, bool taken) {
        if (taken) return;
        emit(url, lastmod);
        ++count;
    });
    return count;
}

SitePages mergePages(const SitePages& pages, PackedPages& imported) {
    SitePages merged;
    mergePages(
        [&](const PageVisit& visit) {
            for (const auto& page : pages)
                visit(page.url, page.lastmod);
        },
        imported,
        [&](std::string_view url, std::string_view lastmod) {
            merged.push_back({std::string(url), std::string(lastmod)});
        });
    return merged;
}

size_t mergeIntoPagesFile(const std::filesystem::path& projectDir, PackedPages& imported) {
    const auto file = sitePagesFile(projectDir);
    std::error_code error;
    const bool listed = std::filesystem::exists(file, error);
    // Opened before the new file replaces it, so the old one is read whole however the rename falls.
    std::optional<FileReader> reader;
    if (listed) reader.emplace(file);
    const auto forEachListed = [&](const PageVisit& visit) {
        if (!reader) return;
        std::string part;
        const auto read = [&](size_t from, size_t to, std::string_view& into) {
            part.resize(to - from);
            into = part;
            return reader->readAt(from, part.data(), part.size());
        };
        const auto end =
            forEachLineInParts(0, reader->size(), size_t{1} << 20, read, [&](std::string_view line, size_t) {
                if (const auto page = readPageLine(line)) visit(page->url, page->lastmod);
                return true;
            });
        if (!end) throw Error("Cannot read file " + file.string() + ": it changed while it was read");
    };
    size_t count = 0;
    writeFilesAtomic({{file, {}, [&](LineSink& sink) {
                           PageLineWriter write(sink, file);
                           count = mergePages(forEachListed, imported, std::ref(write));
                       }}});
    if (count == 0) std::filesystem::remove(file, error);
    return count;
}

} // namespace lodestar
