#pragma once
// A submit page loaded as a browser opens it, twice, so the Engine Builder can tell the values that
// change from one visit to the next (formlearning.h) without sending the form.
#include <string>

namespace lodestar {

class HttpClient;

struct PageLoads {
    std::string first;       // the page's body
    std::string second;      // the same page loaded again in the same session
    std::string url;         // where the first load ended, after its redirects: a login page, perhaps
    std::string contentType; // the first answer's Content-Type
};

// Loads `url` twice with GET: an engine's headers (the page as its own Referer), one cookie session for
// both loads, as a browser keeps it, redirects followed, each body read to kPageLimit. The proxy, the
// time-out and abort() are the caller's, on `client`. Throws HttpError for an answer that is no page
// (400 or above, none at all) and Error for a page beyond the limit.
PageLoads loadPageTwice(HttpClient& client, const std::string& url, const std::string& userAgent);

} // namespace lodestar
