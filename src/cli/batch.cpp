// lodestar-cli batch: every project of a batch list, one whole run each.
#include "commands.h"
#include "jsonresults.h"

#include "core/datetext.h"
#include "core/error.h"
#include "core/home.h"
#include "submit/batchfile.h"
#include "submit/batchqueue.h"
#include "submit/exchange.h"
#include "submit/projectrun.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace lodestar::cli {

namespace {

struct {
    std::string file;
    bool json = false, noKeyCheck = false;
    int retries = 0;
} args;

class Batch {
public:
    Batch()
        : options_(readOptions(homeDir(), today())) {
        db_.load(homeDir());
    }

    void notRun(const std::string& name, const std::string& reason) {
        std::fprintf(stderr, "lodestar-cli: %s: %s\n", name.c_str(), reason.c_str());
        runs_.push_back(notRunJson(name, reason));
    }

    // The front project's run, recorded and saved like a single `submit`; its exit status as submit's.
    int submit(const std::string& name) {
        try {
            const CommandRun run = runProjectFromCommandLine(
                name, name + ": ", db_, options_,
                {options_.connection.connections, options_.connection.timeout, args.retries, args.json,
                 args.noKeyCheck});
            if (args.json) runs_.push_back(runJson(name, run.reports));
            if (!args.json) {
                std::printf("%s: %s\n", name.c_str(), summaryLine(run.summary).c_str());
                std::fflush(stdout);
            }
            return runStatus(run.summary);
        } catch (const ProjectUnusable& e) {
            notRun(name, e.what());
            return kProjectUnusable;
        } catch (const Error& e) {
            notRun(name, e.what());
            return kFailed;
        }
    }

    // {"projects": [...]}: each project's run or why it did not run, in the list's order.
    nlohmann::json document() const { return {{"projects", runs_}}; }

private:
    EngineDatabase db_;
    Options options_;
    nlohmann::json runs_ = nlohmann::json::array();
};

int batch() {
    // Ticks are not kept in batch list files, so every listed project takes part.
    std::vector<BatchEntry> entries;
    for (auto& name : readBatchFile(callerPath(args.file)))
        entries.push_back({std::move(name), true});
    enterCommandHome();
    Batch batch;
    BatchQueue queue;
    // The worst of the projects' statuses: a project that could not be opened or saved over a failed
    // engine over none.
    int status = kOk;
    for (const auto& skipped : queue.start(entries, homeDir())) {
        batch.notRun(skipped.name, skipped.reason);
        status = kProjectUnusable;
    }
    for (bool more = !queue.empty(); more; more = queue.next())
        status = std::max(status, batch.submit(queue.front()));
    if (args.json && !printJson(batch.document())) return std::max(status, kFailed);
    return status;
}

} // namespace

void addBatchCommand(CLI::App& app, Action& action) {
    auto* command =
        app.add_subcommand("batch", "Submit each project of a batch list in turn, record and save each run; exit "
                                    "1 if an engine failed, 3 if a project could not be opened or saved");
    command->add_option("FILE", args.file, "A batch list (.dat): one project name a line")->required();
    addRetryOption(*command, args.retries);
    addKeyCheckOption(*command, args.noKeyCheck);
    command->add_flag("--json", args.json, "Print every project's engines as one JSON document on stdout");
    onChosen(*command, action, batch);
}

} // namespace lodestar::cli
