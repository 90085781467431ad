/*
 * Reads, writes and merges the project's page list, one page per line: an address, then
 * tab-separated the lastmod and optional from= and removed= fields. readPageLine and pageLineText
 * turn a line into views and back again. parseSitePages, sitePagesText and the SitePages form of
 * mergePages work on whole vectors for the Pages box. mergeIntoPagesFile and dropToldPages instead
 * stream the file through rewritePagesFile, which reads each listed line while PageLineWriter
 * writes the new file atomically. Both paths share the callback form of mergePages, so the box and
 * the file merge alike.
 */
#include "sitepages.h"

#include "core/error.h"
#include "core/files.h"
#include "core/lines.h"
#include "core/text.h"

#include <cstdint>

namespace lodestar {

std::filesystem::path sitePagesFile(const std::filesystem::path& projectDir) {
    return projectDir / "Pages.txt";
}

namespace {

// A field's trailing spaces are no part of it: the last field of a line loses them with the line's,
// so every field does, wherever it stands, and a list written back reads the same.
std::string_view field(std::string_view text) {
    return trimmedEnd(text, " ");
}

} // namespace

// Example: "a.html\t2026-12-01 \tfrom=ab12cd34" gives url "a.html", lastmod "2026-12-01" (its
// trailing space dropped by field) and from "ab12cd34". A line without a tab is its address alone.
// The views point into `line`, so the result lives only as long as that text does.
std::optional<PageLine> readPageLine(std::string_view line) {
    line = trimmed(line, " \t");
    if (line.empty()) return std::nullopt;
    auto tab = line.find('\t');
    if (tab == std::string_view::npos) return PageLine{line, {}, {}, {}};
    PageLine page{field(line.substr(0, tab)), {}, {}, {}};
    line.remove_prefix(tab + 1);
    tab = line.find('\t');
    page.lastmod = field(line.substr(0, tab));
    // Each field after the lastmod is recognised by its name. A field of another name is passed
    // over, and a name given twice keeps its last value.
    while (tab != std::string_view::npos) {
        line.remove_prefix(tab + 1);
        tab = line.find('\t');
        const std::string_view text = field(line.substr(0, tab));
        if (text.starts_with("from="))
            page.from = text.substr(5);
        else if (text.starts_with("removed="))
            page.removed = text.substr(8);
    }
    return page;
}

// Folds each byte into the hash, then writes the hash as eight lowercase hex digits, most
// significant first. The same source therefore always gives the same eight-character tag.
std::string sitemapTag(std::string_view source) {
    // FNV-1a: a handful of sitemaps per site, told apart in eight characters of each line.
    std::uint32_t hash = 2166136261u;
    for (const char c : source)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    static const char* hex = "0123456789abcdef";
    std::string tag(8, '0');
    // Digits are filled from the right: the low four bits go to index 7, then the hash shifts down
    // by four.
    for (int i = 7; i >= 0; --i, hash >>= 4)
        tag[static_cast<size_t>(i)] = hex[hash & 15];
    return tag;
}

namespace {

// A page as one line of Pages.txt into `line`.
void pageLineText(const PageLine& page, std::string& line) {
    line.assign(page.url);
    // The lastmod is written, even when empty, whenever a later field follows, because
    // readPageLine finds the lastmod by its position. Example: url "a", no lastmod, from "t" gives
    // "a\t\tfrom=t", while a bare address is written with no tab.
    if (!page.lastmod.empty() || !page.from.empty() || !page.removed.empty())
        line.append("\t").append(page.lastmod);
    if (!page.from.empty()) line.append("\tfrom=").append(page.from);
    if (!page.removed.empty()) line.append("\tremoved=").append(page.removed);
}

// The views point into `page` and are valid only while that SitePage lives unchanged.
PageLine viewOf(const SitePage& page) {
    return {page.url, page.lastmod, page.from, page.removed};
}

} // namespace

SitePages parseSitePages(std::string_view text) {
    SitePages pages;
    forEachLine(text, [&](std::string_view line) {
        // Each page is copied into owned strings, since the views would dangle once `text` goes.
        // Blank lines give no page.
        if (const auto page = readPageLine(line))
            pages.push_back({std::string(page->url), std::string(page->lastmod), std::string(page->from),
                             std::string(page->removed)});
    });
    return pages;
}

std::string sitePagesText(const SitePages& pages) {
    std::string text, line;
    for (const auto& page : pages) {
        pageLineText(viewOf(page), line);
        text.append(line).append("\n");
    }
    return text;
}

SitePages readSitePages(const std::filesystem::path& projectDir) {
    const auto file = sitePagesFile(projectDir);
    std::error_code error;
    // The error-code form does not throw, so a failed existence check reads as no file and gives
    // an empty list.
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
    void operator()(const PageLine& page) {
        pageLineText(page, line_);
        // Each line is counted with two bytes beyond its text. The check comes before sink_.add,
        // so the line that would pass kReadLimit is never handed to the sink.
        bytes_ += line_.size() + 2;
        if (bytes_ > kReadLimit)
            throw Error(file_.string() + " would be larger than " + std::to_string(kReadLimit >> 20) +
                        " MB, more than a run reads; it was left as it was");
        sink_.add(line_);
    }

private:
    LineSink& sink_;
    // A reference: the path must outlive the writer, as the callers' local `file` does.
    const std::filesystem::path& file_;
    std::string line_;
    size_t bytes_ = 0;
};

} // namespace

void writeSitePages(const std::filesystem::path& projectDir, const SitePages& pages) {
    const auto file = sitePagesFile(projectDir);
    // An empty list removes the file rather than leaving an empty one; a failed removal is ignored
    // through the error code.
    if (pages.empty()) {
        std::error_code error;
        std::filesystem::remove(file, error);
        return;
    }
    writeFilesAtomic({{file, {}, [&](LineSink& sink) {
                           PageLineWriter write(sink, file);
                           for (const auto& page : pages)
                               write(viewOf(page));
                       }}});
}

// Example: listed a and b, both from t; imported b and c; mark {t, T}. The result is a marked
// removed=T, b with the imported lastmod and from t, then c from t, and the function returns 3. A
// feed's empty mark.from never removes a page and never changes a listed page's from.
size_t mergePages(const std::function<void(const PageVisit&)>& listed, PackedPages& imported,
                  const ImportMark& mark, const PageVisit& emit) {
    size_t count = 0;
    listed([&](const PageLine& page) {
        PageLine merged = page;
        // take marks the address as taken, so the forEach below passes over it.
        if (const auto taken = imported.take(page.url)) {
            merged.lastmod = *taken;
            merged.removed = {};
            if (!mark.from.empty()) merged.from = mark.from;
        } else if (!mark.from.empty() && page.from == mark.from && page.removed.empty()) {
            merged.removed = mark.removedAt;
        }
        emit(merged);
        ++count;
    });
    // Imported pages not met in the list follow every listed page, each tagged with mark.from.
    imported.forEach([&](std::string_view url, std::string_view lastmod, bool taken) {
        if (taken) return;
        emit({url, lastmod, mark.from, {}});
        ++count;
    });
    return count;
}

SitePages mergePages(const SitePages& pages, PackedPages& imported, const ImportMark& mark) {
    SitePages merged;
    // The emitted views point into pages, imported and mark, so each one is copied before those
    // can change.
    mergePages(
        [&](const PageVisit& visit) {
            for (const auto& page : pages)
                visit(viewOf(page));
        },
        imported, mark,
        [&](const PageLine& page) {
            merged.push_back({std::string(page.url), std::string(page.lastmod), std::string(page.from),
                              std::string(page.removed)});
        });
    return merged;
}

namespace {

// Pages.txt rewritten line by line: `rewrite` is handed each listed page and what writes a page to the new
// file, and returns how many it wrote.
size_t rewritePagesFile(const std::filesystem::path& projectDir,
                        const std::function<size_t(const std::function<void(const PageVisit&)>& listed,
                                                   const PageVisit& write)>& rewrite) {
    const auto file = sitePagesFile(projectDir);
    std::error_code error;
    const bool listed = std::filesystem::exists(file, error);
    // Opened before the new file replaces it, so the old one is read whole however the rename falls.
    std::optional<FileReader> reader;
    if (listed) reader.emplace(file);
    const auto forEachListed = [&](const PageVisit& visit) {
        // With no Pages.txt there are no listed pages, and the visitor is never called.
        if (!reader) return;
        const bool whole = forEachFileLine(*reader, size_t{1} << 20, [&](std::string_view line) {
            if (const auto page = readPageLine(line)) visit(*page);
            return true;
        });
        if (!whole) throw Error("Cannot read file " + file.string() + ": it changed while it was read");
    };
    size_t count = 0;
    writeFilesAtomic({{file, {}, [&](LineSink& sink) {
                           PageLineWriter write(sink, file);
                           // std::ref hands the writer itself, not a copy, to the PageVisit, so
                           // one byte count covers every page written.
                           count = rewrite(forEachListed, std::ref(write));
                       }}});
    // A rewrite that wrote no page removes the file, matching writeSitePages, where an empty list
    // leaves no Pages.txt.
    if (count == 0) std::filesystem::remove(file, error);
    return count;
}

} // namespace

size_t mergeIntoPagesFile(const std::filesystem::path& projectDir, PackedPages& imported, const ImportMark& mark) {
    return rewritePagesFile(projectDir, [&](const auto& listed, const PageVisit& write) {
        return mergePages(listed, imported, mark, write);
    });
}

size_t dropToldPages(const std::filesystem::path& projectDir,
                     const std::function<bool(std::string_view removed)>& told) {
    size_t dropped = 0;
    // Only pages with a removed mark are put to `told`. Those it accepts are counted and not
    // written; every other page is written unchanged. The rewrite returns the kept count, which
    // decides whether the file stays, while the caller gets the dropped count.
    rewritePagesFile(projectDir, [&](const auto& listed, const PageVisit& write) {
        size_t kept = 0;
        listed([&](const PageLine& page) {
            if (!page.removed.empty() && told(page.removed)) {
                ++dropped;
                return;
            }
            write(page);
            ++kept;
        });
        return kept;
    });
    return dropped;
}

} // namespace lodestar
