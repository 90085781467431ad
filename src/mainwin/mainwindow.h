#pragma once
#include "core/makerini.h"
#include "core/pairindex.h"
#include "data/projectfile.h"
#include "data/reporttable.h"
#include "mainstate.h"
#include "submit/ui/windowrunhost.h"

#include <QMainWindow>

#include <array>
#include <filesystem>
#include <optional>

class QAction;
class QLabel;
class QListWidget;
class QStackedWidget;
class QToolBar;

namespace lodestar {

class ProfilePage;
class ProjectSettings;
class SitemapImportRun;
class ReportPage;
class SitesPage;
class StartPage;

// The main window: the navigation bar and the four pages (start, profile, sites, report). It owns the
// engine database and the project's lists (its MainState) for the life of the process; the other
// windows reach them through the small interfaces it implements (WindowRunHost, ProjectSettings is
// set from outside) and through its signals, never through its widgets.
class MainWindow : public QMainWindow, public WindowRunHost {
    Q_OBJECT
public:
    MainWindow(const std::filesystem::path& home, const MakerInfo& maker, QWidget* parent = nullptr);

    // The model behind the pages: the engine database and the project's lists.
    MainState& state() { return state_; }
    const MainState& state() const { return state_; }
    // True once the project has been saved or opened (it has a folder).
    bool projectSaved() const { return !state_.projectDir.empty(); }
    // The text of the Auto Pick category box.
    std::string categoryBoxText() const;

    // Hints and short help texts all go to the third status panel.
    void showHint(const QString& text);

    // The project as the windows show it, and back: the one conversion between the widgets (and the
    // Options window's settings) and a ProjectState. Applying changes texts, which marks the project
    // as changed; the lists and ticks it selects do not.
    ProjectState currentProjectState() const override;
    // The profile part alone, for what reads only the profile (each request of a run).
    lodestar::Profile currentProfile() const override;
    void applyProjectState(const ProjectState& project);
    // The engine list's names in displayed order, and its ticks by name (ignoring letter case).
    Lines engineListNames() const;
    void setEngineTicked(const std::string& name, bool ticked) override;
    // The report table is the model, the report page's grid its view: show it after changing it.
    ReportTable& reportTable() override { return reportTable_; }
    void showReportTable() override;

    // A database was installed (an update, or engines added from the Engine Builder): it becomes the one
    // in use and the lists made from it are filled again. The open project keeps its ticks on the engines
    // still listed and its category choices; a new site has none. The report table stays until the next
    // new or opened project.
    void reloadEngineDatabase(const EngineDatabase& db);

    // Where the report and connection settings of a project come from and go to.
    void setProjectSettings(ProjectSettings* settings) { settings_ = settings; }

    // The project commands that windows besides this one start.
    void resetProject();
    // Save Project As window's "Save": true when saved, so the window may close.
    bool saveProjectAs(const std::string& name);
    // Open Project window's "Open": true when opened whole, so the window may close.
    bool openProjectNamed(const std::string& name);
    // "Save current project?" when a saved project has changed; Yes saves. False when the user
    // cancels: whatever asked keeps the project and its edits as they are.
    bool askToSaveProject();

public slots:
    void NewMClick();
    void OpenMClick();
    void SaveMClick();
    void SaveAsMClick();
    void UpdateMClick();
    void ExitMClick();
    void StartMClick();
    void AddBatchMClick();
    void ViewBatchMClick();
    void GenerateReportMClick();
    void TagGeneratorMClick();
    void OptionsMClick();
    void CheckAllMClick();
    void UnCheckAllMClick();
    void ClearAllDatesMClick();
    void ClearSelectedDateMClick();
    void ManualSitesMClick();
    void EngineBuilderMClick();
    void HelpMClick();
    void SupportFormMClick();
    void VisitMClick();
    void AboutMClick();
    void OpenButtonClick();
    void ResetReportMClick();
    void GenerateTxtReportMClick();
    // "Retry Later": ticks the engines whose server asked to wait and runs them once the longest wait
    // has passed.
    void RetryLaterMClick();
    void RemoveProjectMClick();
    void DeleteProjectMClick();

signals:
    // The windows that hang off the main window are created beside it and shown on these requests.
    void updateWindowRequested();
    void supportWindowRequested();
    void aboutWindowRequested();
    void optionsWindowRequested();
    void saveAsWindowRequested();
    void openWindowRequested();
    // The remembered Save As and Open names, the text of those windows' name fields.
    void saveAsNameChanged(const QString& name);
    void openNameChanged(const QString& name);
    // Start and Add to Batch File, for a saved project: the run check window with its action.
    void runCheckRequested(bool addToBatch);
    // "Retry Later" when its wait has passed: a run of the ticked engines, without the run check.
    void retryRunRequested();
    // The database version in use, for the update window's display.
    void databaseVersionChanged(const QString& version);
    // "View Batch File": the Batch List window.
    void batchListRequested();
    // "Tag Generator": the meta tag window, with copies of the profile; "Engine Builder": the builder.
    void tagGeneratorRequested();
    void engineBuilderRequested();
    // The HTML report's "Progress" window: rows placed so far of all rows taken, then the end.
    void htmlReportProgress(int position, int maximum);
    void htmlReportEnded();
    // The main window has closed: the program ends.
    void closed();

protected:
    // The window's run and batch.
    const EngineDatabase& engineDatabase() const override { return state_.engineDb; }
    const std::string* siteChoice(const std::string& engine) override { return choices_.find(engine); }
    const std::string* lastSubmitDate(const std::string& engine) override { return dates_.find(engine); }
    void stampDate(const std::string& engine, const std::string& dateText) override {
        dates_.set(engine, dateText);
    }
    const std::string* lastPassTime(const std::string& engine) override { return passTimes_.find(engine); }
    void stampPassTime(const std::string& engine, const std::string& timeText) override {
        passTimes_.set(engine, timeText);
    }
    void setRunStartEnabled(bool enabled) override;
    Lines submissionLog() const override;
    void setSubmissionLog(const Lines& log) override;
    void saveCurrentProject() override { SaveMClick(); }
    void showRunStatus(const std::string& text) override;
    void showRunEnded(const std::string& summary) override;
    // "Import Sitemap...": asks for an address or a file and merges its pages into the Pages box, read on a
    // worker while the window goes on.
    void importSitemapAsked();
    SitePages sitePages() const override;
    // The Pages box as typed, before the pages of other hosts are left out.
    SitePages typedPages() const;
    bool openBatchProject(const std::string& name) override;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend struct MainMenus;

    QListWidget* NavigationList;
    QLabel* HeaderLabel;
    QStackedWidget* Pages;
    StartPage* Start;
    ProfilePage* Profile;
    SitesPage* Sites;
    ReportPage* Report;
    std::array<QLabel*, 3> StatusPanels;

    QToolBar* ToolBar1 = nullptr;
    QAction* NewM = nullptr;
    QAction* OpenM = nullptr;
    QAction* SaveM = nullptr;
    QAction* SaveAsM = nullptr;
    QAction* UpdateM = nullptr;
    QAction* ExitM = nullptr;
    QAction* StartM = nullptr;
    QAction* AddBatchM = nullptr;
    QAction* ViewBatchM = nullptr;
    QAction* GenerateReportM = nullptr;
    QAction* TagGeneratorM = nullptr;
    QAction* OptionsM = nullptr;
    QAction* CheckAllM = nullptr;
    QAction* UnCheckAllM = nullptr;
    QAction* ClearAllDatesM = nullptr;
    QAction* ClearSelectedDateM = nullptr;
    QAction* ManualSitesM = nullptr;
    QAction* EngineBuilderM = nullptr;
    QAction* HelpM = nullptr;
    QAction* SupportFormM = nullptr;
    QAction* VisitM = nullptr;
    QAction* AboutM = nullptr;

    // The start page project list's right-click menu.
    QAction* RemoveProjectM = nullptr;
    QAction* DeleteProjectM = nullptr;

    static constexpr int kReportItem = 4; // the navigation bar's "Report"

    void FormCreate();
    void fillChoiceLists();
    void readProjectCatalogue();
    void NavigationClick(int item);

    QWidget* navigationBar();
    QWidget* pageArea();
    void buildStatusBar();
    void buildMenus();
    void buildToolBar();

    void connectProjectCommands();
    void connectReportMenu();
    void setProjectNames(const std::string& saveAsName, const std::string& openName);
    bool saveProjectFiles(const std::string& name, SaveVariant variant);
    Lines projectList() const;
    void setProjectList(const Lines& names);
    std::string selectedProject() const;

    void connectSiteSelection();
    void showEngineDetails(const std::string& name);
    void showSiteCategories(const std::string& site);
    void selectStoredChoice(const std::string& site);
    void storeCategoryChoice();
    void autoPick();
    void visitSite(int blockLine);

    std::filesystem::path home_;
    MakerInfo maker_;
    MainState state_;
    PairIndex dates_{state_.dateList};      // for the run; dropped where the list is replaced whole
    PairIndex choices_{state_.siteChoices}; // likewise
    PairIndex passTimes_{state_.passTimes}; // likewise
    ReportTable reportTable_;
    ProjectSettings* settings_ = nullptr;
    // Made when first asked for.
    SitemapImportRun* sitemapImport_ = nullptr;
    std::string saveAsName_; // set by Save As, used by Save before the Open name
    std::string openName_;   // set by opening a project
};

} // namespace lodestar
