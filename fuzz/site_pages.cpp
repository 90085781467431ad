// Pages.txt as a person or another program left it, read as the window reads it (every line a page) and
// as the command line's run reads it (packed, each address once): both must keep the same pages and send
// an IndexNow engine the same addresses on its first pass, and the list written back must read the same.
#include "core/error.h"
#include "data/packedpages.h"
#include "data/sitepages.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "submit/indexnowchoice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

using namespace lodestar;

namespace {

const std::string kSite = "http://shop.example/";

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "site_pages: %s\n", what);
    std::abort();
}

std::vector<std::string> sorted(std::vector<std::string> urls) {
    std::sort(urls.begin(), urls.end());
    return urls;
}

} // namespace

LODESTAR_FUZZ_TARGET(site_pages) {
    const auto dir = fuzz::scratchDir() / "Site";
    std::filesystem::create_directories(dir);
    fuzz::putFile(sitePagesFile(dir), fuzz::asText(data, size));
    SitePages pages;
    PackedPages packed;
    try {
        pages = readSitePages(dir);
        packed = readPackedPages(dir);
    } catch (const Error&) {
        return 0;
    }

    // The packed list: the first listing of each address it can hold, in the file's order (a removal
    // time longer than a packed slot leaves the page out).
    std::vector<std::string> firsts, kept;
    std::unordered_set<std::string> seen;
    for (const auto& page : pages)
        if (page.url.size() <= PackedPages::kLongestUrl &&
            (page.removed.empty() || page.removed.size() < PackedPages::kLongestLastmod) &&
            seen.insert(page.url).second)
            firsts.push_back(page.url);
    packed.forEach([&](std::string_view url, std::string_view, bool) { kept.emplace_back(url); });
    if (kept != firsts) fail("the packed pages are not the first listing of each address");

    // A first pass sends every page of the site's host once, however the list is held (in an order
    // that may differ where an address percent-encoded meets another page's).
    if (sorted(indexNowUrls(kSite, pages, std::nullopt)) != sorted(indexNowUrls(kSite, packed, std::nullopt)))
        fail("a first pass sends other addresses from the packed pages");

    const auto again = fuzz::scratchDir() / "Again";
    std::filesystem::create_directories(again);
    writeSitePages(again, pages);
    if (readSitePages(again) != pages) fail("the pages written back read otherwise");
    return 0;
}
