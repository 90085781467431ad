// A whole run of a saved project with answers that come back at once: what is left is building the
// records, handing them to the workers and recording the results, which must grow linearly.
#include "benchhome.h"

#include "core/datetext.h"
#include "data/enginedb.h"
#include "submit/projectrun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <unistd.h>

namespace lodestar::bench {

namespace {

namespace fs = std::filesystem;

struct RunFixture {
    fs::path home, pristine;
    EngineDatabase db;
};

RunFixture& runFixture(int engines) {
    static std::map<int, RunFixture> fixtures;
    auto [it, fresh] = fixtures.try_emplace(engines);
    if (fresh) {
        const auto base = fs::temp_directory_path() / ("lodestar-runbench-" + std::to_string(::getpid()));
        it->second.home = base / std::to_string(engines) / "home";
        it->second.pristine = base / std::to_string(engines) / "pristine";
        writeBenchHome(it->second.home, engines, "http://127.0.0.1:9");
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

void BM_RunWithInstantAnswers(benchmark::State& state) {
    RunFixture& f = runFixture(static_cast<int>(state.range(0)));
    const Options options = readOptions(f.home, today());
    size_t passed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restoreProject(f);
        state.ResumeTiming();
        ProjectRun run(f.home, "Bench", f.db, options);
        passed = run.run(20, 0,
                         [](const Lines&, int) {
                             return ExchangeResult{ExchangeResult::Kind::Passed, 200, "OK"};
                         })
                     .passed;
    }
    if (passed != static_cast<size_t>(state.range(0)))
        state.SkipWithError("not every engine passed: the generated profile no longer meets the rules");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_RunWithInstantAnswers)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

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
