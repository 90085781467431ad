#include "exchange.h"

#include "core/error.h"
#include "core/markers.h"
#include "engineblock.h"
#include "indexnow.h"
#include "net/httpclient.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace lodestar {

namespace {

ExchangeResult failed(const HttpClient& client) {
    ExchangeResult result{ExchangeResult::Kind::Failed, client.statusCode(), client.reasonPhrase()};
    if (client.statusCode() == 429 || client.statusCode() == 503) {
        if (const auto wait = retryAfterSeconds(client.headerValue("Retry-After"), std::time(nullptr))) {
            result.retryAfter = static_cast<int>(*wait);
            result.reason += retryAfterText(*wait);
        }
    }
    return result;
}

} // namespace

ExchangeResult httpExchange(const Lines& record, int timeoutSeconds) {
    if (record.size() < 6) throw Error("a request record needs at least six lines");
    HttpClient client;
    if (record.back() != "None") {
        client.proxy = record[record.size() - 2];
        client.proxyPort = record.back();
    }
    client.timeout = timeoutSeconds;
    // Failures come back as results, not exceptions: a run may meet thousands of refused connections.
    if (findMarker(record, kJsonBodiesMarker) >= 0) {
        client.url = record[3];
        client.contentType = "application/json; charset=utf-8";
        // One post per body; the first that fails ends the engine's turn.
        for (const auto& body : sectionLines(record, kJsonBodiesMarker)) {
            client.sendStream = body;
            if (!client.tryPost()) return failed(client);
        }
    } else if (findMarker(record, "$GET$") >= 0) {
        client.url = record[3] + "?" + record[4];
        if (!client.tryGet()) return failed(client);
    } else if (findMarker(record, "$POST$") >= 0) {
        client.url = record[3];
        client.sendStream = record[4];
        if (!client.tryPost()) return failed(client);
    } else {
        return {ExchangeResult::Kind::NotSent, 0, {}};
    }
    return {ExchangeResult::Kind::Passed, client.statusCode(), client.reasonPhrase()};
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
    const auto at = failureText.rfind(head);
    if (at == std::string_view::npos || !failureText.ends_with(tail)) return std::nullopt;
    const auto digits = failureText.substr(at + head.size(), failureText.size() - at - head.size() - tail.size());
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    return std::stol(std::string(digits));
}

Exchange withRetries(Exchange exchange, int retries) {
    return [exchange = std::move(exchange), retries](const Lines& record, int timeoutSeconds) {
        for (int attempt = 0;; ++attempt) {
            ExchangeResult result = exchange(record, timeoutSeconds);
            if (result.kind != ExchangeResult::Kind::Failed || result.retryAfter < 0 ||
                result.retryAfter > kLongestRetryWait || attempt >= retries)
                return result;
            // Never sooner than the server asked.
            std::this_thread::sleep_for(std::chrono::seconds(result.retryAfter));
        }
    };
}

} // namespace lodestar
