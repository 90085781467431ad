// The main window's menus, tool bar and menu commands.
#include "lodestar.h"

#include "core/ui/qtext.h"
#include "sitespage.h"

#include <QDesktopServices>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

namespace lodestar {

namespace {

// One menu item: caption, the action member it is kept in (and named after, so other windows and the
// tests find it) and its handler. A null caption is a separator.
struct MenuItem {
    const char* caption;
    const char* name;
    QAction* TForm1::*action;
    void (TForm1::*handler)();
};
struct Menu {
    const char* title;
    std::vector<MenuItem> items;
};
constexpr MenuItem kSeparator{nullptr, nullptr, nullptr, nullptr};

const std::vector<Menu>& menus() {
    static const std::vector<Menu> list{
        {"&File",
         {{"New", "NewM", &TForm1::NewM, &TForm1::NewMClick},
          kSeparator,
          {"Open", "OpenM", &TForm1::OpenM, &TForm1::OpenMClick},
          kSeparator,
          {"Save", "SaveM", &TForm1::SaveM, &TForm1::SaveMClick},
          {"Save As", "SaveAsM", &TForm1::SaveAsM, &TForm1::SaveAsMClick},
          kSeparator,
          {"Update", "UpdateM", &TForm1::UpdateM, &TForm1::UpdateMClick},
          kSeparator,
          {"Exit", "ExitM", &TForm1::ExitM, &TForm1::ExitMClick}}},
        {"&Submission",
         {{"Start", "StartM", &TForm1::StartM, &TForm1::StartMClick},
          kSeparator,
          {"Add to Batch File", "AddBatchM", &TForm1::AddBatchM, &TForm1::AddBatchMClick},
          {"View Batch File", "ViewBatchM", &TForm1::ViewBatchM, &TForm1::ViewBatchMClick},
          kSeparator,
          {"Generate Report", "GenerateReportM", &TForm1::GenerateReportM, &TForm1::GenerateReportMClick},
          kSeparator,
          {"Tag Generator", "TagGeneratorM", &TForm1::TagGeneratorM, &TForm1::TagGeneratorMClick},
          kSeparator,
          {"Options", "OptionsM", &TForm1::OptionsM, &TForm1::OptionsMClick}}},
        {"&Sites",
         {{"Check All", "CheckAllM", &TForm1::CheckAllM, &TForm1::CheckAllMClick},
          {"UnCheck All", "UnCheckAllM", &TForm1::UnCheckAllM, &TForm1::UnCheckAllMClick},
          kSeparator,
          {"Clear All Submitted Dates", "ClearAllDatesM", &TForm1::ClearAllDatesM, &TForm1::ClearAllDatesMClick},
          {"Clear Selected Submitted Date", "ClearSelectedDateM", &TForm1::ClearSelectedDateM,
           &TForm1::ClearSelectedDateMClick},
          kSeparator,
          {"Manual Submission Sites", "ManualSitesM", &TForm1::ManualSitesM, &TForm1::ManualSitesMClick},
          kSeparator,
          {"Engine Builder", "EngineBuilderM", &TForm1::EngineBuilderM, &TForm1::EngineBuilderMClick}}},
        {"&Help",
         {{"Help", "HelpM", &TForm1::HelpM, &TForm1::HelpMClick},
          {"Support Form", "SupportFormM", &TForm1::SupportFormM, &TForm1::SupportFormMClick},
          kSeparator,
          {"Visit Norvane", "VisitM", &TForm1::VisitM, &TForm1::VisitMClick},
          kSeparator,
          {"About Lodestar", "AboutM", &TForm1::AboutM, &TForm1::AboutMClick}}},
    };
    return list;
}

} // namespace

void TForm1::buildMenus() {
    for (const auto& menu : menus()) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(menu.title));
        for (const auto& item : menu.items) {
            if (!item.caption) {
                m->addSeparator();
                continue;
            }
            QAction* action = m->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            connect(action, &QAction::triggered, this, item.handler);
            this->*item.action = action;
        }
    }
}

void TForm1::buildToolBar() {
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

    ToolBar1->addAction(NewM);
    ToolBar1->addSeparator();
    ToolBar1->addAction(OpenM);
    ToolBar1->addAction(SaveM);
    ToolBar1->addSeparator();
    ToolBar1->addAction(OptionsM);
    ToolBar1->addAction(TagGeneratorM);
    ToolBar1->addAction(EngineBuilderM);
}

// Commands whose work comes with the submission, report and tool features. They are on the menus
// already so the window has its final shape; until then choosing one changes nothing.
void TForm1::TagGeneratorMClick() {}
void TForm1::EngineBuilderMClick() {}

void TForm1::ViewBatchMClick() {
    emit batchListRequested();
}

void TForm1::OptionsMClick() {
    emit optionsWindowRequested();
}

void TForm1::UpdateMClick() {
    emit updateWindowRequested();
}

void TForm1::ExitMClick() {
    close();
}

void TForm1::CheckAllMClick() {
    Sites->setAllTicks(Qt::Checked);
}

void TForm1::UnCheckAllMClick() {
    Sites->setAllTicks(Qt::Unchecked);
}

void TForm1::HelpMClick() {
    QDesktopServices::openUrl(QUrl::fromLocalFile(toQ((home_ / "Help.html").string())));
}

void TForm1::SupportFormMClick() {
    emit supportWindowRequested();
}

void TForm1::VisitMClick() {
    QDesktopServices::openUrl(QUrl(toQ(maker_.webSite)));
}

void TForm1::AboutMClick() {
    emit aboutWindowRequested();
}

} // namespace lodestar
