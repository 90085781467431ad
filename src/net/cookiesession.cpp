/*
 * Creates and frees the libcurl share handle through which a session's requests share cookies.
 */
#include "cookiesession.h"

#include "curlinit.h"

#include <curl/curl.h>

namespace lodestar {

void CookieSession::ShareFree::operator()(void* share) const {
    curl_share_cleanup(static_cast<CURLSH*>(share));
}

CookieSession::CookieSession() {
    initCurlOnce();
    CURLSH* share = curl_share_init();
    // If cookie sharing cannot be enabled, the handle is freed and null is kept.
    if (share && curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
        curl_share_cleanup(share);
        share = nullptr;
    }
    share_.reset(share);
}

CookieSession::~CookieSession() = default;

} // namespace lodestar
