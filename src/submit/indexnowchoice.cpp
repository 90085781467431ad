#include "indexnowchoice.h"

#include "core/error.h"
#include "core/files.h"
#include "data/sitepages.h"

#include <array>

namespace lodestar {

namespace {

// The characters an address may hold as it is (RFC 3986's unreserved and reserved ones, and "%"), looked
// up in a table: every page of a run comes here.
bool plainAddress(std::string_view url) {
    static const auto plain = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 256; ++c)
            table[static_cast<size_t>(c)] =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        for (const char c : std::string_view("-._~:/?#[]@!$&'()*+,;=%"))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    for (const char c : url)
        if (!plain[static_cast<unsigned char>(c)]) return false;
    return true;
}

} // namespace

IndexNowChoice::IndexNowChoice(const std::string& siteUrl, const std::optional<LastPass>& lastPass,
                               std::vector<std::string>* unsendable)
    : site_(percentEncodedUrl(siteUrl, false))
    , siteParts_(splitUrl(site_))
    , lastPass_(lastPass)
    , unsendable_(unsendable) {
    if (siteParts_) prefix_ = originOf(*siteParts_) + "/";
}

bool IndexNowChoice::choose(std::string_view pageUrl, std::string_view lastmod, std::string_view removed,
                            std::string& url) {
    // Only what changed since the last pass is sent: a removed page once, to an engine that had it.
    if (!removed.empty() ? !lastPass_ || !removedSince(removed, *lastPass_)
                         : lastPass_ && !changedSince(lastmod, *lastPass_))
        return false;
    if (!prefix_.empty() && pageUrl.starts_with(prefix_) && plainAddress(pageUrl)) {
        url.assign(pageUrl);
        return true;
    }
    url = percentEncodedUrl(pageUrl, false);
    const auto parts = splitUrl(url);
    if (!parts) {
        if (unsendable_) unsendable_->emplace_back(pageUrl);
        return false;
    }
    // An endpoint refuses a whole post that names a page of another host.
    return siteParts_ && parts->host == siteParts_->host;
}

std::string_view packedLastmod(std::string_view slot) {
    return slot.substr(0, slot.find('\t'));
}

std::string_view packedRemoved(std::string_view slot) {
    const auto tab = slot.find('\t');
    return tab == std::string_view::npos ? std::string_view() : slot.substr(tab + 1);
}

PackedPages readPackedPages(const std::filesystem::path& projectDir) {
    PackedPages pages;
    const auto file = sitePagesFile(projectDir);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return pages;
    const FileReader reader(file);
    std::string part, slot;
    const auto read = [&](size_t from, size_t to, std::string_view& into) {
        part.resize(to - from);
        into = part;
        return reader.readAt(from, part.data(), part.size());
    };
    const auto end =
        forEachLineInParts(0, reader.size(), size_t{1} << 20, read, [&](std::string_view line, size_t) {
            const auto page = readPageLine(line);
            if (!page || page->url.size() > PackedPages::kLongestUrl) return true;
            slot.assign(page->lastmod);
            if (!page->removed.empty()) slot.append("\t").append(page->removed);
            // A lastmod too long to keep reads as none: the page is then sent as changed.
            if (slot.size() > PackedPages::kLongestLastmod)
                slot = page->removed.empty() ? "" : "\t" + std::string(page->removed);
            if (slot.size() <= PackedPages::kLongestLastmod) pages.add(page->url, slot);
            return true;
        });
    if (!end) throw Error("Cannot read file " + file.string() + ": it changed while it was read");
    return pages;
}

namespace {

// Calls `take` with each address chosen, each once: the site's first on a first pass. Addresses are unique
// as the pages hold them; one that percent-encoding changed may meet another page's, and is sent once.
template <typename Take> void forEachChosen(IndexNowChoice& choice, const PackedPages& pages, Take&& take) {
    if (choice.firstPass()) take(choice.site());
    PackedPages encoded;
    std::string url;
    pages.forEach([&](std::string_view pageUrl, std::string_view slot, bool) {
        if (!choice.choose(pageUrl, packedLastmod(slot), packedRemoved(slot), url)) return;
        if (url == choice.site() && choice.firstPass()) return;
        if (url != pageUrl && (pages.contains(url) || !encoded.add(url, {}))) return;
        take(url);
    });
}

} // namespace

std::vector<std::string> indexNowUrls(const std::string& siteUrl, const PackedPages& pages,
                                      const std::optional<LastPass>& lastPass,
                                      std::vector<std::string>* unsendable) {
    IndexNowChoice choice(siteUrl, lastPass, unsendable);
    std::vector<std::string> urls;
    forEachChosen(choice, pages, [&](const std::string& url) { urls.push_back(url); });
    return urls;
}

Lines indexNowBodies(const std::string& siteUrl, const std::string& key, const PackedPages& pages,
                     const std::optional<LastPass>& lastPass, size_t& count,
                     std::vector<std::string>* unsendable) {
    IndexNowChoice choice(siteUrl, lastPass, unsendable);
    IndexNowBodyWriter bodies(siteUrl, key);
    forEachChosen(choice, pages, [&](const std::string& url) { bodies.add(url); });
    count = bodies.count();
    return bodies.take();
}

} // namespace lodestar
