/*
 * Splits and resolves web addresses through libcurl's URL parser. Each function parses into a
 * fresh CURLU handle, which UrlFree releases when its unique_ptr goes, reads the parts back
 * through part(), and accepts only http or https addresses that name a host.
 */
#include "urlparts.h"

#include "core/text.h"

#include <curl/curl.h>
#include <memory>

namespace lodestar {

namespace {

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part that is absent and a failed read both give an empty string; the text libcurl allocates is
// copied, then freed with curl_free.
std::string part(CURLU* url, CURLUPart which) {
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK || !text) return {};
    std::string out = text;
    curl_free(text);
    return out;
}

} // namespace

std::optional<UrlParts> splitUrl(const std::string& url) {
    std::unique_ptr<CURLU, UrlFree> handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
    UrlParts parts{toLowerAscii(part(handle.get(), CURLUPART_SCHEME)),
                   toLowerAscii(part(handle.get(), CURLUPART_HOST)), part(handle.get(), CURLUPART_PORT),
                   part(handle.get(), CURLUPART_PATH)};
    if ((parts.scheme != "http" && parts.scheme != "https") || parts.host.empty()) return std::nullopt;
    if (parts.path.empty()) parts.path = "/";
    return parts;
}

std::optional<std::string> resolveUrl(const std::string& base, const std::string& reference) {
    std::unique_ptr<CURLU, UrlFree> handle(curl_url());
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return std::nullopt;
    // An empty action sends the form to the page itself.
    if (!reference.empty() &&
        curl_url_set(handle.get(), CURLUPART_URL, reference.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    // Clearing the fragment turns "page#top" into "page".
    curl_url_set(handle.get(), CURLUPART_FRAGMENT, nullptr, 0);
    const std::string url = part(handle.get(), CURLUPART_URL);
    if (!splitUrl(url)) return std::nullopt;
    return url;
}

std::string originOf(const UrlParts& parts) {
    return parts.scheme + "://" + parts.host + (parts.port.empty() ? "" : ":" + parts.port);
}

} // namespace lodestar
