#pragma once
// IndexNow: the engines that take a site's changed pages in one JSON post, the key file they check
// the site by, and which pages are sent.
#include "core/datetext.h"
#include "core/lines.h"
#include "core/markers.h"
#include "core/utctime.h"
#include "data/enginedb.h"
#include "data/settings.h"
#include "data/sitepages.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// The line that heads the JSON bodies of an IndexNow record, one body per line, up to "$END$".
inline constexpr std::string_view kJsonBodiesMarker = "$JSON$";
// The most URLs one post may hold.
inline constexpr size_t kIndexNowBatch = 10000;

// Whether any of `engines` is marked as an IndexNow endpoint in its block.
bool anyIndexNowEngine(const EngineDatabase& db, const Lines& engines);

// 8 to 128 characters of a-z, A-Z, 0-9 and "-".
bool isIndexNowKey(std::string_view key);

// The pages on the host of `siteUrl` (none when that is no http or https address): an endpoint
// refuses a whole post that names a page of another host.
SitePages pagesOfSite(const SitePages& pages, const std::string& siteUrl);

// When an engine last passed with pages: the day from the date list and, when the project keeps it, the
// moment the pass began.
struct LastPass {
    Date day;
    std::optional<UtcTime> time;
};
// The last pass from an engine's date list text and pass time (either may be null; none without a
// readable date). The time counts only while the date list holds its day: the window's Clear Submitted
// Dates and earlier versions change the date list alone.
std::optional<LastPass> lastPassOf(const std::string* dateText, const std::string* passTime);

// Whether a page whose lastmod is `lastmod` changed since `pass`: to the second when both have a time
// (the second of the pass included, as the pass may have read the page before that change), by day when
// either has only a day; a page without a readable lastmod always.
bool changedSince(std::string_view lastmod, const LastPass& pass);
// Whether a page removed at `removed` (a moment) is still to be told to an engine whose last pass is
// `pass`: removed at or after the pass began (on or after its day when only the day is known).
bool removedSince(std::string_view removed, const LastPass& pass);

// The URLs an IndexNow engine is sent, each once: with no last pass the site URL and every page of the
// site's host; after one, the pages changed since (changedSince) and the pages removed from the site since
// then (removed at or after the pass began), and nothing when none. A removed page is never sent to an
// engine that has not passed before. Bytes that are not UTF-8 are percent-encoded, as the bodies are read
// as UTF-8. A page whose address cannot be sent even so (libcurl's parser refuses it: a control character,
// a space) is left out and, when `unsendable` is given, added to it as written.
std::vector<std::string> indexNowUrls(const std::string& siteUrl, const SitePages& pages,
                                      const std::optional<LastPass>& lastPass,
                                      std::vector<std::string>* unsendable = nullptr);
// What a run says of an IndexNow engine sent nothing for that reason; the engine is refused with it.
inline constexpr std::string_view kNothingChanged = "nothing changed";

// An address with every byte that is not UTF-8 percent-encoded, and with `controls` also every control
// character and space, so that it reads on one line of a log.
std::string percentEncodedUrl(std::string_view url, bool controls);

// The JSON bodies that send `urls` (of the site's host) with `key`: {"host", "key", "keyLocation",
// "urlList"} with at most kIndexNowBatch URLs each.
Lines indexNowBodies(const std::string& siteUrl, const std::string& key, const std::vector<std::string>& urls);

// Those bodies built as the URLs come, for a sender that does not hold them all first.
class IndexNowBodyWriter {
public:
    IndexNowBodyWriter(const std::string& siteUrl, const std::string& key);
    void add(std::string_view url);
    // The same for a URL that holds nothing JSON escapes, which goes in as it is.
    void addPlain(std::string_view url);
    // The URLs added so far.
    size_t count() const { return count_; }
    // The bodies, the last one closed; the writer is then empty.
    Lines take();

private:
    // Starts the next URL's place: a new body after every kIndexNowBatch.
    std::string& nextEntry();

    std::string head_; // every body up to the "[" of its urlList
    Lines bodies_;
    size_t count_ = 0;
};

// A JSON string literal of `text` (UTF-8 passes through, quotes, backslashes and controls escaped).
std::string jsonString(std::string_view text);
void appendJsonString(std::string& out, std::string_view text);

// Whether the site serves its key: ok, and a line that says so or why not.
struct KeyCheck {
    bool ok = false;
    std::string text;
    std::string reason = {}; // why not, as a refused engine is told: "the key file URL cannot be read: ..."
};

// Fetches KEY.txt at the scheme, host and port of `siteUrl` through the proxy of `connection`
// (and its time-out) and compares it with `key`.
KeyCheck checkIndexNowKey(const std::string& siteUrl, const std::string& key,
                          const ConnectionSettings& connection);

} // namespace lodestar
