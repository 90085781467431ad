#include "submit/submissionrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>

using namespace lodestar;

namespace {

// Records what the run reports, as the main window would.
class RecordingHost : public RunHost {
public:
    std::map<std::string, RequestOutcome::Kind> outcomes; // engines that are not simply built
    Lines built, passed, failed, refused, skipped;
    std::map<int, std::string> status;
    std::vector<EngineReport> reports;
    int doneCount = 0;
    int lastProgress = -1;

    RequestOutcome buildRecord(const std::string& engine) override {
        built.push_back(engine);
        RequestOutcome o;
        const auto it = outcomes.find(engine);
        o.kind = it == outcomes.end() ? RequestOutcome::Kind::Built : it->second;
        if (o.kind == RequestOutcome::Kind::Built)
            o.record = {engine, "h", "s", "http://a/", "x=1", "$GET$", "None"};
        else if (o.kind == RequestOutcome::Kind::Refused)
            o.record = {engine, "Did Not Meet Rules"};
        else
            o.reason = "broken";
        return o;
    }
    void showProgress(int position, int) override { lastProgress = position; }
    void workerStatus(int worker, const std::string& text) override { status[worker] = text; }
    void recordPass(const std::string& e) override { passed.push_back(e); }
    void recordFailure(const std::string& e, const std::string& text) override {
        failed.insert(failed.end(), {e, text});
    }
    void recordRefusal(const std::string& e, const std::string&) override { refused.push_back(e); }
    void recordSkip(const std::string& e, const std::string&) override { skipped.push_back(e); }
    void engineEnded(const EngineReport& report) override { reports.push_back(report); }
    void runDone() override { ++doneCount; }
};

Lines engines(int n) {
    Lines names;
    for (int i = 0; i < n; ++i)
        names.push_back("E" + std::to_string(100 + i));
    return names;
}

// Holds every exchange until `width` of them are in flight at once, then lets all go.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    int active = 0, peak = 0, width = 0;
    bool open = false;

    ExchangeResult pass(const Lines&) {
        std::unique_lock lock(m);
        peak = std::max(peak, ++active);
        if (active >= width) open = true;
        cv.notify_all();
        cv.wait(lock, [&] { return open; });
        --active;
        return {ExchangeResult::Kind::Passed, 200, "OK"};
    }
};

void runToEnd(SubmissionRun& run, TaskLoop& loop, RecordingHost& host, const Lines& queue, int connections) {
    const int before = host.doneCount;
    run.start(queue, connections, 0);
    loop.runUntil([&] { return host.doneCount > before; });
}

} // namespace

TEST(SubmissionRun, PeakConcurrencyIsTheSmallerOfConnectionsAndEngines) {
    struct Case {
        int connections, engineCount;
    };
    for (const Case c : {Case{1, 6}, Case{5, 30}, Case{20, 30}, Case{20, 5}})
        for (const auto calls : {TaskLoop::Calls::Queued, TaskLoop::Calls::InPlace}) {
            RecordingHost host;
            TaskLoop loop(calls);
            Gate gate;
            gate.width = std::min(c.connections, c.engineCount);
            SubmissionRun run(host, loop, [&](const Lines& r, int) { return gate.pass(r); });
            runToEnd(run, loop, host, engines(c.engineCount), c.connections);
            EXPECT_EQ(gate.peak, gate.width) << c.connections << " connections";
            EXPECT_EQ(host.passed.size(), static_cast<size_t>(c.engineCount));
            EXPECT_EQ(host.doneCount, 1);
            EXPECT_EQ(host.lastProgress, c.engineCount - 1);
        }
}

TEST(SubmissionRun, OneConnectionSendsInQueueOrderAndEveryOutcomeIsRouted) {
    RecordingHost host;
    TaskLoop loop;
    host.outcomes = {{"E101", RequestOutcome::Kind::Refused}, {"E102", RequestOutcome::Kind::Skipped}};
    Lines sent;
    SubmissionRun run(host, loop, [&](const Lines& record, int) -> ExchangeResult {
        sent.push_back(record[0]);
        if (record[0] == "E103") return {ExchangeResult::Kind::Failed, 404, "Not Found"};
        if (record[0] == "E104") return {ExchangeResult::Kind::NotSent, 0, ""};
        if (record[0] == "E105") throw std::runtime_error("cannot send");
        return {ExchangeResult::Kind::Passed, 200, "OK"};
    });
    runToEnd(run, loop, host, engines(7), 1);
    EXPECT_EQ(sent, (Lines{"E100", "E103", "E104", "E105", "E106"}));
    EXPECT_EQ(host.passed, (Lines{"E100", "E106"}));
    EXPECT_EQ(host.failed, (Lines{"E103", "404::Not Found"}));
    EXPECT_EQ(host.refused, (Lines{"E101"}));
    EXPECT_EQ(host.skipped, (Lines{"E102"}));
    EXPECT_EQ(host.status[1], "Processing E106");
    EXPECT_EQ(host.doneCount, 1);

    // Every engine is reported once, also the two the run could not send.
    using O = EngineReport::Outcome;
    struct Expected {
        const char* engine;
        O outcome;
        int status;
        const char* reason;
    };
    const Expected expected[] = {
        {"E100", O::Passed, 200, "OK"},
        {"E101", O::Refused, 0, ""},
        {"E102", O::Skipped, 0, "broken"},
        {"E103", O::Failed, 404, "Not Found"},
        {"E104", O::Skipped, 0, "the engine has neither a $GET$ nor a $POST$ line"},
        {"E105", O::Skipped, 0, "cannot send"},
        {"E106", O::Passed, 200, "OK"},
    };
    ASSERT_EQ(host.reports.size(), std::size(expected));
    for (size_t i = 0; i < host.reports.size(); ++i) {
        const auto& r = host.reports[i];
        EXPECT_EQ(r.engine, expected[i].engine);
        EXPECT_EQ(r.outcome, expected[i].outcome) << r.engine;
        EXPECT_EQ(r.status, expected[i].status) << r.engine;
        EXPECT_EQ(r.reason, expected[i].reason) << r.engine;
        EXPECT_GE(r.milliseconds, 0) << r.engine;
    }
}

TEST(SubmissionRun, NoEnginesEndsAtOnceAndDoneRunsOnce) {
    RecordingHost host;
    TaskLoop loop;
    SubmissionRun run(host, loop, [](const Lines&, int) {
        return ExchangeResult{ExchangeResult::Kind::Passed, 200, "OK"};
    });
    runToEnd(run, loop, host, {}, 20);
    EXPECT_EQ(host.doneCount, 1);
    EXPECT_TRUE(host.built.empty());
    // The same run object serves a second run.
    runToEnd(run, loop, host, engines(3), 2);
    EXPECT_EQ(host.doneCount, 2);
    EXPECT_EQ(host.passed.size(), 3u);
}

TEST(SubmissionRun, CancelLetsEveryWorkerRecordAtMostOneMoreResult) {
    RecordingHost host;
    TaskLoop loop;
    Gate gate;
    gate.width = 3;
    SubmissionRun run(host, loop, [&](const Lines& r, int) { return gate.pass(r); });
    host.outcomes.clear();
    run.start(engines(50), 3, 0);
    // Cancel from the main thread once the first three exchanges are in flight.
    bool cancelled = false;
    loop.runUntil([&] {
        if (!cancelled) {
            std::unique_lock lock(gate.m);
            if (gate.peak >= 3) {
                run.cancel();
                cancelled = true;
            }
        }
        return host.doneCount > 0;
    });
    EXPECT_TRUE(cancelled);
    EXPECT_LE(host.passed.size(), 6u); // three held, plus at most one each taken while waiting
    EXPECT_GE(host.passed.size(), 3u);
    EXPECT_EQ(host.built.size(), host.passed.size());
    EXPECT_EQ(run.remaining().size(), 50u - host.built.size());
    EXPECT_EQ(host.doneCount, 1);
}

TEST(SubmissionRun, StartOverTakesTheCallersListInOrderAndLeavesTheRestAfterACancel) {
    RecordingHost host;
    TaskLoop loop;
    const Lines list = engines(5);
    Lines sent;
    SubmissionRun* self = nullptr;
    SubmissionRun run(host, loop, [&](const Lines& record, int) {
        sent.push_back(record[0]);
        if (record[0] == "E101") self->cancel(); // the run's own list, read as it goes
        return ExchangeResult{ExchangeResult::Kind::Passed, 200, "OK"};
    });
    self = &run;
    run.startOver(list, 1, 0);
    loop.runUntil([&] { return host.doneCount > 0; });
    EXPECT_EQ(sent, (Lines{"E100", "E101"}));
    EXPECT_EQ(run.remaining(), (Lines{"E102", "E103", "E104"}));
}

namespace {

// Reads a block ahead for each engine, the first reader holding on until a second one reads at the
// same time: batches must be read outside the run lock, by several workers at once.
class ReadingAheadHost : public RecordingHost {
public:
    mutable std::mutex m;
    mutable std::condition_variable cv;
    mutable int reading = 0, peakReading = 0;
    mutable bool gaveUp = false;
    bool throwOnRead = false;
    Lines builtFromBlocks; // engines built from a block read ahead for them
    std::string failsToBuild;

    std::vector<Lines> readAhead(std::span<const std::string> engines) const override {
        {
            std::unique_lock lock(m);
            peakReading = std::max(peakReading, ++reading);
            cv.notify_all();
            // Bounded, so a run that reads under its lock fails here instead of hanging.
            if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return peakReading >= 2 || gaveUp; }))
                gaveUp = true;
            --reading;
        }
        if (throwOnRead) throw std::runtime_error("cannot read");
        std::vector<Lines> blocks;
        for (const auto& engine : engines)
            blocks.push_back({"block of " + engine});
        return blocks;
    }
    RequestOutcome buildRecordWith(const std::string& engine, Lines block) override {
        if (engine == failsToBuild) throw std::runtime_error("no record");
        if (block == Lines{"block of " + engine}) builtFromBlocks.push_back(engine);
        return buildRecord(engine);
    }
};

} // namespace

TEST(SubmissionRun, BatchesAreReadAheadInParallelAndBuiltInQueueOrder) {
    for (const bool throwOnRead : {false, true}) {
        ReadingAheadHost host;
        host.throwOnRead = throwOnRead;
        host.failsToBuild = "E117";
        TaskLoop loop(TaskLoop::Calls::InPlace);
        SubmissionRun run(
            host, loop,
            [](const Lines&, int) {
                return ExchangeResult{ExchangeResult::Kind::Passed, 200, "OK"};
            },
            4);
        const Lines queue = engines(60);
        runToEnd(run, loop, host, queue, 20);
        EXPECT_GE(host.peakReading, 2) << throwOnRead;
        if (throwOnRead) {
            // A failed read ahead leaves each record to read for itself.
            EXPECT_TRUE(host.builtFromBlocks.empty());
            EXPECT_EQ(host.built, queue);
            EXPECT_EQ(host.passed.size(), 60u);
            continue;
        }
        Lines expected = queue;
        expected.erase(expected.begin() + 17);
        EXPECT_EQ(host.builtFromBlocks, expected);
        EXPECT_EQ(host.built, expected);
        // A record that cannot be built skips its engine and the run goes on.
        EXPECT_EQ(host.passed.size(), 59u);
        EXPECT_EQ(host.skipped, (Lines{"E117"}));
        EXPECT_EQ(host.doneCount, 1);
    }
}

TEST(SubmissionRun, TheNextBatchIsBuiltBeforeItIsNeededButNotFarAhead) {
    // For each record, how many engines had been taken when it was built.
    struct AheadHost : RecordingHost {
        int taken = 0;
        std::vector<int> takenWhenBuilt;
        RequestOutcome buildRecord(const std::string& engine) override {
            takenWhenBuilt.push_back(taken);
            return RecordingHost::buildRecord(engine);
        }
        void showProgress(int position, int maximum) override {
            taken = position + 1;
            RecordingHost::showProgress(position, maximum);
        }
    };
    constexpr int kBatch = 8;
    for (const int connections : {1, 5}) {
        AheadHost host;
        TaskLoop loop;
        SubmissionRun run(
            host, loop,
            [](const Lines&, int) {
                return ExchangeResult{ExchangeResult::Kind::Passed, 200, "OK"};
            },
            kBatch);
        runToEnd(run, loop, host, engines(64), connections);
        ASSERT_EQ(host.built, engines(64));
        for (size_t i = kBatch; i < host.takenWhenBuilt.size(); ++i) {
            // Built before its engine was taken (a batch while engines of the one before are left):
            // certain with one connection, whose worker waits for the batch it claimed to be built.
            // With more, the others may take engines meanwhile on a busy machine, which only costs
            // them a wait, so there only the bound holds: at most one and a half batches before.
            if (connections == 1) EXPECT_LT(host.takenWhenBuilt[i], static_cast<int>(i - i % kBatch)) << i;
            EXPECT_LE(static_cast<int>(i) - host.takenWhenBuilt[i], kBatch * 3 / 2) << i;
        }
    }
}

TEST(FailureText, ForPeopleWithoutTheStatusOfNoAnswer) {
    const std::pair<const char*, const char*> cases[] = {
        {"404::Not Found", "404 Not Found"},
        {"0::Could not connect: connection refused", "Could not connect: connection refused"},
        {"200::Answer says \"Repeat URL\"", "Answer says \"Repeat URL\""},
        {"302::Answer lacks \"Thank you\"", "Answer lacks \"Thank you\""},
        {"404::Connection aborted on request", "Connection aborted on request"},
        {"429::Too Many Requests (retry after 120 s)", "429 Too Many Requests (retry after 120 s)"},
        {"503::", "503"},
        // A reason holding "::" keeps it; texts not written by a run are shown as they are.
        {"500::Error::inner", "500 Error::inner"},
        {"Did Not Meet Rules", "Did Not Meet Rules"},
        {"::x", "::x"},
        {"4040::x", "4040::x"},
        {"ab::x", "ab::x"},
        {"", ""},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(failureForPeople(stored), shown) << stored;
}
