#pragma once
#include "core/makerini.h"
#include "mainstate.h"

#include <QMainWindow>

#include <array>
#include <filesystem>

class QAction;
class QLabel;
class QListWidget;
class QStackedWidget;
class QToolBar;

namespace lodestar {

class ProfilePage;
class ReportPage;
class SitesPage;
class StartPage;

// TForm1: the main window (unit Lodestar). It owns the engine database and the project's lists for
// the life of the process; the other windows read and change them through it.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    TForm1(const std::filesystem::path& home, const MakerInfo& maker, QWidget* parent = nullptr);

    MainState state;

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

    // Hints and short help texts all go to the third status panel.
    void showHint(const QString& text);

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

signals:
    // The windows that hang off the main window are created beside it and shown on these requests.
    void updateWindowRequested();
    void supportWindowRequested();
    void aboutWindowRequested();
    // The database version in use, for the update window's display.
    void databaseVersionChanged(const QString& version);
    // The main window has closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void fillChoiceLists();
    void readProjectCatalogue();
    void NavigationClick(int item);

    QWidget* navigationBar();
    QWidget* pageArea();
    void buildStatusBar();
    void buildMenus();
    void buildToolBar();

    std::filesystem::path home_;
    MakerInfo maker_;
};

} // namespace lodestar
