#pragma once
#include "data/settings.h"
#include "submissionrun.h"

#include <memory>
#include <optional>
#include <string_view>

namespace lodestar {

class HttpClient;

// Points a client at the options' proxy, when one is used, with the options' time-out.
void useConnection(HttpClient& client, const ConnectionSettings& connection);

// Sends a request record with the HTTP client: the JSON bodies of an IndexNow record's "$JSON$"
// section each as a post to line 3; else a GET to line 3 + "?" + line 4 when the record has "$GET$",
// a POST of line 4's bytes to line 3 when it has "$POST$", nothing otherwise; through the proxy of the
// record's last two lines unless the last line is "None". An answer 429 or 503 with Retry-After is
// failed with its wait: "429::Too Many Requests (retry after 120 s)".
ExchangeResult httpExchange(const Lines& record, int timeoutSeconds);

// The requests httpExchange makes for one record, one at a time on a client of its own, for a driver
// that runs many records at once: next() sets the client up for the next request, ended() takes its
// outcome, and once next() says no more, result() is the record's result.
class RecordRequests {
public:
    // Throws Error for a record too short to be one.
    RecordRequests(const Lines& record, int timeoutSeconds);
    ~RecordRequests();
    HttpClient& client() { return *client_; }
    // False when the record's turn has ended; else the client is ready and `post` says which call.
    bool next(bool& post);
    // What the client's get or post returned.
    void ended(bool done);
    const ExchangeResult& result() const { return result_; }

private:
    std::unique_ptr<HttpClient> client_;
    enum class Kind { JsonBodies, Get, Post, None } kind_ = Kind::None;
    Lines bodies_;
    size_t sent_ = 0;
    bool over_ = false;
    ExchangeResult result_;
};

// " (retry after 120 s)", put after the reason of an answer that asked to wait, and the wait read
// back from a recorded failure text (none when it has no such end).
std::string retryAfterText(long seconds);
std::optional<long> retryAfterOf(std::string_view failureText);

// The longest wait a retry accepts; a server that asks for more is not tried again in this run.
inline constexpr int kLongestRetryWait = 600;

// `exchange`, with an engine whose server asked to wait (429 or 503 with Retry-After) sent again
// after that wait, at most `retries` times.
Exchange withRetries(Exchange exchange, int retries);
// Whether a result of the `attempt`th try (from 0) is tried again, after result.retryAfter seconds.
bool triesAgain(const ExchangeResult& result, int attempt, int retries);

} // namespace lodestar
