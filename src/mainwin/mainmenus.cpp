// The main window's menus, tool bar and menu commands.
#include "mainwindow.h"

#include "sitespage.h"
#include "widgets/desktopopen.h"
#include "widgets/qtext.h"

#include <QDesktopServices>
#include <QKeySequence>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

namespace lodestar {

namespace {

// One menu item: caption, the action member it is kept in (and named after, so other windows and the
// tests find it) and its handler. A null caption is a separator.
struct MenuItem {
    // Null only in kSeparator; buildMenus tests this field alone to tell a separator from an item.
    const char* caption;
    const char* name;
    // Pointer to the MainWindow field that receives the created QAction. For example,
    // &MainWindow::NewM makes NewM non-null once buildMenus has run.
    QAction* MainWindow::*action;
    // A member slot with no arguments, connected to the action's triggered signal.
    void (MainWindow::*handler)();
};
struct Menu {
    // The ampersand marks the next letter as the menu's Alt accelerator, so "&File" opens with
    // Alt+F.
    const char* title;
    std::vector<MenuItem> items;
};
constexpr MenuItem kSeparator{nullptr, nullptr, nullptr, nullptr};

} // namespace

// The menu table names the window's private actions and handlers, so it is the window's friend.
struct MainMenus {
    static const std::vector<Menu>& list();
};

const std::vector<Menu>& MainMenus::list() {
    // A function-local static: built on the first call and shared by every later one. The menus
    // and their items appear in exactly this order.
    static const std::vector<Menu> list{
        {"&File",
         {{"New", "NewM", &MainWindow::NewM, &MainWindow::NewMClick},
          kSeparator,
          {"Open", "OpenM", &MainWindow::OpenM, &MainWindow::OpenMClick},
          kSeparator,
          {"Save", "SaveM", &MainWindow::SaveM, &MainWindow::SaveMClick},
          {"Save As", "SaveAsM", &MainWindow::SaveAsM, &MainWindow::SaveAsMClick},
          kSeparator,
          {"Update", "UpdateM", &MainWindow::UpdateM, &MainWindow::UpdateMClick},
          kSeparator,
          {"Exit", "ExitM", &MainWindow::ExitM, &MainWindow::ExitMClick}}},
        {"&Submission",
         {{"Start", "StartM", &MainWindow::StartM, &MainWindow::StartMClick},
          kSeparator,
          {"Add to Batch File", "AddBatchM", &MainWindow::AddBatchM, &MainWindow::AddBatchMClick},
          {"View Batch File", "ViewBatchM", &MainWindow::ViewBatchM, &MainWindow::ViewBatchMClick},
          kSeparator,
          {"Generate Report", "GenerateReportM", &MainWindow::GenerateReportM, &MainWindow::GenerateReportMClick},
          kSeparator,
          {"Tag Generator", "TagGeneratorM", &MainWindow::TagGeneratorM, &MainWindow::TagGeneratorMClick},
          kSeparator,
          {"Options", "OptionsM", &MainWindow::OptionsM, &MainWindow::OptionsMClick}}},
        {"&Sites",
         {{"Check All", "CheckAllM", &MainWindow::CheckAllM, &MainWindow::CheckAllMClick},
          {"UnCheck All", "UnCheckAllM", &MainWindow::UnCheckAllM, &MainWindow::UnCheckAllMClick},
          kSeparator,
          {"Clear All Submitted Dates", "ClearAllDatesM", &MainWindow::ClearAllDatesM,
           &MainWindow::ClearAllDatesMClick},
          {"Clear Selected Submitted Date", "ClearSelectedDateM", &MainWindow::ClearSelectedDateM,
           &MainWindow::ClearSelectedDateMClick},
          kSeparator,
          {"Manual Submission Sites", "ManualSitesM", &MainWindow::ManualSitesM, &MainWindow::ManualSitesMClick},
          kSeparator,
          {"Engine Builder", "EngineBuilderM", &MainWindow::EngineBuilderM, &MainWindow::EngineBuilderMClick}}},
        {"&Help",
         {{"Help", "HelpM", &MainWindow::HelpM, &MainWindow::HelpMClick},
          {"Support Form", "SupportFormM", &MainWindow::SupportFormM, &MainWindow::SupportFormMClick},
          kSeparator,
          {"Visit Norvane", "VisitM", &MainWindow::VisitM, &MainWindow::VisitMClick},
          kSeparator,
          {"About Lodestar", "AboutM", &MainWindow::AboutM, &MainWindow::AboutMClick}}},
    };
    return list;
}

// Every action field stays null until this loop stores it. So this must run before buildToolBar
// and before anything touches the actions, and the shortcut lines below depend on the table having
// filled NewM, OpenM and the rest.
void MainWindow::buildMenus() {
    for (const auto& menu : MainMenus::list()) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(menu.title));
        for (const auto& item : menu.items) {
            if (!item.caption) {
                m->addSeparator();
                continue;
            }
            QAction* action = m->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            connect(action, &QAction::triggered, this, item.handler);
            // Stores the action through the member pointer; for the "Save" entry this assigns
            // SaveM.
            this->*item.action = action;
        }
    }
    // The keys every desktop program has, beside the menus' own accelerators.
    NewM->setShortcut(QKeySequence::New);
    OpenM->setShortcut(QKeySequence::Open);
    SaveM->setShortcut(QKeySequence::Save);
    SaveAsM->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ExitM->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    HelpM->setShortcut(QKeySequence(Qt::Key_F1));
}

// Must run after buildMenus. The icons set here go on the same actions the menus hold, so the menu
// entries show them as well.
void MainWindow::buildToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    NewM->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    OpenM->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    SaveM->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    OptionsM->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    TagGeneratorM->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    EngineBuilderM->setIcon(style()->standardIcon(QStyle::SP_ComputerIcon));
    OptionsM->setToolTip(QStringLiteral("Options"));
    TagGeneratorM->setToolTip(QStringLiteral("Meta Tag Generator"));
    EngineBuilderM->setToolTip(QStringLiteral("Engine Builder"));

    // The tool bar reuses the menu actions, so a click here runs the same handler, and disabling
    // an action greys it out in both places.
    ToolBar1->addAction(NewM);
    ToolBar1->addSeparator();
    ToolBar1->addAction(OpenM);
    ToolBar1->addAction(SaveM);
    ToolBar1->addSeparator();
    ToolBar1->addAction(OptionsM);
    ToolBar1->addAction(TagGeneratorM);
    ToolBar1->addAction(EngineBuilderM);
}

// These handlers only emit signals. The windows they ask for live outside the main window and are
// shown by whatever connects to them.
void MainWindow::TagGeneratorMClick() {
    emit tagGeneratorRequested();
}

void MainWindow::EngineBuilderMClick() {
    emit engineBuilderRequested();
}

void MainWindow::ViewBatchMClick() {
    emit batchListRequested();
}

void MainWindow::OptionsMClick() {
    emit optionsWindowRequested();
}

void MainWindow::UpdateMClick() {
    emit updateWindowRequested();
}

// close() passes through closeEvent, which may ask to save the project; if the user cancels there,
// the window stays open and the program goes on.
void MainWindow::ExitMClick() {
    close();
}

// Both tick commands hand the sites page the wanted check state for all its engines.
void MainWindow::CheckAllMClick() {
    Sites->setAllTicks(Qt::Checked);
}

void MainWindow::UnCheckAllMClick() {
    Sites->setAllTicks(Qt::Unchecked);
}

void MainWindow::HelpMClick() {
    openHelp(home_);
}

void MainWindow::SupportFormMClick() {
    emit supportWindowRequested();
}

// The maker's web site text becomes a URL handed to the desktop to open.
void MainWindow::VisitMClick() {
    openWithDesktop(QUrl(toQ(maker_.webSite)));
}

void MainWindow::AboutMClick() {
    emit aboutWindowRequested();
}

} // namespace lodestar
