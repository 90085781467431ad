#pragma once
#include "data/settings.h"
#include "submissionrun.h"

#include <optional>
#include <string_view>

namespace lodestar {

class HttpClient;

// Points a client at the options' proxy, when one is used, with the options' time-out.
void useConnection(HttpClient& client, const ConnectionSettings& connection);

// Sends a request record with the HTTP client as one engine's turn (engineturn.h): the JSON bodies of
// an IndexNow record's "$JSON$" section each as a post to line 3; else, after the login and the fresh
// form the record asks for, a GET to line 3 + "?" + line 4 when the record has "$GET$", a POST of line
// 4's bytes to line 3 when it has "$POST$", nothing otherwise; through the proxy of the record's last
// two lines unless the last line is "None". An answer 429 or 503 with Retry-After is failed with its
// wait: "429::Too Many Requests (retry after 120 s)".
// The default User-Agent is sent.
ExchangeResult httpExchange(const Lines& record, int timeoutSeconds);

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
