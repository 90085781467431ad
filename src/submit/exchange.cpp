/*
 * Sends request records over HTTP and wraps any exchange so that a server's request to wait is
 * honoured. httpExchange drives an EngineTurn: each call to next says whether another try follows
 * and whether it is a post or a get, ended takes that try's outcome, and result gives the whole
 * turn's answer. retryAfterText writes the wait onto a failure text, and retryAfterOf reads it
 * back from there. withRetries repeats an exchange for as long as triesAgain allows, sleeping for
 * the asked wait between tries.
 */
#include "exchange.h"

#include "core/error.h"
#include "core/markers.h"
#include "engineturn.h"
#include "net/httpclient.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace lodestar {

ExchangeResult httpExchange(const Lines& record, int timeoutSeconds) {
    // Failures come back as results, not exceptions: a run may meet thousands of refused connections.
    EngineTurn turn(record, timeoutSeconds);
    // The loop runs while next returns true, and each pass sends the kind of request named by the
    // flag that next leaves in post.
    for (bool post = false; turn.next(post);)
        turn.ended(post ? turn.client().tryPost() : turn.client().tryGet());
    return turn.result();
}

void useConnection(HttpClient& client, const ConnectionSettings& connection) {
    // Cleared when unused: a client kept between requests may carry an earlier proxy.
    client.proxy = connection.useProxy ? connection.server : std::string();
    client.proxyPort = connection.port;
    client.timeout = connection.timeout;
}

std::string retryAfterText(long seconds) {
    return " (retry after " + std::to_string(seconds) + " s)";
}

std::optional<long> retryAfterOf(std::string_view failureText) {
    constexpr std::string_view head = " (retry after ", tail = " s)";
    // rfind takes the last occurrence, so a reason phrase that itself holds the head cannot
    // mislead: "429::Too Many Requests (retry after 120 s)" yields the digits "120".
    const auto at = failureText.rfind(head);
    if (at == std::string_view::npos || !failureText.ends_with(tail)) return std::nullopt;
    const auto digits = failureText.substr(at + head.size(), failureText.size() - at - head.size() - tail.size());
    // Six digits at most keeps stol within range of a long, and signs, spaces or an empty wait
    // give no value.
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stol(std::string(digits));
}

Exchange withRetries(Exchange exchange, int retries) {
    return [exchange = std::move(exchange), retries](const Lines& record, int timeoutSeconds) {
        for (int attempt = 0;; ++attempt) {
            ExchangeResult result = exchange(record, timeoutSeconds);
            // When no further try is allowed, the last result is returned unchanged, so the caller
            // sees the final failure.
            if (!triesAgain(result, attempt, retries)) return result;
            // Never sooner than the server asked.
            std::this_thread::sleep_for(std::chrono::seconds(result.retryAfter));
        }
    };
}

bool triesAgain(const ExchangeResult& result, int attempt, int retries) {
    // With retries 2, attempts 0 and 1 may be repeated and attempt 2 returns, which makes at most
    // three tries; a wait above kLongestRetryWait (600) is never retried.
    return result.kind == ExchangeResult::Kind::Failed && result.retryAfter >= 0 &&
           result.retryAfter <= kLongestRetryWait && attempt < retries;
}

} // namespace lodestar
