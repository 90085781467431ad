#pragma once
#include "core/lines.h"
#include "mainthread.h"
#include "requestbuilder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace lodestar {

inline constexpr int kMaxWorkers = 20;

// How one request went.
struct ExchangeResult {
    enum class Kind { Passed, Failed, NotSent };
    Kind kind = Kind::NotSent;
    // As HttpClient gives them: the answer's status and reason phrase, 404 for an abort or time-out,
    // 0 and the cause when no answer came.
    int status = 0;
    std::string reason;
    int retryAfter = -1; // seconds the server asked to wait before another try (429, 503), or -1
};

// Sends what a request record describes; runs on a worker thread. Throwing drops the engine.
using Exchange = std::function<ExchangeResult(const Lines& record, int timeoutSeconds)>;

// How one engine of a run ended, for a host that lists every engine (the command line's JSON).
struct EngineReport {
    enum class Outcome { Passed, Failed, Refused, Skipped };
    std::string engine;
    Outcome outcome = Outcome::Skipped;
    int status = 0;             // as in ExchangeResult; 0 when nothing was sent
    std::string reason;         // the reason phrase, the rule that refused, or why it was skipped
    long long milliseconds = 0; // the exchange's time; 0 when nothing was sent
};

// What a run asks of the program that owns the project. Every call but readAhead is made on the main
// thread.
class RunHost {
public:
    virtual ~RunHost() = default;
    // What the records of `engines` take from outside the project (their blocks of the engine
    // database), one per engine, or none when buildRecord reads for itself. Called on the workers'
    // threads outside the run lock, several at once, so a large database is read and deciphered in
    // parallel rather than by one thread while the others wait: it may only read what stays as it is
    // for the whole run.
    virtual std::vector<Lines> readAhead(std::span<const std::string> /*engines*/) const { return {}; }
    // Before each set of buildRecord calls, made together in one call on the main thread: what the
    // records share (the profile as it is now) is read once here.
    virtual void buildingRecords() {}
    virtual RequestOutcome buildRecord(const std::string& engine) = 0;
    // The same with what readAhead gave for the engine.
    virtual RequestOutcome buildRecordWith(const std::string& engine, Lines /*readAhead*/) {
        return buildRecord(engine);
    }
    virtual void showProgress(int position, int maximum) = 0;
    // False when progress and status go nowhere (a command line without a terminal): the workers then
    // do not call on the main thread just to report taking an engine.
    virtual bool showsProgress() const { return true; }
    virtual void workerStatus(int worker, const std::string& text) = 0;
    virtual void recordPass(const std::string& engine) = 0;
    virtual void recordFailure(const std::string& engine, const std::string& failureText) = 0;
    // `rule` says which rule of the engine the profile breaks.
    virtual void recordRefusal(const std::string& engine, const std::string& rule) = 0;
    virtual void recordSkip(const std::string& engine, const std::string& reason) = 0;
    // Every engine taken from the queue ends here once, after the record call above (if any); an
    // engine the run could not send is only reported here.
    virtual void engineEnded(const EngineReport&) {}
    // The last worker has ended; called exactly once per run.
    virtual void runDone() = 0;
};

// A run's records sent with the HTTP client (as httpExchange sends them, an engine whose server asks
// to wait tried again up to `retries` times) by network loops: a thread per core, each driving its
// share of the workers' connections at once on one libcurl multi handle. Many connections then cost
// neither a thread each nor a thread switch per answer.
struct HttpSending {
    int retries = 0;
};

// One submission run: a queue of engines served by 1 to 20 workers that take engines one at a
// time under the run lock, have the main thread build each record, and send it on their own thread.
// Records are built `buildAhead` at a time, in the queue's order: a worker that takes the engine
// halfway through a batch claims the next one, reads ahead for it outside every lock (several
// workers read at once) and hands its building to the main thread, so the workers seldom wait for
// the main thread and a record is built at most one and a half batches before its engine is taken.
// What a worker reports back (its status, each result) is handed to the main thread in order.
class SubmissionRun {
public:
    SubmissionRun(RunHost& host, MainThread& mainThread, Exchange exchange, int buildAhead = 1);
    // The workers are slots of network loops rather than threads of their own.
    SubmissionRun(RunHost& host, MainThread& mainThread, HttpSending sending, int buildAhead = 1);
    ~SubmissionRun();
    SubmissionRun(const SubmissionRun&) = delete;
    SubmissionRun& operator=(const SubmissionRun&) = delete;

    // Starts the workers; call on the main thread. `connections` is clamped to 1..20. The owner
    // keeps the run alive until runDone(): workers wait on the main thread while they build.
    void start(const Lines& engines, int connections, int timeoutSeconds);
    // The same over the caller's list, which must stay as it is until runDone(): a run of many
    // engines then holds no second copy of their names.
    void startOver(const Lines& engines, int connections, int timeoutSeconds);
    // The User-Agent of the requests of the runs started from now on (sent with HttpSending); the
    // default one until set.
    void setUserAgent(std::string userAgent);
    // Asks every worker to stop after the engine it holds; untaken engines stay in the queue.
    void cancel();
    bool running() const { return live_ > 0; }

    // Engines never taken (after a cancel).
    Lines remaining() const;

private:
    struct Taken {
        std::string engine;
        RequestOutcome outcome;
    };
    // The queue's next engine for `worker` with its record (built ahead on the main thread); none
    // once the queue is empty or the worker is stopped.
    std::optional<Taken> take(int worker);
    // Reads ahead for the engines [from, from + count), claimed by the calling worker, and hands
    // their building to the main thread.
    void readAndBuild(size_t from, size_t count);
    // On the main thread: builds the batches read so far, in the queue's order.
    void buildReadBatches();
    // The record of the engine at `position`, once the main thread has built it.
    RequestOutcome builtRecord(size_t position);
    // Reports an engine that sends nothing (skipped or refused), waiting for the main thread; false
    // when its record is to be sent.
    bool endedUnsent(int worker, const Taken& taken);
    // What the main thread does with the result of an engine's exchange.
    std::function<void()> ended(int worker, const std::string& engine, const ExchangeResult& result,
                                long long milliseconds);
    void work(int worker);
    // A network loop serving `workers` (networkloop.cpp).
    void driveNetwork(std::vector<int> workers);
    void workerEnded();
    void joinWorkers();

    RunHost& host_;
    MainThread& main_;
    Exchange exchange_;
    std::optional<HttpSending> sending_;
    std::string userAgent_;
    const size_t buildAhead_;
    mutable std::mutex runLock_;
    Lines ownList_;               // the engines, when the run keeps a copy
    const Lines* list_ = nullptr; // the engines of the run, in order
    size_t next_ = 0;             // the first not yet taken
    size_t claimed_ = 0;          // the first not yet claimed for building
    struct ReadBatch {
        size_t count = 0;
        std::vector<Lines> readAhead;
    };
    std::mutex recordsLock_; // taken alone or last: the main thread builds holding nothing else
    std::condition_variable recordBuilt_;
    std::map<size_t, ReadBatch> read_; // claimed batches read ahead, by their first position
    size_t builtTo_ = 0;               // the records of [0, builtTo_) are built
    // The records of the positions [builtTo_ - records_.size(), builtTo_); a taken one is empty.
    std::deque<std::optional<RequestOutcome>> records_;
    int total_ = 0;
    int timeout_ = 0;
    int live_ = 0; // main thread only
    std::vector<std::thread> workers_;
    std::unique_ptr<std::atomic<bool>[]> stop_;
};

// The failure text of an answer or a failed call: "404::Not Found".
std::string failureText(long status, const std::string& reason);
// A failure text as a person reads it: "404 Not Found" for an error answer; the bare reason of a failure
// without an answer ("0::Could not connect: connection refused"), of an answer judged by what it says
// ("200::Answer says "Repeat URL"") and of a request cut short; a text of another form as it is.
std::string failureForPeople(std::string_view failureText);

} // namespace lodestar
