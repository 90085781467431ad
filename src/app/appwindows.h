#pragma once
#include <filesystem>
#include <memory>

#include "data/profile.h"

namespace lodestar {

class AboutWindow;
class BuilderLink;
class IncludeProjectWindow;
class BatchListWindow;
class DatabaseUpdateWindow;
class OpenProjectWindow;
class ReportProgressWindow;
class SaveProjectWindow;
class SubmittingWindow;
class SupportWindow;
class MainWindow;
class OptionsWindow;
class RunCheckWindow;
class SiteCheckWindow;
class DownloadProgressWindow;
class EngineBuilderWindow;
class LimitsWindow;
class MetaTagsWindow;
class WindowBatch;
class WindowRun;

// Every window of the program, created once in a fixed order with the main window first, so each
// later window can rely on the engine database being loaded. They live until the program ends.
class AppWindows {
public:
    explicit AppWindows(const std::filesystem::path& home);
    ~AppWindows();

    MainWindow& mainWindow() { return *main_; }
    OptionsWindow& options() { return *options_; }
    DatabaseUpdateWindow& databaseUpdate() { return *dbUpdate_; }
    RunCheckWindow& runCheck() { return *runCheck_; }
    SiteCheckWindow& siteCheck() { return *siteCheck_; }
    SubmittingWindow& submitting() { return *submitting_; }
    ReportProgressWindow& reportProgress() { return *reportProgress_; }
    BatchListWindow& batchList() { return *batchList_; }
    DownloadProgressWindow& updatesProgress() { return *updatesProgress_; }
    IncludeProjectWindow& includeProject() { return *includeProject_; }
    WindowBatch& batch() { return *batch_; }
    WindowRun& run() { return *run_; }
    SaveProjectWindow& saveProject() { return *saveProject_; }
    OpenProjectWindow& openProject() { return *openProject_; }
    SupportWindow& support() { return *support_; }
    AboutWindow& about() { return *about_; }
    MetaTagsWindow& metaTags() { return *metaTags_; }
    EngineBuilderWindow& engineBuilder() { return *builder_; }
    LimitsWindow& limits() { return *limits_; }

private:
    void connectBatchList();
    // The IndexNow key file's row of the run check, filled when the fetch is done.
    void checkIndexNowKey(const Profile& profile);
    void connectEngineBuilder();

    // In creation order, so the main window, which the others may refer to, goes last.
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<OptionsWindow> options_;
    std::unique_ptr<MetaTagsWindow> metaTags_;
    std::unique_ptr<DatabaseUpdateWindow> dbUpdate_;
    std::unique_ptr<BuilderLink> builderLink_;
    std::unique_ptr<EngineBuilderWindow> builder_;
    std::unique_ptr<SiteCheckWindow> siteCheck_;
    std::unique_ptr<RunCheckWindow> runCheck_;
    std::unique_ptr<SubmittingWindow> submitting_;
    std::unique_ptr<ReportProgressWindow> reportProgress_;
    std::unique_ptr<SaveProjectWindow> saveProject_;
    std::unique_ptr<OpenProjectWindow> openProject_;
    std::unique_ptr<LimitsWindow> limits_;
    std::unique_ptr<BatchListWindow> batchList_;
    std::unique_ptr<DownloadProgressWindow> updatesProgress_;
    std::unique_ptr<SupportWindow> support_;
    std::unique_ptr<IncludeProjectWindow> includeProject_;
    std::unique_ptr<AboutWindow> about_;
    // Destroyed first: a run still going is stopped while every window it uses still exists.
    std::unique_ptr<WindowRun> run_;
    std::unique_ptr<WindowBatch> batch_;
    int keyChecks_ = 0;
};

} // namespace lodestar
