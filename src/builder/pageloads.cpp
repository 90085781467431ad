#include "pageloads.h"

#include "html/pageforms.h"
#include "net/cookiesession.h"
#include "net/httpclient.h"
#include "submit/engineturn.h"

#include <sstream>

namespace lodestar {

namespace {

// Lends the client a stream or a session of this call for as long as the call runs, however it ends.
template <typename T> class Lent {
public:
    Lent(T*& slot, T* value)
        : slot_(slot) {
        slot_ = value;
    }
    ~Lent() { slot_ = nullptr; }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

private:
    T*& slot_;
};

std::string load(HttpClient& client, const std::string& url) {
    std::ostringstream body;
    const Lent<std::ostream> stream(client.rcvdStream, &body);
    client.url = url;
    client.maxBody = kPageLimit;
    client.cutBody = false;
    client.get();
    return body.str();
}

} // namespace

PageLoads loadPageTwice(HttpClient& client, const std::string& url, const std::string& userAgent) {
    CookieSession session;
    const Lent<CookieSession> cookies(client.session, &session);
    // As the run's turn opens the submit page: its Referer is the page itself.
    useEngineHeaders(client, Lines{"$Page$", "", url}, userAgent);
    PageLoads loads;
    loads.first = load(client, url);
    loads.url = client.effectiveUrl();
    loads.contentType = client.headerValue("Content-Type");
    loads.second = load(client, url);
    return loads;
}

} // namespace lodestar
