#pragma once
#include <filesystem>
#include <memory>

namespace lodestar {

class AboutWindow;
class Addtobatchlist;
class Batchlist;
class DatabaseUpdateWindow;
class OpenProjectWindow;
class Reportprogress;
class SaveProjectWindow;
class SubmittingWindow;
class SupportWindow;
class TForm1;
class TForm2;
class TForm8;
class Updatesprogress;
class WindowBatch;
class WindowRun;

// Every window of the program, created once in a fixed order with the main window first, so each
// later window can rely on the engine database being loaded. They live until the program ends.
class AppWindows {
public:
    explicit AppWindows(const std::filesystem::path& home);
    ~AppWindows();

    TForm1& mainWindow() { return *main_; }
    TForm2& options() { return *options_; }
    DatabaseUpdateWindow& databaseUpdate() { return *dbUpdate_; }
    TForm8& runCheck() { return *runCheck_; }
    SubmittingWindow& submitting() { return *submitting_; }
    Reportprogress& reportProgress() { return *reportProgress_; }
    Batchlist& batchList() { return *batchList_; }
    Updatesprogress& updatesProgress() { return *updatesProgress_; }
    Addtobatchlist& includeProject() { return *includeProject_; }
    WindowBatch& batch() { return *batch_; }
    WindowRun& run() { return *run_; }
    SaveProjectWindow& saveProject() { return *saveProject_; }
    OpenProjectWindow& openProject() { return *openProject_; }
    SupportWindow& support() { return *support_; }
    AboutWindow& about() { return *about_; }

private:
    void connectBatchList();

    // In creation order, so the main window, which the others may refer to, goes last.
    std::unique_ptr<TForm1> main_;
    std::unique_ptr<TForm2> options_;
    std::unique_ptr<DatabaseUpdateWindow> dbUpdate_;
    std::unique_ptr<TForm8> runCheck_;
    std::unique_ptr<SubmittingWindow> submitting_;
    std::unique_ptr<Reportprogress> reportProgress_;
    std::unique_ptr<SaveProjectWindow> saveProject_;
    std::unique_ptr<OpenProjectWindow> openProject_;
    std::unique_ptr<Batchlist> batchList_;
    std::unique_ptr<Updatesprogress> updatesProgress_;
    std::unique_ptr<SupportWindow> support_;
    std::unique_ptr<Addtobatchlist> includeProject_;
    std::unique_ptr<AboutWindow> about_;
    // Destroyed first: a run still going is stopped while every window it uses still exists.
    std::unique_ptr<WindowRun> run_;
    std::unique_ptr<WindowBatch> batch_;
};

} // namespace lodestar
