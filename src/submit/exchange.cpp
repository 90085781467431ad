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

RecordRequests::RecordRequests(const Lines& record, int timeoutSeconds)
    : client_(std::make_unique<HttpClient>()) {
    if (record.size() < 6) throw Error("a request record needs at least six lines");
    HttpClient& client = *client_;
    if (record.back() != "None") {
        client.proxy = record[record.size() - 2];
        client.proxyPort = record.back();
    }
    client.timeout = timeoutSeconds;
    if (findMarker(record, kJsonBodiesMarker) >= 0) {
        kind_ = Kind::JsonBodies;
        client.url = record[3];
        client.contentType = "application/json; charset=utf-8";
        bodies_ = sectionLines(record, kJsonBodiesMarker);
    } else if (findMarker(record, "$GET$") >= 0) {
        kind_ = Kind::Get;
        client.url = record[3] + "?" + record[4];
    } else if (findMarker(record, "$POST$") >= 0) {
        kind_ = Kind::Post;
        client.url = record[3];
        client.sendStream = record[4];
    } else {
        over_ = true;
        result_ = {ExchangeResult::Kind::NotSent, 0, {}};
    }
    // A record of JSON bodies with none has nothing to send, and counts as passed.
    if (kind_ == Kind::JsonBodies && bodies_.empty()) {
        over_ = true;
        result_ = {ExchangeResult::Kind::Passed, 0, {}};
    }
}

RecordRequests::~RecordRequests() = default;

bool RecordRequests::next(bool& post) {
    if (over_) return false;
    post = kind_ != Kind::Get;
    // One post per body; the first that fails ends the engine's turn.
    if (kind_ == Kind::JsonBodies) client_->sendStream = bodies_[sent_];
    return true;
}

void RecordRequests::ended(bool done) {
    if (!done) {
        over_ = true;
        result_ = failed(*client_);
        return;
    }
    if (kind_ == Kind::JsonBodies && ++sent_ < bodies_.size()) return;
    over_ = true;
    result_ = {ExchangeResult::Kind::Passed, client_->statusCode(), client_->reasonPhrase()};
}

ExchangeResult httpExchange(const Lines& record, int timeoutSeconds) {
    // Failures come back as results, not exceptions: a run may meet thousands of refused connections.
    RecordRequests requests(record, timeoutSeconds);
    for (bool post = false; requests.next(post);)
        requests.ended(post ? requests.client().tryPost() : requests.client().tryGet());
    return requests.result();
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
            if (!triesAgain(result, attempt, retries)) return result;
            // Never sooner than the server asked.
            std::this_thread::sleep_for(std::chrono::seconds(result.retryAfter));
        }
    };
}

bool triesAgain(const ExchangeResult& result, int attempt, int retries) {
    return result.kind == ExchangeResult::Kind::Failed && result.retryAfter >= 0 &&
           result.retryAfter <= kLongestRetryWait && attempt < retries;
}

} // namespace lodestar
