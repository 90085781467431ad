// An RSS 2.0 or Atom feed the user imports as pages: read whole and in pieces alike, each entry an address
// that can be one line of Pages.txt, and an RSS date turned into a W3C datetime that reads back as the
// same moment.
#include "core/error.h"
#include "core/utctime.h"
#include "data/sitepages.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "net/httpclient.h"
#include "submit/sitemapreader.h"

using namespace lodestar;

namespace {

struct Entries final : SitemapSink {
    SitePages pages;
    size_t sitemaps = 0;
    void page(std::string_view url, std::string_view lastmod) override {
        pages.push_back({std::string(url), std::string(lastmod)});
    }
    void sitemap(std::string_view) override { ++sitemaps; }
};

struct Read {
    SitePages pages;
    bool feed = false;
};

// The feed fed in pieces of `piece` bytes: none when it is refused.
std::optional<Read> read(std::string_view text, size_t piece) {
    Entries sink;
    SitemapReader reader("feed.xml", sink);
    if (!fuzz::feedInPieces(reader, text, piece)) return std::nullopt;
    fuzz::require(!reader.isFeed() || sink.sitemaps == 0, "a feed names sitemaps");
    return Read{std::move(sink.pages), reader.isFeed()};
}

} // namespace

LODESTAR_FUZZ_TARGET(feed) {
    const std::string_view text = fuzz::asText(data, size);
    const auto whole = read(text, text.size() + 1);
    const auto pieces = read(text, text.empty() ? 1 : 1 + static_cast<unsigned char>(text[0]) % 61);
    fuzz::require(whole.has_value() == pieces.has_value(), "read in pieces, a feed is refused otherwise");
    if (whole) {
        fuzz::require(whole->feed == pieces->feed && whole->pages == pieces->pages,
                      "read in pieces, a feed gives other entries");
        for (const auto& page : whole->pages) {
            fuzz::require(!page.url.empty() && page.url.size() <= SitemapReader::kLongestAddress,
                          "an address that cannot be kept");
            fuzz::require(parseSitePages(sitePagesText({page})) == SitePages{page},
                          "an entry is no line of Pages.txt");
        }
    }
    // Any text as an RSS date, and as a W3C datetime: a moment they name (of the years a W3C datetime can
    // write) is written as one that reads back the same.
    std::optional<UtcTime> moment;
    if (const auto seconds = parseHttpDate(text.substr(0, 64)); seconds && *seconds < (std::time_t{1} << 37))
        moment = UtcTime{*seconds} * kUtcSecond;
    if (const auto time = parseW3cTime(text.substr(0, 64)); time && time->utc) moment = time->utc;
    const UtcTime first = utcTime({0, 1, 1}, 0, 0, 0), last = utcTime({9999, 12, 31}, 23, 59, 59);
    if (moment && *moment >= first && *moment <= last) {
        const auto again = parseW3cTime(formatUtcTime(*moment));
        fuzz::require(again && again->utc == moment, "a moment reads back otherwise");
    }
    return 0;
}
