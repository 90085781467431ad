#pragma once
// A whole run of a saved project without windows, for the command line and batches.
#include "core/error.h"
#include "core/foldedindex.h"
#include "core/pairs.h"
#include "data/enginedb.h"
#include "data/options.h"
#include "data/projectfile.h"
#include "data/projectlock.h"
#include "data/reporttable.h"
#include "data/sitepages.h"
#include "indexnow.h"
#include "runrecord.h"
#include "submissionrun.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lodestar {

// What ProjectRun throws when the project itself could not be opened for the run (unreadable, or run
// by another program) or saved after it, as apart from its other failures: a script is told that the
// project needs a look rather than that engines failed.
class ProjectUnusable : public Error {
public:
    using Error::Error;
};

// The project's ticked engines are submitted, and the results are recorded and saved as at the end
// of a run in the window (date list, ticks, log, report table, project file, General.ini, PS.txt and
// FA.txt in home).
class ProjectRun : public RunHost, private RunTarget {
public:
    using Summary = RunSummary;
    // Progress text such as "12/40 Processing Alpha" and notes on skipped engines.
    using Report = std::function<void(const std::string&)>;

    // Opens the project; throws ProjectUnusable when it cannot be read or another program is running it.
    ProjectRun(std::filesystem::path home, std::string name, const EngineDatabase& db, Options options,
               Report progress = {}, Report note = {});
    ~ProjectRun();

    // Runs on the calling thread until every worker has ended, then records and saves. Throws
    // ProjectUnusable when the project could not be saved, Error when PS.txt or FA.txt could not be
    // written (the project is saved all the same).
    Summary run(int connections, int timeoutSeconds, Exchange exchange);
    Summary run(int connections, int timeoutSeconds, HttpSending sending);

    // Before the first IndexNow engine is sent, the site's key file is checked once, as `lodestar-cli
    // check` does; when it is not served, the IndexNow engines are refused with why (nothing is sent to
    // them) and stay ticked, since the fault is the site's until it serves the file.
    void checkKeyFile() { keyCheck_ = true; }
    const ProjectState& state() const { return state_; }
    const ReportTable& table() const { return table_; }
    // Every engine of the run, in the order they ended; kept only when asked for before the run, since
    // a run of many engines would otherwise hold a report per engine that nobody reads.
    void keepReports() { keepReports_ = true; }
    const std::vector<EngineReport>& reports() const { return reports_; }
    RequestOutcome buildRecord(const std::string& engine) override;
    std::vector<Lines> readAhead(std::span<const std::string> engines) const override;
    RequestOutcome buildRecordWith(const std::string& engine, Lines block) override;

private:
    template <typename Sending> Summary runWith(int connections, int timeoutSeconds, Sending sending);
    void showProgress(int position, int maximum) override;
    void workerStatus(int, const std::string& text) override;
    bool showsProgress() const override { return static_cast<bool>(progress_); }
    void recordPass(const std::string& engine) override;
    void recordFailure(const std::string& engine, const std::string& failureText) override;
    void recordRefusal(const std::string& engine, const std::string& rule) override;
    void recordSkip(const std::string& engine, const std::string& reason) override;
    void engineEnded(const EngineReport& report) override {
        if (keepReports_) reports_.push_back(report);
    }
    void runDone() override;
    void stampDate(const std::string& engine, const std::string& dateText) override;
    void stampPassTime(const std::string& engine, const std::string& timeText) override;
    // Pages.txt without the removed pages every IndexNow engine the project sent pages to has had.
    void dropToldPages();
    void untick(const std::string& engine) override;
    auto tickedAt() const {
        return [this](uint32_t i) -> std::string_view { return state_.checkedEngines[i]; };
    }

    std::filesystem::path home_;
    std::string name_;
    ProjectLock runLock_; // held until the run object goes
    const EngineDatabase& db_;
    Options options_;
    Report progress_, note_;
    ProjectState state_;
    ReportTable table_;
    Lines categories_;
    PackedPages pages_;                   // Pages.txt, for the IndexNow engines
    std::unique_ptr<PairList> dates_;     // state_.dateList, indexed for the run
    std::unique_ptr<PairList> passTimes_; // state_.passTimes
    std::unique_ptr<PairList> choices_;   // state_.siteChoices
    // The ticked engines by name, as positions in state_.checkedEngines, and those to untick when the
    // run is done: no copy of any name, for runs of many thousand engines.
    FoldedIndex ticked_;
    std::vector<bool> unticked_;
    Date today_;
    RunResults results_;
    std::vector<EngineReport> reports_;
    std::string endFailure_;
    int position_ = 0, maximum_ = 0;
    bool done_ = false;
    bool keepReports_ = false;
    bool keyCheck_ = false;
    std::optional<KeyCheck> keyChecked_; // once the first IndexNow engine was built
    int timeout_ = 0;                    // the run's time-out of a request, in seconds
};

} // namespace lodestar
