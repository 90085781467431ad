#pragma once
#include "core/lines.h"
#include "mainthread.h"
#include "requestbuilder.h"

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lodestar {

inline constexpr int kMaxWorkers = 20;

// How one request went.
struct ExchangeResult {
    enum class Kind { Passed, Failed, NotSent };
    Kind kind = Kind::NotSent;
    std::string failureText; // "status::reason" for a failure
};

// Sends what a request record describes; runs on a worker thread. Throwing drops the engine.
using Exchange = std::function<ExchangeResult(const Lines& record, int timeoutSeconds)>;

// What a run asks of the program that owns the project. Every call is made on the main thread.
class RunHost {
public:
    virtual ~RunHost() = default;
    virtual RequestOutcome buildRecord(const std::string& engine) = 0;
    virtual void showProgress(int position, int maximum) = 0;
    virtual void workerStatus(int worker, const std::string& text) = 0;
    virtual void recordPass(const std::string& engine) = 0;
    virtual void recordFailure(const std::string& engine, const std::string& failureText) = 0;
    // `rule` says which rule of the engine the profile breaks.
    virtual void recordRefusal(const std::string& engine, const std::string& rule) = 0;
    virtual void recordSkip(const std::string& engine, const std::string& reason) = 0;
    // The last worker has ended; called exactly once per run.
    virtual void runDone() = 0;
};

// One submission run: a queue of engines served by 1 to 20 workers that take engines one at a
// time under the run lock, have the main thread build each record, and send it on their own thread.
class SubmissionRun {
public:
    SubmissionRun(RunHost& host, MainThread& mainThread, Exchange exchange);
    ~SubmissionRun();
    SubmissionRun(const SubmissionRun&) = delete;
    SubmissionRun& operator=(const SubmissionRun&) = delete;

    // Starts the workers; call on the main thread. `connections` is clamped to 1..20. The owner
    // keeps the run alive until runDone(): workers wait on the main thread while they build.
    void start(const Lines& engines, int connections, int timeoutSeconds);
    // Asks every worker to stop after the engine it holds; untaken engines stay in the queue.
    void cancel();
    bool running() const { return live_ > 0; }

    // Engines never taken (after a cancel).
    Lines remaining() const;

private:
    void work(int worker);
    void workerEnded();
    void joinWorkers();

    RunHost& host_;
    MainThread& main_;
    Exchange exchange_;
    mutable std::mutex runLock_;
    std::deque<std::string> queue_;
    int total_ = 0;
    int timeout_ = 0;
    int live_ = 0; // main thread only
    std::vector<std::thread> workers_;
    std::unique_ptr<std::atomic<bool>[]> stop_;
};

// The failure text of an answer or a failed call: "404::Not Found".
std::string failureText(long status, const std::string& reason);

} // namespace lodestar
