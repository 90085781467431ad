#pragma once
#include "core/pairs.h"
#include "data/enginedb.h"
#include "data/options.h"
#include "data/projectfile.h"
#include "data/reporttable.h"
#include "runrecord.h"
#include "submissionrun.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

namespace lodestar {

// The engine list and site list of an engine database, in the order the window shows them.
ProjectContext projectContext(const EngineDatabase& db);

// The inputs of the request builder for one engine: its block, the profile, the run's selected
// categories, and the engine's category choice and last date (null when it has none). `profile`
// and `categories` must outlive the inputs.
RequestInputs requestInputs(const EngineDatabase& db, const std::string& engine, const Profile& profile,
                            const Lines& categories, const std::string* siteChoice, const std::string* lastDate,
                            const ConnectionSettings& proxy, const Date& today);
// The same for one engine of a saved project, its choice and date looked up in the project's lists.
RequestInputs requestInputs(const EngineDatabase& db, const ProjectState& state, const Lines& categories,
                            const std::string& engine, const ConnectionSettings& proxy, const Date& today);

// A whole run of a saved project without windows: its ticked engines are submitted, and the
// results are recorded and saved as at the end of a run in the window (date list, ticks, log,
// report table, project file, General.ini, PS.txt and FA.txt in home).
class ProjectRun : public RunHost {
public:
    struct Summary {
        size_t passed = 0, failed = 0, refused = 0, skipped = 0;
    };
    // Progress text such as "12/40 Processing Alpha" and notes on skipped engines.
    using Report = std::function<void(const std::string&)>;

    // Opens the project; throws Error when it cannot be read.
    ProjectRun(std::filesystem::path home, std::string name, const EngineDatabase& db, Options options,
               Report progress = {}, Report note = {});

    // Runs on the calling thread until every worker has ended, then records and saves.
    Summary run(int connections, int timeoutSeconds, Exchange exchange);

    const ProjectState& state() const { return state_; }
    const ReportTable& table() const { return table_; }
    RequestOutcome buildRecord(const std::string& engine) override;

private:
    void showProgress(int position, int maximum) override;
    void workerStatus(int, const std::string& text) override;
    void recordPass(const std::string& engine) override;
    void recordFailure(const std::string& engine, const std::string& failureText) override;
    void recordRefusal(const std::string& engine) override;
    void recordSkip(const std::string& engine, const std::string& reason) override;
    void runDone() override;

    std::filesystem::path home_;
    std::string name_;
    const EngineDatabase& db_;
    Options options_;
    Report progress_, note_;
    ProjectState state_;
    ReportTable table_;
    Lines categories_;
    std::unique_ptr<PairList> dates_;          // state_.dateList, indexed for the run
    std::unique_ptr<PairList> choices_;        // state_.siteChoices
    std::unordered_set<std::string> unticked_; // lower-cased names, applied when the run is done
    RunLists lists_;
    Summary summary_;
    Date today_;
    int position_ = 0, maximum_ = 0;
    bool done_ = false;
};

} // namespace lodestar
