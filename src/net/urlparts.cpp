#include "urlparts.h"

#include "core/text.h"

#include <curl/curl.h>
#include <memory>

namespace lodestar {

namespace {

struct UrlFree {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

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
    UrlParts parts{toLowerAscii(part(handle.get(), CURLUPART_SCHEME)), toLowerAscii(part(handle.get(), CURLUPART_HOST)),
                   part(handle.get(), CURLUPART_PORT), part(handle.get(), CURLUPART_PATH)};
    if ((parts.scheme != "http" && parts.scheme != "https") || parts.host.empty()) return std::nullopt;
    if (parts.path.empty()) parts.path = "/";
    return parts;
}

std::string originOf(const UrlParts& parts) {
    return parts.scheme + "://" + parts.host + (parts.port.empty() ? "" : ":" + parts.port);
}

} // namespace lodestar
