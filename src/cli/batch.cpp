// lodestar-cli batch: every project of a batch list, one whole run each.
#include "commands.h"

#include "core/datetext.h"
#include "core/error.h"
#include "core/home.h"
#include "submit/batchfile.h"
#include "submit/batchqueue.h"
#include "submit/exchange.h"
#include "submit/projectrun.h"

#include <cstdio>
#include <unistd.h>

namespace lodestar::cli {

namespace {

void reportNotRun(const std::string& name, const std::string& reason) {
    std::fprintf(stderr, "lodestar-cli: %s: %s\n", name.c_str(), reason.c_str());
}

// The front project's run, recorded and saved like a single `submit`; false when it could not run.
bool submitFront(const std::string& name, const EngineDatabase& db, const Options& options, bool terminal) {
    try {
        ProjectRun run(
            homeDir(), name, db, options,
            [&](const std::string& text) {
                if (terminal) std::fprintf(stderr, "\r\033[K%s: %s", name.c_str(), text.c_str());
            },
            [&](const std::string& text) {
                std::fprintf(stderr, "%s%s: %s\n", terminal ? "\r\033[K" : "", name.c_str(), text.c_str());
            });
        const auto summary = run.run(options.connection.connections, options.connection.timeout, httpExchange);
        if (terminal) std::fputs("\r\033[K", stderr);
        std::printf("%s: %s\n", name.c_str(), summaryLine(summary).c_str());
        std::fflush(stdout);
        return true;
    } catch (const Error& e) {
        if (terminal) std::fputs("\r\033[K", stderr);
        reportNotRun(name, e.what());
        return false;
    }
}

} // namespace

int runBatch(const Args& args) {
    if (args.size() != 1) return usage();
    try {
        // Ticks are not kept in batch list files, so every listed project takes part.
        std::vector<BatchEntry> entries;
        for (auto& name : readBatchFile(callerPath(args[0])))
            entries.push_back({std::move(name), true});
        EngineDatabase db;
        db.load(homeDir());
        const Options options = readOptions(homeDir(), today());
        const bool terminal = ::isatty(2);
        BatchQueue queue;
        bool allRan = true;
        for (const auto& skipped : queue.start(entries, homeDir())) {
            reportNotRun(skipped.name, skipped.reason);
            allRan = false;
        }
        for (bool more = !queue.empty(); more; more = queue.next())
            allRan = submitFront(queue.front(), db, options, terminal) && allRan;
        return allRan ? kOk : kFailed;
    } catch (const Error& e) {
        std::fprintf(stderr, "lodestar-cli: %s\n", e.what());
        return kFailed;
    }
}

} // namespace lodestar::cli
