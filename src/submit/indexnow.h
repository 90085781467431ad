#pragma once
// IndexNow: the engines that take a site's changed pages in one JSON post, the key file they check
// the site by, and which pages are sent.
#include "core/datetext.h"
#include "core/lines.h"
#include "core/markers.h"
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

// The site URL first, then the pages of the site's host changed since `lastPass` (a page whose
// lastmod is that day or later, or that has none), each once; every page when there is no last pass.
// Bytes that are not UTF-8 are percent-encoded, as the bodies are read as UTF-8. A page whose address
// cannot be sent even so (libcurl's parser refuses it: a control character, a space) is left out and,
// when `unsendable` is given, added to it as written.
std::vector<std::string> indexNowUrls(const std::string& siteUrl, const SitePages& pages,
                                      const std::optional<Date>& lastPass,
                                      std::vector<std::string>* unsendable = nullptr);

// An address with every byte that is not UTF-8 percent-encoded, and with `controls` also every control
// character and space, so that it reads on one line of a log.
std::string percentEncodedUrl(std::string_view url, bool controls);

// The JSON bodies that send `urls` (of the site's host) with `key`: {"host", "key", "keyLocation",
// "urlList"} with at most kIndexNowBatch URLs each.
Lines indexNowBodies(const std::string& siteUrl, const std::string& key, const std::vector<std::string>& urls);

// A JSON string literal of `text` (UTF-8 passes through, quotes, backslashes and controls escaped).
std::string jsonString(std::string_view text);

// Whether the site serves its key: ok, and a line that says so or why not.
struct KeyCheck {
    bool ok = false;
    std::string text;
};

// Fetches KEY.txt at the scheme, host and port of `siteUrl` through the proxy of `connection`
// (and its time-out) and compares it with `key`.
KeyCheck checkIndexNowKey(const std::string& siteUrl, const std::string& key,
                          const ConnectionSettings& connection);

} // namespace lodestar
