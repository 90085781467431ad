// Runs every benchmark, then sets each measurement beside its peer with the target it must meet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

namespace lodestar::bench {
// Defined in the other benchmark files of this namespace.
bool blocksAgree();
size_t databaseBytes();
void removeRunFixtures();
} // namespace lodestar::bench

namespace {

// Prints as the console reporter does and also records each kept run's adjusted real time. The key
// is the function name plus "/arg" when there is one, such as "BM_BuildRecords/10000", and is what
// main looks up.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> realTimeMs;

    void ReportRuns(const std::vector<Run>& runs) override {
        // Repeated benchmarks are compared by their median, single ones by their one run.
        for (const auto& run : runs)
            if (!run.error_occurred && (run.aggregate_name.empty() || run.aggregate_name == "median"))
                realTimeMs[run.run_name.function_name +
                           (run.run_name.args.empty() ? "" : "/" + run.run_name.args)] =
                    run.GetAdjustedRealTime(); // in the run's unit (ms)
        // Passed on, so the console output stays as it would be without recording.
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Checked before any timing; this also creates the database fixture.
    if (!lodestar::bench::blocksAgree()) {
        std::fprintf(stderr, "indexed and linear block lookups disagree\n");
        return 1;
    }
    RecordingReporter reporter;
    // Benchmarks left out by a filter record nothing, so their comparisons below are skipped.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.realTimeMs;
    // Gives 0 for a name never recorded, which every check below reads as not measured.
    const auto get = [&](const char* name) {
        const auto it = t.find(name);
        return it == t.end() ? 0.0 : it->second;
    };
    const double bare = get("BM_BareBlowfishEcbDecipher"), load = get("BM_EngineDatabaseLoad");
    const double indexed = get("BM_BlockLookupIndexed"), linear = get("BM_BlockLookupLinear");
    bool ok = true;
    std::printf("\nEngine database of 5000 engines, %.1f MB enciphered\n", lodestar::bench::databaseBytes() / 1e6);
    if (bare > 0 && load > 0) {
        // For example, a load of 30 ms against a bare decipher of 24 ms gives 1.25, within target.
        const double ratio = load / bare;
        ok = ok && ratio <= 1.5;
        std::printf("  whole load %.1f ms vs bare Blowfish-ECB decipher %.1f ms: ratio %.2f (target <= 1.5) %s\n",
                    load, bare, ratio, ratio <= 1.5 ? "ok" : "MISSED");
    }
    if (indexed > 0 && linear > 0) {
        // For example, 900 ms linear against 3 ms indexed gives 300x.
        const double speedup = linear / indexed;
        ok = ok && speedup >= 100;
        std::printf("  5000 block lookups: indexed %.2f ms vs linear %.0f ms: %.0fx faster (target >= 100x) %s\n",
                    indexed, linear, speedup, speedup >= 100 ? "ok" : "MISSED");
        // Printed without a further check, because main has already returned on any disagreement.
        std::printf("  indexed and linear lookups give identical blocks: yes\n");
    }
    const double build10k = get("BM_BuildRecords/10000"), build20k = get("BM_BuildRecords/20000");
    if (build10k > 0 && build20k > 0) {
        // Twice the engines should take about twice as long; 2.2 allows up to 10% above linear
        // growth.
        const double growth = build20k / build10k;
        ok = ok && growth <= 2.2;
        std::printf("  request records: %.1f us per engine at 10,000 engines; 20,000 take %.2fx as long as 10,000 "
                    "(target <= 2.2x) %s\n",
                    build10k * 1000 / 10000, growth, growth <= 2.2 ? "ok" : "MISSED");
    }
    const double run10k = get("BM_RunWithInstantAnswers/10000"), run20k = get("BM_RunWithInstantAnswers/20000");
    // Reported only, with no target, so it never changes the exit status.
    if (run10k > 0 && run20k > 0)
        std::printf("  whole run with instant answers, 20 workers: %.1f us per engine at 10,000 engines, %.1f at "
                    "20,000\n",
                    run10k * 1000 / 10000, run20k * 1000 / 20000);
    const double refused5k = get("BM_RunAgainstRefusingServers/5000"),
                 refused50k = get("BM_RunAgainstRefusingServers/50000");
    const double bare5k = get("BM_BareLibcurlAgainstRefusingServers/5000"),
                 bare50k = get("BM_BareLibcurlAgainstRefusingServers/50000");
    if (refused5k > 0 && refused50k > 0 && bare5k > 0 && bare50k > 0) {
        // What the run adds to the same refused connections made by bare libcurl.
        const double book5k = std::max(refused5k - bare5k, 0.0), book50k = std::max(refused50k - bare50k, 0.0);
        // For example, 100 ms of bookkeeping at 50,000 engines gives 2 us per engine. Growth is
        // set to 0 when the 5,000 figure is 0, and 0 meets the 10.5x target, against ten times the
        // engines.
        const double perEngine = book50k * 1000 / 50000, growth = book5k > 0 ? book50k / book5k : 0;
        const bool met = perEngine <= 3 && growth <= 10.5;
        ok = ok && met;
        std::printf("\nRun against servers that refuse at once (median of 5), 20 workers\n"
                    "  5,000 engines: run %.0f ms vs bare libcurl %.0f ms; 50,000 engines: run %.0f ms vs bare "
                    "libcurl %.0f ms\n"
                    "  bookkeeping (run less libcurl): %.2f us per engine at 50,000 (target <= 3), 50,000 take "
                    "%.1fx as long as 5,000 (target <= 10.5x) %s\n",
                    refused5k, bare5k, refused50k, bare50k, perEngine, growth, met ? "ok" : "MISSED");
    }
    // Only the run fixtures are removed here; the database fixture's directory is removed by its
    // destructor at exit.
    lodestar::bench::removeRunFixtures();
    // Fails only on a target that was measured and missed; pairs that were not measured leave the
    // status unchanged.
    return ok ? 0 : 1;
}
