// A whole run of a saved project with answers that come back at once: what is left is building the
// records, handing them to the workers and recording the results, which must grow linearly.
#include "benchhome.h"

#include "core/datetext.h"
#include "data/enginedb.h"
#include "submit/exchange.h"
#include "submit/projectrun.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <arpa/inet.h>
#include <atomic>
#include <filesystem>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lodestar::bench {

namespace {

namespace fs = std::filesystem;

struct RunFixture {
    fs::path home, pristine;
    EngineDatabase db;
};

// A loopback port that refuses every connection at once: bound, never listened on, held for the
// whole benchmark so no other program can take it.
const std::string& refusingBase() {
    static const std::string base = [] {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return std::string("http://127.0.0.1:9");
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }();
    return base;
}

RunFixture& runFixture(int engines) {
    static std::map<int, RunFixture> fixtures;
    auto [it, fresh] = fixtures.try_emplace(engines);
    if (fresh) {
        const auto base = fs::temp_directory_path() / ("lodestar-runbench-" + std::to_string(::getpid()));
        it->second.home = base / std::to_string(engines) / "home";
        it->second.pristine = base / std::to_string(engines) / "pristine";
        writeBenchHome(it->second.home, engines, refusingBase(), true);
        fs::copy(it->second.home / "Projects", it->second.pristine, fs::copy_options::recursive);
        it->second.db.load(it->second.home);
    }
    return it->second;
}

// A run unticks what passed and saves; every measurement starts from the project as first saved.
void restoreProject(const RunFixture& f) {
    fs::remove_all(f.home / "Projects");
    fs::copy(f.pristine, f.home / "Projects", fs::copy_options::recursive);
}

// Whole runs of the fixture of state.range(0) engines, each from the project as first saved; the
// summary of the last one.
template <typename Sending> RunSummary timedRuns(benchmark::State& state, const Sending& sending) {
    RunFixture& f = runFixture(static_cast<int>(state.range(0)));
    const Options options = readOptions(f.home, today());
    RunSummary summary;
    for (auto _ : state) {
        state.PauseTiming();
        restoreProject(f);
        state.ResumeTiming();
        ProjectRun run(f.home, "Bench", f.db, options);
        summary = run.run(kMaxWorkers, 0, sending);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    return summary;
}

void BM_RunWithInstantAnswers(benchmark::State& state) {
    const RunSummary summary = timedRuns(state, Exchange([](const Lines&, int) {
                                             return ExchangeResult{ExchangeResult::Kind::Passed, 200, "OK"};
                                         }));
    if (summary.passed != static_cast<size_t>(state.range(0)))
        state.SkipWithError("not every engine passed: the generated profile no longer meets the rules");
}
BENCHMARK(BM_RunWithInstantAnswers)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The run's bookkeeping with every server refusing the connection at once: the project opened, every
// engine's record built, sent and its failure recorded, the project saved. Its peer below makes the
// same refused connections with bare libcurl, so the difference is what the run adds to the network.
// The run and its peer are measured alike: once per repetition (a run is long), their medians compared.
void refusingServerRuns(benchmark::internal::Benchmark* b) {
    b->Arg(5000)
        ->Arg(50000)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

void BM_RunAgainstRefusingServers(benchmark::State& state) {
    // Sent as the command line and the window send a run: on network loops.
    if (timedRuns(state, HttpSending{}).failed != static_cast<size_t>(state.range(0)))
        state.SkipWithError("not every engine failed");
}
BENCHMARK(BM_RunAgainstRefusingServers)->Apply(refusingServerRuns);

// The peer: as many threads as the run's workers sending the same GETs with one kept libcurl handle each,
// libcurl's cheapest way.
void BM_BareLibcurlAgainstRefusingServers(benchmark::State& state) {
    const int engines = static_cast<int>(state.range(0));
    std::vector<std::string> urls;
    for (int i = 0; i < engines; ++i)
        urls.push_back(refusingBase() + "/e" + std::to_string(i) + "?url=http%3A%2F%2Fwww.example.com%2F");
    std::atomic<int> refused = 0;
    for (auto _ : state) {
        std::atomic<int> next = 0;
        refused = 0;
        std::vector<std::thread> workers;
        for (int w = 0; w < kMaxWorkers; ++w)
            workers.emplace_back([&] {
                CURL* easy = curl_easy_init();
                for (int i; (i = next++) < engines;) {
                    curl_easy_reset(easy);
                    curl_easy_setopt(easy, CURLOPT_URL, urls[static_cast<size_t>(i)].c_str());
                    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
                    refused += curl_easy_perform(easy) == CURLE_COULDNT_CONNECT;
                }
                curl_easy_cleanup(easy);
            });
        for (auto& w : workers)
            w.join();
    }
    if (refused != engines) state.SkipWithError("not every connection was refused");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * engines);
}
BENCHMARK(BM_BareLibcurlAgainstRefusingServers)->Apply(refusingServerRuns);

// The main thread's share of a run: the request record of every ticked engine, one after another.
void BM_BuildRecords(benchmark::State& state) {
    RunFixture& f = runFixture(static_cast<int>(state.range(0)));
    restoreProject(f);
    ProjectRun run(f.home, "Bench", f.db, readOptions(f.home, today()));
    const Lines engines = run.state().checkedEngines;
    if (engines.size() != static_cast<size_t>(state.range(0)))
        state.SkipWithError("the project does not tick every engine");
    size_t built = 0;
    for (auto _ : state) {
        built = 0;
        for (const auto& engine : engines)
            built += run.buildRecord(engine).kind == RequestOutcome::Kind::Built;
    }
    if (built != engines.size()) state.SkipWithError("not every record was built");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_BuildRecords)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace

void removeRunFixtures() {
    std::error_code ec;
    fs::remove_all(fs::temp_directory_path() / ("lodestar-runbench-" + std::to_string(::getpid())), ec);
}

} // namespace lodestar::bench
