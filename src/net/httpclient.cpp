#include "httpclient.h"

#include "cookiesession.h"
#include "core/text.h"
#include "curlinit.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <ostream>

namespace lodestar {

namespace {

constexpr const char* kUserAgent = "Mozilla/3.0 (compatible)";
constexpr const char* kAcceptHeader = "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
constexpr const char* kFormContentType = "Content-Type: application/x-www-form-urlencoded";
// An empty value makes libcurl leave the header out; servers that answer 100-continue slowly
// would otherwise delay large posts.
constexpr const char* kNoExpect = "Expect:";
constexpr long kMaxRedirects = 10;
constexpr std::chrono::milliseconds kClockSlack{500};

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiCleanup {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

struct StatusLine {
    int code = 0;
    std::string reason;
};

// "HTTP/1.1 404 Not Found": the code and whatever follows the space after it.
StatusLine parseStatusLine(std::string_view line) {
    StatusLine status;
    auto codeStart = line.find(' ');
    if (codeStart == std::string_view::npos) return status;
    std::string_view rest = line.substr(codeStart + 1);
    auto codeEnd = rest.find(' ');
    parseInt(rest.substr(0, codeEnd), status.code);
    if (codeEnd != std::string_view::npos)
        status.reason = firstCharacters(rest.substr(codeEnd + 1), kReasonPhraseLimit);
    return status;
}

// The transport of one thread: a multi handle that drives its requests one at a time and keeps
// their connections alive between them, and the abort switch that knows those connections' sockets.
// A kept multi handle spares every request the wake-up socket pair and set-up that
// curl_easy_perform makes for a fresh easy handle. The switch is declared first so that it outlives
// the multi handle, whose clean-up closes the sockets through it.
struct ThreadTransport {
    TransferAbort abort;
    std::unique_ptr<CURLM, MultiCleanup> connections;

    ~ThreadTransport() { abort.onAbort({}); }
};

// Runs the easy handle's transfer on the thread's multi handle to its end.
CURLcode performOn(CURLM* multi, CURL* easy) {
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_OK;
    for (int running = 1; running;) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        // libcurl shortens the wait to its own next deadline; an abort shuts the sockets down, or
        // wakes the wait when there are none yet, which ends it at once.
        if (running && curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) result = message->data.result;
    curl_multi_remove_handle(multi, easy);
    return result;
}

ThreadTransport& threadTransport() {
    thread_local ThreadTransport transport;
    return transport;
}

} // namespace

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::optional<long> retryAfterSeconds(std::string_view value, std::time_t now) {
    if (value.empty()) return std::nullopt;
    if (value.find_first_not_of("0123456789") == std::string_view::npos) {
        // Leading zeros are part of a valid number of seconds: "0000001" is one second.
        const size_t first = std::min(value.find_first_not_of('0'), value.size() - 1);
        const std::string_view digits = value.substr(first);
        // Anything beyond a day is a day: a caller compares it with what it is willing to wait.
        if (digits.size() > 6) return 86400L;
        return std::min(std::stol(std::string(digits)), 86400L);
    }
    const auto at = parseHttpDate(value);
    if (!at) return std::nullopt;
    return *at <= now ? 0L : std::min(static_cast<long>(*at - now), 86400L);
}

std::optional<std::time_t> parseHttpDate(std::string_view text) {
    const std::time_t at = curl_getdate(std::string(text).c_str(), nullptr);
    if (at < 0) return std::nullopt;
    return at;
}

HttpError::HttpError(int statusCode, const std::string& reasonPhrase)
    : Error(std::to_string(statusCode) + "::" + reasonPhrase)
    , statusCode_(statusCode)
    , reasonPhrase_(reasonPhrase) {}

// Ties a client to a libcurl easy handle: the request's options and the C callbacks, which forward
// to the client.
struct CurlBinding {
    static void setOptions(HttpClient& client, CURL* easy, TransferAbort& abort, bool post, curl_slist* headers,
                           long proxyPort, char* errorText) {
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // An aborted transfer does not wait for a name lookup under way: that would hold Cancel, and the
        // end of the program, for as long as a silent resolver takes. The lookup's thread ends on its own.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
        curl_easy_setopt(easy, CURLOPT_URL, client.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_USERAGENT,
                         client.userAgent.empty() ? kUserAgent : client.userAgent.c_str());
        if (!client.referer.empty()) curl_easy_setopt(easy, CURLOPT_REFERER, client.referer.c_str());
        if (client.session) {
            // An empty file name starts libcurl's cookie engine without reading a file.
            curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
            if (client.session->handle()) curl_easy_setopt(easy, CURLOPT_SHARE, client.session->handle());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // Set even when empty: an unset proxy would let http_proxy and no_proxy decide.
        curl_easy_setopt(easy, CURLOPT_PROXY, client.proxy.c_str());
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
        if (!client.proxy.empty()) curl_easy_setopt(easy, CURLOPT_PROXYPORT, proxyPort);
        curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        if (!client.username.empty()) {
            curl_easy_setopt(easy, CURLOPT_USERNAME, client.username.c_str());
            curl_easy_setopt(easy, CURLOPT_PASSWORD, client.password.c_str());
        }
        // libcurl reckons elapsed time in whole milliseconds and rounds a part of one up, so it ends a
        // time-out up to a millisecond early; one more makes the time-out a minimum.
        if (client.timeout > 0)
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(client.timeout) * 1000L + 1);
        if (post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(client.sendStream.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, client.sendStream.data());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlBinding::header);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &client);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlBinding::body);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &client);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &CurlBinding::progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &abort);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &CurlBinding::openSocket);
        curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &abort);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, &CurlBinding::closeSocket);
        curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, &abort);
    }

    static size_t header(char* data, size_t size, size_t count, void* client) {
        static_cast<HttpClient*>(client)->headerLine(std::string_view(data, size * count));
        return size * count;
    }
    static size_t body(char* data, size_t size, size_t count, void* client) {
        return static_cast<HttpClient*>(client)->bodyPiece(data, size * count) ? size * count : 0;
    }
    static int progress(void* abort, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<TransferAbort*>(abort)->aborted() ? 1 : 0;
    }
    static curl_socket_t openSocket(void* abort, curlsocktype, curl_sockaddr* address) {
        int fd = static_cast<TransferAbort*>(abort)->open(address->family, address->socktype, address->protocol);
        return fd < 0 ? CURL_SOCKET_BAD : fd;
    }
    static int closeSocket(void* abort, curl_socket_t fd) { return static_cast<TransferAbort*>(abort)->close(fd); }
};

void HttpClient::abort() {
    std::lock_guard lock(abortMutex_);
    if (activeTransfer_) activeTransfer_->abort();
}

void HttpClient::abortAll() {
    TransferAbort::abortEnlisted();
}

bool HttpClient::fail(int statusCode, const std::string& reasonPhrase) {
    statusCode_ = statusCode;
    reasonPhrase_ = reasonPhrase;
    return false;
}

void HttpClient::headerLine(std::string_view line) {
    line = withoutLineEnd(line);
    if (line.starts_with("HTTP/")) {
        // Each answer (interim, redirect or final) starts afresh, so what is left is the final one's.
        StatusLine status = parseStatusLine(line);
        statusCode_ = status.code;
        reasonPhrase_ = std::move(status.reason);
        rcvdHeader_.clear();
        headerComplete_ = false;
        headerEndPending_ = false;
    } else if (line.empty()) {
        headerComplete_ = true;
        // A redirect's body is skipped by libcurl, so a pending end is announced only when body data
        // or the end of the transfer shows this answer was the final one.
        headerEndPending_ = statusCode_ >= 200;
    } else if (!headerComplete_) {
        rcvdHeader_.emplace_back(line);
    }
}

std::string HttpClient::headerValue(std::string_view name) const {
    const std::string wanted = toLowerAscii(name);
    for (const auto& line : rcvdHeader_) {
        const auto colon = line.find(':');
        if (colon == std::string::npos || toLowerAscii(std::string_view(line).substr(0, colon)) != wanted)
            continue;
        std::string_view value = std::string_view(line).substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
            value.remove_prefix(1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
            value.remove_suffix(1);
        return std::string(value);
    }
    return {};
}

void HttpClient::announceHeaderEnd() {
    if (!headerEndPending_) return;
    headerEndPending_ = false;
    if (onHeaderEnd) onHeaderEnd();
}

bool HttpClient::bodyPiece(const char* data, std::size_t size) {
    // Exceptions must not unwind through libcurl; keep the first and rethrow it after the transfer.
    try {
        announceHeaderEnd();
        if (rcvdStream && maxBody > 0 && received_ + size > maxBody) {
            if (!cutBody) {
                bodyTooLarge_ = true;
                return false;
            }
            const auto fits = static_cast<std::streamsize>(maxBody - received_);
            if (!rcvdStream->write(data, fits)) return false;
            received_ = maxBody;
            bodyCut_ = true;
            if (onDocData) onDocData(received_);
            return false;
        }
        if (rcvdStream && !rcvdStream->write(data, static_cast<std::streamsize>(size))) return false;
        received_ += size;
        if (onDocData) onDocData(received_);
        return true;
    } catch (...) {
        callbackError_ = std::current_exception();
        return false;
    }
}

// What a request needs while libcurl runs it: its easy handle, header list and error text.
struct HttpClient::Transfer {
    std::unique_ptr<CURL, EasyCleanup> easy;
    std::unique_ptr<curl_slist, SlistFree> headers;
    std::string typeHeader;
    std::string acceptHeader;
    char errorText[CURL_ERROR_SIZE] = "";
    std::chrono::steady_clock::time_point started;
    std::string failure; // why it could not start; empty when it started
};

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

void* HttpClient::startTransfer(bool post, TransferAbort& abort) {
    initCurlOnce();
    statusCode_ = 0;
    reasonPhrase_.clear();
    rcvdHeader_.clear();
    headerComplete_ = false;
    headerEndPending_ = false;
    received_ = 0;
    bodyTooLarge_ = false;
    bodyCut_ = false;
    callbackError_ = nullptr;
    effectiveUrl_.clear();
    transfer_ = std::make_unique<Transfer>();
    Transfer& transfer = *transfer_;
    transfer.started = std::chrono::steady_clock::now();

    int portNumber = 80;
    if (!proxy.empty() && !proxyPort.empty() &&
        (!parseInt(proxyPort, portNumber) || portNumber < 1 || portNumber > 65535)) {
        transfer.failure = "Invalid proxy port \"" + proxyPort + "\"";
        return nullptr;
    }
    transfer.acceptHeader = accept.empty() ? std::string(kAcceptHeader) : "Accept: " + accept;
    curl_slist* list = curl_slist_append(nullptr, transfer.acceptHeader.c_str());
    list = curl_slist_append(list, kNoExpect);
    transfer.typeHeader = "Content-Type: " + contentType;
    if (post) list = curl_slist_append(list, contentType.empty() ? kFormContentType : transfer.typeHeader.c_str());
    transfer.headers.reset(list);
    // A fresh easy handle for every request, the connections coming from the multi handle: a handle
    // that is reset and used again keeps state of the answer before, and libcurl 7.88 then joins a
    // header line that starts with a blank to the last header line of that answer, which it has freed.
    transfer.easy.reset(curl_easy_init());
    if (!transfer.headers || !transfer.easy) {
        transfer.failure = "Out of memory";
        return nullptr;
    }
    CurlBinding::setOptions(*this, transfer.easy.get(), abort, post, transfer.headers.get(), portNumber,
                            transfer.errorText);
    return transfer.easy.get();
}

bool HttpClient::finishTransfer(int code, bool aborted) {
    const std::unique_ptr<Transfer> transfer = std::move(transfer_);
    if (!transfer || !transfer->failure.empty())
        return fail(0, transfer ? transfer->failure : std::string("Out of memory"));
    const auto result = static_cast<CURLcode>(code);
    if (const char* last = nullptr;
        curl_easy_getinfo(transfer->easy.get(), CURLINFO_EFFECTIVE_URL, &last) == CURLE_OK && last)
        effectiveUrl_ = last;
    // libcurl's own time-out is used for its precise wake-up; it counts as an abort only when it
    // is ours (its connect time-out gives the same code). libcurl times on a clock of its own, which
    // runs apart from ours by a little: our time-out may end the request a moment before our clock
    // says it is due, while its connect time-out (300 s) is far off.
    const bool timedOut =
        result == CURLE_OPERATION_TIMEDOUT && timeout > 0 &&
        std::chrono::steady_clock::now() - transfer->started >= std::chrono::seconds(timeout) - kClockSlack;

    if (callbackError_) std::rethrow_exception(callbackError_);
    if (aborted || timedOut) return fail(404, kAbortedReason);
    if (bodyTooLarge_) return fail(0, "The answer is larger than " + std::to_string(maxBody) + " bytes");
    if (result != CURLE_OK && !bodyCut_)
        return fail(0, transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(result));
    announceHeaderEnd();
    if (statusCode_ >= 400) return fail(statusCode_, reasonPhrase_);
    return true;
}

void HttpClient::dropTransfer() {
    transfer_.reset();
}

bool HttpClient::perform(bool post) {
    ThreadTransport& transport = threadTransport();
    if (!transport.connections) {
        transport.connections.reset(curl_multi_init());
        if (!transport.connections) return fail(0, "Out of memory");
        // A name lookup has no socket an abort could shut down: the abort wakes the wait instead.
        transport.abort.onAbort([multi = transport.connections.get()] { curl_multi_wakeup(multi); });
    }
    CURL* easy = static_cast<CURL*>(startTransfer(post, transport.abort));
    if (!easy) return finishTransfer(CURLE_OK, false);
    {
        std::lock_guard lock(abortMutex_);
        transport.abort.begin(); // an abort between requests is forgotten
        activeTransfer_ = &transport.abort;
    }
    transport.abort.enlist();
    const CURLcode result = performOn(transport.connections.get(), easy);
    transport.abort.withdraw();
    {
        std::lock_guard lock(abortMutex_);
        activeTransfer_ = nullptr;
    }
    return finishTransfer(result, transport.abort.aborted());
}

} // namespace lodestar
