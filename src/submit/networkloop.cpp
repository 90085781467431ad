// A run's network loop: the workers of SubmissionRun as slots of one thread, whose requests one
// libcurl multi handle drives at once.
#include "engineturn.h"
#include "exchange.h"
#include "net/httpclient.h"
#include "net/transferloop.h"
#include "submissionrun.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>

namespace lodestar {

namespace {

using Clock = std::chrono::steady_clock;

// One worker's engine in flight.
struct Slot {
    int worker = 0;
    std::string engine;
    Lines record;
    std::unique_ptr<EngineTurn> requests;
    int attempt = 0;
    Clock::time_point sent;
    std::optional<Clock::time_point> retryAt; // waiting to try again, as the server asked
};

long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

} // namespace

void SubmissionRun::driveNetwork(std::vector<int> workers) {
    TransferLoop loop;
    const int retries = sending_->retries;
    std::deque<int> idle(workers.begin(), workers.end());
    std::vector<std::unique_ptr<Slot>> busy;
    // The results of one wake-up, handed to the main thread together before any worker takes again.
    std::vector<std::function<void()>> results;
    const auto handResults = [&] {
        if (results.empty()) return;
        if (results.size() == 1)
            main_.hand(std::move(results.front()));
        else
            main_.hand([tasks = std::move(results)] {
                for (const auto& task : tasks)
                    task();
            });
        results.clear();
    };

    // Sends the slot's next request; false when the engine's turn is over and its result handed on.
    const auto sendNext = [&](Slot& slot) {
        bool post = false;
        if (slot.requests->next(post)) {
            loop.start(slot.requests->client(), post);
            return true;
        }
        const ExchangeResult& result = slot.requests->result();
        if (triesAgain(result, slot.attempt, retries)) {
            slot.retryAt = Clock::now() + std::chrono::seconds(result.retryAfter); // never sooner than asked
            return true;
        }
        results.push_back(ended(slot.worker, slot.engine, result, millisecondsSince(slot.sent)));
        return false;
    };
    // A fresh set of requests for the slot's record (its first try or another), then its first request.
    const auto begin = [&](Slot& slot) {
        slot.retryAt.reset();
        try {
            slot.requests = std::make_unique<EngineTurn>(slot.record, timeout_, userAgent_);
        } catch (const std::exception& e) {
            results.push_back(
                ended(slot.worker, slot.engine, {ExchangeResult::Kind::NotSent, 0, e.what()}, 0)); // dropped
            return false;
        }
        return sendNext(slot);
    };

    for (;;) {
        handResults();
        // Every idle worker takes its next engine, in turn; one whose engine sends nothing goes to
        // the back, as a worker thread would wait for the main thread to report it.
        while (!idle.empty()) {
            const int worker = idle.front();
            idle.pop_front();
            auto taken = take(worker);
            if (!taken) continue; // this worker is done
            if (endedUnsent(worker, *taken)) {
                idle.push_back(worker);
                continue;
            }
            auto slot = std::make_unique<Slot>();
            slot->worker = worker;
            slot->engine = std::move(taken->engine);
            slot->record = std::move(taken->outcome.record);
            slot->sent = Clock::now();
            if (begin(*slot))
                busy.push_back(std::move(slot));
            else
                idle.push_back(worker);
            handResults();
        }
        if (busy.empty()) break;

        // Until the next answer, or the earliest try again that is due.
        auto limit = std::chrono::milliseconds(1000);
        for (const auto& slot : busy)
            if (slot->retryAt)
                limit = std::min(limit, std::max(std::chrono::milliseconds(0),
                                                 std::chrono::duration_cast<std::chrono::milliseconds>(
                                                     *slot->retryAt - Clock::now())));
        const auto answered = loop.wait(limit);
        for (auto at = busy.begin(); at != busy.end();) {
            Slot& slot = **at;
            bool goesOn = true;
            if (slot.retryAt) {
                // A program that ends does not wait out a server's wish: the try fails at once.
                if (Clock::now() >= *slot.retryAt || loop.aborted()) {
                    ++slot.attempt;
                    goesOn = begin(slot);
                }
            } else if (const auto found =
                           std::find_if(answered.begin(), answered.end(),
                                        [&](const auto& a) { return a.first == &slot.requests->client(); });
                       found != answered.end()) {
                slot.requests->ended(found->second);
                goesOn = sendNext(slot);
            }
            if (goesOn) {
                ++at;
                continue;
            }
            idle.push_back(slot.worker);
            at = busy.erase(at);
        }
    }
    main_.post([this] { workerEnded(); });
}

} // namespace lodestar
