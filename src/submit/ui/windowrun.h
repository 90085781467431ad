#pragma once
#include "data/enginedb.h"
#include "qtmainthread.h"
#include "submit/runrecord.h"
#include "submit/submissionrun.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>

namespace lodestar {

class SubmittingWindow;
class WindowRunHost;
struct Options;

// A submission run of the project open in the main window: the workers take engines, the main
// window's fields and lists give each request and take each result, and Done records and saves.
class WindowRun : public QObject, public RunHost, private RunTarget {
    Q_OBJECT
public:
    using OptionsSource = std::function<Options()>;

    WindowRun(WindowRunHost& main, SubmittingWindow& progress, OptionsSource options, std::filesystem::path home);
    // Waits for a run still going (after asking it to stop), so no worker outlives the windows.
    ~WindowRun() override;

    void start();
    void cancel();
    bool running() const { return run_.running(); }
    // The results of the run that ended last.
    RunSummary lastSummary() const { return results_ ? results_->summary() : RunSummary{}; }

signals:
    // Done has recorded and saved the run; a batch goes on from here.
    void finished();

private:
    void buildingRecords() override;
    RequestOutcome buildRecord(const std::string& engine) override;
    std::vector<Lines> readAhead(std::span<const std::string> engines) const override;
    RequestOutcome buildRecordWith(const std::string& engine, Lines block) override;
    void showProgress(int position, int maximum) override;
    void workerStatus(int worker, const std::string& text) override;
    void recordPass(const std::string& engine) override;
    void recordFailure(const std::string& engine, const std::string& failureText) override;
    void recordRefusal(const std::string& engine, const std::string& rule) override;
    void recordSkip(const std::string& engine, const std::string& reason) override;
    void runDone() override;
    void stampDate(const std::string& engine, const std::string& dateText) override;
    void stampPassTime(const std::string& engine, const std::string& timeText) override;
    void untick(const std::string& engine) override;

    WindowRunHost& main_;
    SubmittingWindow& progress_;
    OptionsSource options_;
    std::filesystem::path home_;
    QtMainThread mainThread_;
    SubmissionRun run_;
    Lines categories_;
    // The window's database as the run started, read by the loops: a whole run reads one database,
    // even when an update installs another while it goes on.
    EngineDatabase database_;
    Profile profile_; // the fields as they were when the records being built were asked for
    SitePages pages_;
    ConnectionSettings connection_;
    Date today_;
    std::unique_ptr<RunResults> results_;
    bool done_ = true;
};

} // namespace lodestar
