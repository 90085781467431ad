#pragma once
#include <memory>

namespace lodestar {

// The cookies of one engine's turn: the requests that name the session send and keep them as a
// browser would (only to the hosts that set them, until they expire), and nothing outside the turn
// ever sees them. libcurl's own cookie engine holds them; the session is its share handle. The
// requests of a session run one after another, never at once.
class CookieSession {
public:
    CookieSession();
    ~CookieSession();
    CookieSession(const CookieSession&) = delete;
    CookieSession& operator=(const CookieSession&) = delete;

    // The libcurl share handle, null when libcurl could not make one (the requests then keep cookies
    // only across their own redirects).
    void* handle() const { return share_.get(); }

private:
    struct ShareFree {
        void operator()(void* share) const;
    };
    std::unique_ptr<void, ShareFree> share_;
};

} // namespace lodestar
