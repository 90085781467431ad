#pragma once
#include "core/error.h"
#include "transferabort.h"

#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// A get or post that did not end in an answer below 400. what() is the failure text a run records:
// the status in decimal, "::" and the reason phrase, e.g. "404::Not Found".
class HttpError : public Error {
public:
    HttpError(int statusCode, const std::string& reasonPhrase);
    int statusCode() const { return statusCode_; }
    const std::string& reasonPhrase() const { return reasonPhrase_; }
    // The failure as the user is told it: the reason phrase, or for an answer without one its status.
    std::string reasonText() const { return reasonPhrase_.empty() ? what() : reasonPhrase_; }

private:
    int statusCode_;
    std::string reasonPhrase_;
};

// The seconds a Retry-After header's value asks to wait (a number of seconds, or an HTTP date after
// `now`), none when it is neither.
std::optional<long> retryAfterSeconds(std::string_view value, std::time_t now);
// A date as HTTP headers and RSS write it ("Sat, 07 Sep 2002 00:00:01 GMT", RFC 822 and its kin), read by
// libcurl: the seconds since 1970 in UTC, none for text that is no such date.
std::optional<std::time_t> parseHttpDate(std::string_view text);

// The reason an aborted or timed-out request leaves behind, always with status 404.
inline constexpr const char* kAbortedReason = "Connection aborted on request";

// A server may send a reason phrase of any length; this many characters of it are kept.
inline constexpr std::size_t kReasonPhraseLimit = 1024;

// The HTTP client every network task goes through: one blocking request at a time. Each thread
// keeps its connections between requests (a libcurl share handle) so that keep-alive connections to
// a server are reused; every request gets a fresh easy handle, so nothing of one answer reaches the
// next. Set the fields, call get() or post(), read the answer's status and headers.
//
// Outcomes, as statusCode() and reasonPhrase() (and in the HttpError thrown):
// - an answer: the final status line's code and the text after it (may be empty); get and post
//   return when the code is below 400 and throw otherwise. Redirects are followed, at most 10.
// - abort() or the time-out: 404 and "Connection aborted on request".
// - no usable answer (refused, reset, name not found, too many redirects, garbage, bad proxy port):
//   0 and libcurl's description of what happened. 0 is no HTTP status, so a failure text such as
//   "0::Failed to connect to ..." cannot be mistaken for a server's answer.
// - a body larger than maxBody for rcvdStream: 0 and "The answer is larger than N bytes".
//
// What the client keeps of an answer is bounded: the reason phrase to kReasonPhraseLimit characters,
// the header lines by libcurl's own limit (300 KB), the body by maxBody.
//
// An exception thrown by a callback or by rcvdStream ends the request and leaves get or post as it is.
//
// A client belongs to the thread that calls get and post; only abort may come from another thread,
// and the client must outlive that call.
class CookieSession;

class HttpClient {
    friend class TransferLoop;

public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::string url;
    // Empty proxy means a direct connection, whatever http_proxy and its kin say.
    std::string proxy;
    std::string proxyPort = "80";
    // Sent as Basic authorisation when Username is not empty.
    std::string username;
    std::string password;
    // The body of a post, sent byte for byte; get sends no body.
    std::string sendStream;
    // The post's Content-Type; empty means a form (application/x-www-form-urlencoded).
    std::string contentType;
    // Where the answer's body goes, piece by piece; none means it is discarded unread.
    std::ostream* rcvdStream = nullptr;
    // The most bytes of a body that go to rcvdStream; more ends the request as a failure, so a server
    // that never stops sending cannot fill the memory. 0 means no limit.
    std::uint64_t maxBody = 0;
    // With cutBody a longer body is not a failure: its first maxBody bytes are kept and the request
    // ends there as if the answer were whole; bodyCut() then says so.
    bool cutBody = false;
    // Headers as an engine's requests send them; empty ones leave the client's own defaults, which
    // the engine database update keeps.
    std::string userAgent;
    std::string accept; // the value of the Accept header
    std::string referer;
    // The cookies of an engine's turn, shared by its requests; none when null. Must outlive the request.
    CookieSession* session = nullptr;
    // Seconds from the start of get or post after which the request is aborted; 0 means never.
    int timeout = 0;

    // After the final answer's header is complete (rcvdHeader() is then filled).
    std::function<void()> onHeaderEnd;
    // After each piece of the final answer's body, with the bytes received so far.
    std::function<void(std::uint64_t received)> onDocData;

    void get() { orThrow(perform(false)); }
    void post() { orThrow(perform(true)); }
    // The same without throwing: false when the request failed, statusCode() and reasonPhrase()
    // then say how. For runs of thousands of requests, where an exception per refused connection
    // costs more than the request.
    bool tryGet() { return perform(false); }
    bool tryPost() { return perform(true); }

    // Cuts the request in progress short, from any thread; it then throws with 404 and
    // kAbortedReason. The next get or post starts afresh, so an abort between requests is lost.
    void abort();
    // Aborts every request in progress in the process, for a program that is ending.
    static void abortAll();

    int statusCode() const { return statusCode_; }
    const std::string& reasonPhrase() const { return reasonPhrase_; }
    // The final answer's header lines as received, without the status line and line ends.
    const std::vector<std::string>& rcvdHeader() const { return rcvdHeader_; }
    // The value of the final answer's header `name` (any case), empty when it has none.
    std::string headerValue(std::string_view name) const;
    // The address of the last request made, after the redirects followed.
    const std::string& effectiveUrl() const { return effectiveUrl_; }
    // The last answer's body was cut at maxBody (cutBody).
    bool bodyCut() const { return bodyCut_; }

private:
    friend struct CurlBinding;

    bool perform(bool post);
    // perform in two halves, for a TransferLoop that drives many clients at once: the easy handle
    // of the request (none when it fails before it starts: finishTransfer then says why), and what
    // get or post returns once libcurl has ended it with `result`.
    void* startTransfer(bool post, TransferAbort& abort);
    bool finishTransfer(int result, bool aborted);
    // Forgets a started request without its end (its loop is going away).
    void dropTransfer();
    // Sets the failure's status and reason; false, for perform to return.
    bool fail(int statusCode, const std::string& reasonPhrase);
    void orThrow(bool done) const {
        if (!done) throw HttpError(statusCode_, reasonPhrase_);
    }
    void headerLine(std::string_view line);
    bool bodyPiece(const char* data, std::size_t size);
    void announceHeaderEnd();

    // The abort switch of the thread running get or post, while it runs.
    mutable std::mutex abortMutex_;
    TransferAbort* activeTransfer_ = nullptr;
    int statusCode_ = 0;
    std::string reasonPhrase_;
    std::vector<std::string> rcvdHeader_;
    std::string effectiveUrl_;
    bool headerComplete_ = false;
    bool headerEndPending_ = false;
    std::uint64_t received_ = 0;
    bool bodyTooLarge_ = false;
    bool bodyCut_ = false;
    std::exception_ptr callbackError_;
    // The request in progress, between startTransfer and finishTransfer.
    struct Transfer;
    std::unique_ptr<Transfer> transfer_;
};

} // namespace lodestar
