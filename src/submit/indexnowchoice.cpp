#include "indexnowchoice.h"

#include "core/error.h"
#include "core/files.h"
#include "core/text.h"
#include "data/sitepages.h"

#include <algorithm>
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
    const auto chosen = chooseView(pageUrl, lastmod, removed, url);
    if (chosen && chosen->data() == pageUrl.data()) url.assign(pageUrl);
    return chosen.has_value();
}

std::optional<std::string_view> IndexNowChoice::chooseView(std::string_view pageUrl, std::string_view lastmod,
                                                           std::string_view removed, std::string& url) {
    // Only what changed since the last pass is sent: a removed page once, to an engine that had it.
    if (!removed.empty() ? !lastPass_ || !removedSince(removed, *lastPass_)
                         : lastPass_ && !changedSince(lastmod, *lastPass_))
        return std::nullopt;
    if (!prefix_.empty() && pageUrl.starts_with(prefix_) && plainAddress(pageUrl)) return pageUrl;
    url = percentEncodedUrl(pageUrl, false);
    const auto parts = splitUrl(url);
    if (!parts) {
        if (unsendable_) unsendable_->emplace_back(pageUrl);
        return std::nullopt;
    }
    // An endpoint refuses a whole post that names a page of another host.
    if (!siteParts_ || parts->host != siteParts_->host) return std::nullopt;
    return std::string_view(url);
}

std::string_view packedLastmod(std::string_view slot) {
    return trimmedEnd(slot.substr(0, slot.find('\t')), " ");
}

std::string_view packedRemoved(std::string_view slot) {
    const auto tab = slot.find('\t');
    return tab == std::string_view::npos ? std::string_view() : slot.substr(tab + 1);
}

namespace {

// Pages added a few lines after they are read: each one's index slot is asked for when it is read and
// is at hand when it is added, so a million pages do not wait a million times on memory.
class PrefetchingAdder {
public:
    explicit PrefetchingAdder(PackedPages& pages)
        : pages_(pages) {}
    void add(std::string_view url, std::string_view lastmod, std::string_view removed) {
        Pending& page = ring_[next_ % kAhead];
        if (next_++ >= kAhead) addPending(page);
        page.url = url;
        page.slot.assign(lastmod);
        if (!removed.empty()) page.slot.append("\t").append(removed);
        // A lastmod too long to keep reads as none: the page is then sent as changed.
        if (page.slot.size() > PackedPages::kLongestLastmod)
            page.slot = removed.empty() ? "" : "\t" + std::string(removed);
        page.hash = PackedPages::hashOf(url);
        pages_.prefetch(page.hash);
    }
    // Adds the pages still waiting; the views given to add may go after this.
    void flush() {
        for (size_t i = next_ > kAhead ? next_ - kAhead : 0; i < next_; ++i)
            addPending(ring_[i % kAhead]);
        next_ = 0;
    }

private:
    static constexpr size_t kAhead = 8;
    struct Pending {
        std::string_view url;
        std::string slot;
        size_t hash = 0;
    };
    void addPending(const Pending& page) {
        if (page.slot.size() > PackedPages::kLongestLastmod || pages_.add(page.url, page.slot, page.hash)) return;
        // Listed again: a page the sitemap dropped but a person listed again is no longer removed, as the
        // window reads it. The removal is blanked where it lies (a slot's trailing spaces are no part of it).
        if (page.slot.find('\t') != std::string::npos) return;
        if (const auto kept = pages_.lastmodSlot(page.url)) {
            const auto tab = std::find(kept->begin(), kept->end(), '\t');
            std::fill(tab, kept->end(), ' ');
        }
    }

    PackedPages& pages_;
    std::array<Pending, kAhead> ring_;
    size_t next_ = 0;
};

} // namespace

PackedPages readPackedPages(const std::filesystem::path& projectDir) {
    PackedPages pages;
    const auto file = sitePagesFile(projectDir);
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return pages;
    const FileReader reader(file);
    PrefetchingAdder adder(pages);
    constexpr size_t kPart = size_t{1} << 20;
    size_t lines = 0;
    const auto partDone = [&](size_t upTo) {
        // The views of the pages waiting lie in the part just read.
        adder.flush();
        // The first part's lines tell about how many the file holds: the index is made that large at once
        // rather than grown and copied a dozen times. A first part of short lines must not make it huge
        // for a file of long ones: at most a million pages are foretold, a larger list grows past them.
        constexpr size_t kForetoldPages = size_t{1} << 20;
        if (upTo <= kPart && lines > 0)
            pages.reserve(std::min(pages.size() + lines * (reader.size() - upTo) / upTo, kForetoldPages));
    };
    const bool whole = forEachFileLine(
        reader, kPart,
        [&](std::string_view line) {
            const auto page = readPageLine(line);
            if (!page || page->url.size() > PackedPages::kLongestUrl) return true;
            ++lines;
            adder.add(page->url, page->lastmod, page->removed);
            return true;
        },
        partDone);
    if (!whole) throw Error("Cannot read file " + file.string() + ": it changed while it was read");
    return pages;
}

namespace {

// Calls `take` with each address chosen, each once: the site's first on a first pass. Addresses are unique
// as the pages hold them; one that percent-encoding changed may meet another page's, and is sent once.
// `take(url, plain)` is told whether the address is the page's own of plain characters, which JSON escapes none of.
template <typename Take> void forEachChosen(IndexNowChoice& choice, const PackedPages& pages, Take&& take) {
    if (choice.firstPass()) take(choice.site(), false);
    PackedPages encoded;
    std::string url;
    pages.forEach([&](std::string_view pageUrl, std::string_view slot, bool) {
        const auto chosen = choice.chooseView(pageUrl, packedLastmod(slot), packedRemoved(slot), url);
        if (!chosen || (*chosen == choice.site() && choice.firstPass())) return;
        const bool plain = chosen->data() == pageUrl.data();
        if (!plain && *chosen != pageUrl && (pages.contains(*chosen) || !encoded.add(*chosen, {}))) return;
        take(*chosen, plain);
    });
}

} // namespace

std::vector<std::string> indexNowUrls(const std::string& siteUrl, const PackedPages& pages,
                                      const std::optional<LastPass>& lastPass,
                                      std::vector<std::string>* unsendable) {
    IndexNowChoice choice(siteUrl, lastPass, unsendable);
    std::vector<std::string> urls;
    forEachChosen(choice, pages, [&](std::string_view url, bool) { urls.emplace_back(url); });
    return urls;
}

Lines indexNowBodies(const std::string& siteUrl, const std::string& key, const PackedPages& pages,
                     const std::optional<LastPass>& lastPass, size_t& count,
                     std::vector<std::string>* unsendable) {
    IndexNowChoice choice(siteUrl, lastPass, unsendable);
    IndexNowBodyWriter bodies(siteUrl, key);
    forEachChosen(choice, pages, [&](std::string_view url, bool plain) {
        if (plain)
            bodies.addPlain(url);
        else
            bodies.add(url);
    });
    count = bodies.count();
    return bodies.take();
}

} // namespace lodestar
