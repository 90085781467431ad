// Loading and looking up the engine database, each measured beside its peer: the whole load against
// the bare cipher over the same bytes, and the indexed block lookup against a linear search.
#include "generated_db.h"

#include "core/files.h"
#include "core/markers.h"
#include "data/blowfish.h"
#include "data/enginedb.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace lodestar::bench {

namespace {

// main's summary line prints this count as fixed text, so the two must be changed together.
constexpr int kEngines = 5000;

// Holds one per-process home, whose name includes the pid so parallel runs do not share it. It
// keeps the enciphered bytes for the bare decipher and the byte counts, and a database loaded once
// for the lookup benchmarks.
struct Fixture {
    std::filesystem::path home;
    std::string cipherText;
    EngineDatabase db;

    Fixture() {
        home = std::filesystem::temp_directory_path() / ("lodestar-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        cipherText = encipherDatabase(joinLines(generatedDatabase(kEngines)));
        writeFileAtomic(home / "DB.ini", cipherText);
        db.load(home);
    }
    // Uses the error_code overload, so a failed removal at program exit does not throw from the
    // destructor.
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
};

// Built on the first call, by whichever benchmark or blocksAgree comes first, and destroyed at
// exit.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Scans from the top for the block's start and end markers, keeping the start line and dropping
// the end line. A missing marker, or an end not after the start, gives an empty block. Each call
// may scan the whole database.
Lines linearBlock(const Lines& lines, const std::string& name) {
    const int s = findMarker(lines, blockStartLine(name));
    const int e = findMarker(lines, blockEndLine(name));
    return (s < 0 || e <= s) ? Lines{} : Lines(lines.begin() + s, lines.begin() + e);
}

// The output buffer and key are set up outside the loop, so only the block deciphering is timed.
void BM_BareBlowfishEcbDecipher(benchmark::State& state) {
    const std::string& cipher = fixture().cipherText;
    BF_KEY key;
    BF_set_key(&key, static_cast<int>(kDatabaseKey.size()),
               reinterpret_cast<const unsigned char*>(kDatabaseKey.data()));
    std::string plain(cipher.size(), '\0');
    for (auto _ : state) {
        const auto* in = reinterpret_cast<const unsigned char*>(cipher.data());
        auto* out = reinterpret_cast<unsigned char*>(plain.data());
        // Steps in 8-byte Blowfish blocks; for example, 5,000,000 bytes make 625,000 calls.
        for (size_t i = 0; i < cipher.size(); i += 8)
            BF_ecb_encrypt(in + i, out + i, &key, BF_DECRYPT);
        benchmark::DoNotOptimize(plain.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * cipher.size()));
}
// Five repetitions with aggregates only; main compares the medians.
BENCHMARK(BM_BareBlowfishEcbDecipher)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The database object is reused across iterations, each loading the same file again.
void BM_EngineDatabaseLoad(benchmark::State& state) {
    EngineDatabase db;
    for (auto _ : state) {
        db.load(fixture().home);
        benchmark::DoNotOptimize(db.lineCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().cipherText.size()));
}
BENCHMARK(BM_EngineDatabaseLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BlockLookupIndexed(benchmark::State& state) {
    const EngineDatabase& db = fixture().db;
    const Lines names = db.engineNames();
    for (auto _ : state)
        for (const auto& name : names)
            benchmark::DoNotOptimize(db.engineBlock(name));
    // One item per engine looked up, for each iteration.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
BENCHMARK(BM_BlockLookupIndexed)->Unit(benchmark::kMillisecond);

void BM_BlockLookupLinear(benchmark::State& state) {
    const EngineDatabase& db = fixture().db;
    const Lines names = db.engineNames();
    const Lines lines = db.lines();
    for (auto _ : state)
        for (const auto& name : names)
            benchmark::DoNotOptimize(linearBlock(lines, name));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
}
// Capped at two iterations, since each iteration scans the database once per engine.
BENCHMARK(BM_BlockLookupLinear)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

// Both lookups must give the same blocks, or the speed comparison means nothing.
bool blocksAgree() {
    const EngineDatabase& db = fixture().db;
    const Lines lines = db.lines();
    for (const auto& name : db.engineNames())
        if (db.engineBlock(name) != linearBlock(lines, name) || db.engineBlock(name).empty()) return false;
    return true;
}

// The enciphered size, which main prints in megabytes.
size_t databaseBytes() {
    return fixture().cipherText.size();
}

} // namespace lodestar::bench
