#pragma once
#include "core/error.h"
#include "submit/httpclient_abort.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// A Get or Post that did not end in an answer below 400. what() is the failure text a run records:
// the status in decimal, "::" and the reason phrase, e.g. "404::Not Found".
class HttpError : public Error {
public:
    HttpError(int statusCode, const std::string& reasonPhrase);
    int StatusCode() const { return statusCode_; }
    const std::string& ReasonPhrase() const { return reasonPhrase_; }

private:
    int statusCode_;
    std::string reasonPhrase_;
};

// The reason an aborted or timed-out request leaves behind, always with status 404.
inline constexpr const char* kAbortedReason = "Connection aborted on request";

// The HTTP client every network task goes through: one blocking request at a time. Each thread
// keeps one libcurl easy handle between requests so that keep-alive connections to a server are
// reused; every request starts from a reset handle. Set the fields, call Get or Post, read the answer's status and
// headers.
//
// Outcomes, as StatusCode and ReasonPhrase (and in the HttpError thrown):
// - an answer: the final status line's code and the text after it (may be empty); Get and Post
//   return when the code is below 400 and throw otherwise. Redirects are followed, at most 10.
// - Abort or the time-out: 404 and "Connection aborted on request".
// - no usable answer (refused, reset, name not found, too many redirects, garbage, bad proxy port):
//   0 and libcurl's description of what happened. 0 is no HTTP status, so a failure text such as
//   "0::Failed to connect to ..." cannot be mistaken for a server's answer.
//
// An exception thrown by a callback or by RcvdStream ends the request and leaves Get or Post as it is.
//
// A client belongs to the thread that calls Get and Post; only Abort may come from another thread,
// and the client must outlive that call.
class THttpCli {
public:
    THttpCli() = default;
    THttpCli(const THttpCli&) = delete;
    THttpCli& operator=(const THttpCli&) = delete;

    std::string URL;
    // Empty Proxy means a direct connection, whatever http_proxy and its kin say.
    std::string Proxy;
    std::string ProxyPort = "80";
    // Sent as Basic authorisation when Username is not empty.
    std::string Username;
    std::string Password;
    // The body of a Post, sent byte for byte; Get sends no body.
    std::string SendStream;
    // Where the answer's body goes, piece by piece; none means it is discarded unread.
    std::ostream* RcvdStream = nullptr;
    // Seconds from the start of Get or Post after which the request is aborted; 0 means never.
    int Timeout = 0;

    // After the final answer's header is complete (RcvdHeader is then filled).
    std::function<void()> OnHeaderEnd;
    // After each piece of the final answer's body, with the bytes received so far.
    std::function<void(std::uint64_t received)> OnDocData;

    void Get() { perform(false); }
    void Post() { perform(true); }

    // Cuts the request in progress short, from any thread; it then throws with 404 and
    // kAbortedReason. The next Get or Post starts afresh, so an abort between requests is lost.
    void Abort();
    // Aborts every request in progress in the process, for a program that is ending.
    static void AbortAll();

    int StatusCode() const { return statusCode_; }
    const std::string& ReasonPhrase() const { return reasonPhrase_; }
    // The final answer's header lines as received, without the status line and line ends.
    const std::vector<std::string>& RcvdHeader() const { return rcvdHeader_; }

private:
    friend struct CurlBinding;

    void perform(bool post);
    [[noreturn]] void fail(int statusCode, const std::string& reasonPhrase);
    void headerLine(std::string_view line);
    bool bodyPiece(const char* data, std::size_t size);
    void announceHeaderEnd();

    // The abort switch of the thread running Get or Post, while it runs.
    mutable std::mutex abortMutex_;
    TransferAbort* activeTransfer_ = nullptr;
    int statusCode_ = 0;
    std::string reasonPhrase_;
    std::vector<std::string> rcvdHeader_;
    bool headerComplete_ = false;
    bool headerEndPending_ = false;
    std::uint64_t received_ = 0;
    std::exception_ptr callbackError_;
};

} // namespace lodestar
