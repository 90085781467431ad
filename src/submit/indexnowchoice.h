#pragma once
// Which address an IndexNow engine is sent for each of the site's pages (indexNowUrls' rule, one page at a
// time), and the posts built straight from pages held packed, as the command line's run holds a Pages.txt
// of a million pages: no string per page is made on the way.
#include "core/lines.h"
#include "data/packedpages.h"
#include "indexnow.h"
#include "net/urlparts.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

class IndexNowChoice {
public:
    IndexNowChoice(const std::string& siteUrl, const std::optional<LastPass>& lastPass,
                   std::vector<std::string>* unsendable);

    // The site URL, percent-encoded: the first address of a first pass.
    const std::string& site() const { return site_; }
    bool firstPass() const { return !lastPass_; }
    // Whether the page is sent; its address, percent-encoded, then in `url` (whose room is reused). A page
    // whose address cannot be sent is added to the unsendable ones as written.
    bool choose(std::string_view pageUrl, std::string_view lastmod, std::string_view removed, std::string& url);
    // The same without a copy: the address to send, which is `pageUrl` itself when it is of plain characters
    // (which JSON escapes none of) under the site's address, else `url`'s text; nothing when the page is
    // not sent.
    std::optional<std::string_view> chooseView(std::string_view pageUrl, std::string_view lastmod,
                                               std::string_view removed, std::string& url);

private:
    std::string site_;
    std::optional<UrlParts> siteParts_;
    std::string prefix_; // "http://host:port/" of the site: an address under it of plain characters needs no parse
    std::optional<LastPass> lastPass_;
    std::vector<std::string>* unsendable_;
};

// Pages.txt's removed pages held packed: the lastmod slot holds the lastmod and, after a tab, when the
// page was removed (a lastmod holds no tab).
std::string_view packedLastmod(std::string_view slot);
std::string_view packedRemoved(std::string_view slot);
// Pages.txt read into packed pages (the first listing of an address counts); the "from" tags are left
// out, as a run needs none. Throws Error when the file cannot be read.
PackedPages readPackedPages(const std::filesystem::path& projectDir);

// indexNowUrls over packed pages.
std::vector<std::string> indexNowUrls(const std::string& siteUrl, const PackedPages& pages,
                                      const std::optional<LastPass>& lastPass,
                                      std::vector<std::string>* unsendable = nullptr);
// The JSON bodies of those URLs (indexNowBodies), built as the pages are read; `count` is then the number
// of URLs in them.
Lines indexNowBodies(const std::string& siteUrl, const std::string& key, const PackedPages& pages,
                     const std::optional<LastPass>& lastPass, size_t& count,
                     std::vector<std::string>* unsendable = nullptr);

} // namespace lodestar
