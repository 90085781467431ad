// The project commands: New, Open, Save, Save As, and the start page's project list.
#include "mainwindow.h"

#include "core/datetext.h"
#include "core/messages.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "data/sitepages.h"
#include "data/ui/projectdeletion.h"
#include "profilepage.h"
#include "reportpage.h"
#include "sitemapimportrun.h"
#include "sitespage.h"
#include "startpage.h"
#include "submit/indexnow.h"
#include "submit/sitemap.h"
#include "tools/ui/projectsettings.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lodestar {

namespace {

QString projectCaption(const std::string& name) {
    // The window title for an open or newly saved project.
    return QStringLiteral("Lodestar :: Project- ") + toQ(name);
}

} // namespace

void MainWindow::connectProjectCommands() {
    // state_.changed is the flag askToSaveProject reads. Profile edits and changes to the start
    // page's notes and log all set it.
    const auto markChanged = [this] { state_.changed = true; };
    connect(Profile, &ProfilePage::edited, this, markChanged);
    connect(Profile, &ProfilePage::hint, this, &MainWindow::showHint);
    connect(Profile, &ProfilePage::importSitemapRequested, this, &MainWindow::importSitemapAsked);
    connect(Start->NotesMemo, &QPlainTextEdit::textChanged, this, markChanged);
    connect(Start->LogMemo, &QPlainTextEdit::textChanged, this, markChanged);

    connect(Start->NewButton, &QPushButton::clicked, this, &MainWindow::NewMClick);
    connect(Start->OpenButton, &QPushButton::clicked, this, &MainWindow::OpenButtonClick);
    // A double-click or Enter on a project opens it, as Open does.
    connect(Start->ProjectList, &QListWidget::itemDoubleClicked, this, &MainWindow::OpenButtonClick);
    onEnterKey(Start->ProjectList, [this] { OpenButtonClick(); });
    // ActionsContextMenu shows these actions, with the separator between them, when the project
    // list is right-clicked.
    RemoveProjectM = new QAction(QStringLiteral("Remove Project From List"), this);
    RemoveProjectM->setObjectName(QStringLiteral("RemoveProjectM"));
    DeleteProjectM = new QAction(QStringLiteral("Delete Project"), this);
    DeleteProjectM->setObjectName(QStringLiteral("DeleteProjectM"));
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    Start->ProjectList->addActions({RemoveProjectM, separator, DeleteProjectM});
    Start->ProjectList->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(RemoveProjectM, &QAction::triggered, this, &MainWindow::RemoveProjectMClick);
    connect(DeleteProjectM, &QAction::triggered, this, &MainWindow::DeleteProjectMClick);
}

// Callers set one name and clear the other: opening fills openName_, and Save As fills
// saveAsName_. SaveMClick prefers saveAsName_.
void MainWindow::setProjectNames(const std::string& saveAsName, const std::string& openName) {
    saveAsName_ = saveAsName;
    openName_ = openName;
    emit saveAsNameChanged(toQ(saveAsName_));
    emit openNameChanged(toQ(openName_));
}

// The names are read top to bottom, so the catalogue keeps the list's order.
Lines MainWindow::projectList() const {
    Lines names;
    for (int i = 0; i < Start->ProjectList->count(); ++i)
        names.push_back(fromQ(Start->ProjectList->item(i)->text()));
    return names;
}

void MainWindow::setProjectList(const Lines& names) {
    Start->ProjectList->clear();
    Start->ProjectList->addItems(toQ(names));
}

std::string MainWindow::selectedProject() const {
    const auto selected = Start->ProjectList->selectedItems();
    // The result is empty when nothing is selected; openProjectNamed then returns false without
    // asking anything.
    return selected.isEmpty() ? std::string() : fromQ(selected.first()->text());
}

bool MainWindow::askToSaveProject() {
    // Returning true lets the caller go on. With nothing open or nothing changed there is no
    // question.
    if (state_.projectDir.empty() || !state_.changed) return true;
    switch (showMessage(MessageKind::Information, "Save current project?", MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        // Yes saves and goes on; No, or any other answer but Cancel, goes on without saving.
        SaveMClick();
        return true;
    case MessageAnswer::Cancel:
        return false;
    default:
        return true;
    }
}

void MainWindow::resetProject() {
    // The pages of an import going on belong to the project that goes now.
    if (sitemapImport_) sitemapImport_->cancel();
    setWindowTitle(QStringLiteral("Lodestar"));
    state_.projectDir.clear();
    // The current state is turned into a reset one and applied to the fields.
    applyProjectState(resetProjectState(currentProjectState()));
    Profile->PagesMemo->clear();
    Sites->AutoPickCombo->setCurrentIndex(0);
    reportTable_ = rebuildReportTable(engineListNames());
    showReportTable();
    Report->showRunSummary({});
}

void MainWindow::NewMClick() {
    // With nothing open the project in the window is already a new one, and what the user typed into
    // it is kept: all that is missing is its name.
    if (!state_.projectDir.empty()) {
        if (!askToSaveProject()) return;
        if (showMessage(MessageKind::Information, "Are you sure you want to create a new Project?",
                        MessageButtons::OkCancel) != MessageAnswer::Ok)
            return;
        resetProject();
    }
    // With both names empty, a later Save opens the Save As window.
    setProjectNames({}, {});
    emit saveAsWindowRequested();
}

void MainWindow::OpenMClick() {
    emit openWindowRequested();
}

void MainWindow::SaveAsMClick() {
    emit saveAsWindowRequested();
}

void MainWindow::OpenButtonClick() {
    openProjectNamed(selectedProject());
}

bool MainWindow::openProjectNamed(const std::string& name) {
    if (name.empty() || !askToSaveProject()) return false;
    // The name is checked before the current project is reset or anything is read.
    if (const auto fault = projectNameFault(name); !fault.empty()) {
        showMessage(MessageKind::Warning, fault);
        return false;
    }
    setProjectNames({}, name);
    state_.changed = false;
    resetProject();
    // resetProject clears projectDir, so it is set only after the reset.
    state_.projectDir = projectDirectory(home_, name).string() + "/";
    const OpenedProject opened = openProject(home_, name, {engineListNames()}, currentProjectState());
    // What could be read stays in the window, also when the read stopped early.
    applyProjectState(opened.state);
    reportTable_ = opened.table;
    showReportTable();
    try {
        // The page list is read separately; a failure here is shown and the open goes on.
        Profile->PagesMemo->setPlainText(toQ(sitePagesText(readSitePages(projectDirectory(home_, name)))));
    } catch (const std::exception& error) {
        showMessage(MessageKind::Error, error.what());
    }
    // An error returns false before the title, the project list and the catalogue are touched.
    if (!opened.error.empty()) {
        showMessage(MessageKind::Error, opened.error);
        return false;
    }
    // Filling the fields from the file is no edit: only the user's own changes are asked about.
    state_.changed = false;
    setWindowTitle(projectCaption(name));
    Lines projects = projectList();
    // The opened project moves to the top of the list, and the catalogue is written in that order.
    // A failed write is only shown.
    moveToFront(projects, name);
    setProjectList(projects);
    try {
        writeCatalogue(home_, projects);
    } catch (const std::exception& error) {
        showMessage(MessageKind::Error, error.what());
    }
    return true;
}

void MainWindow::SaveMClick() {
    if (saveAsName_.empty() && openName_.empty()) {
        emit saveAsWindowRequested();
        return;
    }
    // The flag is cleared first; saveProjectFiles sets it back if writing fails.
    state_.changed = false;
    const std::string name = saveAsName_.empty() ? openName_ : saveAsName_;
    state_.projectDir = projectDirectory(home_, name).string() + "/";
    saveProjectFiles(name, SaveVariant::Save);
}

bool MainWindow::saveProjectAs(const std::string& name) {
    // Checked first: a refused name must not even be looked for outside Projects/.
    if (const auto fault = projectNameFault(name); !fault.empty()) {
        showMessage(MessageKind::Warning, fault);
        return false;
    }
    std::error_code error;
    // The error_code overload returns false when the check itself fails, so then no overwrite
    // question is asked.
    if (std::filesystem::exists(projectDirectory(home_, name), error) &&
        showMessage(MessageKind::Information, "Project alread exists. Overwrite?", MessageButtons::YesNo) !=
            MessageAnswer::Yes)
        return false;
    state_.changed = false;
    // The names are set before writing, so saveAsName_ holds the new name even when the save
    // fails. The title changes only on success.
    setProjectNames(name, {});
    state_.projectDir = projectDirectory(home_, name).string() + "/";
    if (!saveProjectFiles(name, SaveVariant::SaveAs)) return false;
    setWindowTitle(projectCaption(name));
    return true;
}

// Writes the project file, the report table, the catalogue and the site's pages in one save. A
// failure is shown and leaves the project marked as changed, so that closing still offers to save it.
bool MainWindow::saveProjectFiles(const std::string& name, SaveVariant variant) {
    Lines projects = projectList();
    const std::string savedOn = formatDate(today());
    const SitePages typed = typedPages();
    // The difference in size is reported below. For example, 10 typed pages with 7 kept give a
    // warning about 3.
    const SitePages pages = pagesOfSite(typed, currentProfile()[ProfileField::URL]);
    try {
        saveProject(home_, name, currentProjectState(), reportTable_, variant, savedOn, projects, &pages);
    } catch (const std::exception& error) {
        state_.changed = true;
        showMessage(MessageKind::Error, error.what());
        return false;
    }
    setProjectList(projects);
    Start->DateLabel->setText(toQ(savedOn));
    // The sizes are unsigned, so the subtraction happens only under this guard.
    if (typed.size() > pages.size())
        showMessage(MessageKind::Warning, std::to_string(typed.size() - pages.size()) +
                                              " of the Pages are not of the site's host and were left out.");
    return true;
}

void MainWindow::importSitemapAsked() {
    bool given = false;
    const QString source = QInputDialog::getText(this, QStringLiteral("Import Sitemap"),
                                                 QStringLiteral("Sitemap address or file (sitemap.xml, .xml.gz, "
                                                                "sitemap index, RSS or Atom feed):"),
                                                 QLineEdit::Normal, QString(), &given)
                               .trimmed();
    // Cancel, or a blank entry after trimming, does nothing.
    if (!given || source.isEmpty()) return;
    // A single import run is created on first use and reused for every later import.
    if (!sitemapImport_)
        sitemapImport_ = new SitemapImportRun(Profile->ImportProgress, Profile->CancelImportButton,
                                              Profile->ImportSitemapButton, this);
    // A sitemap's pages its next import leaves out stay as removed, to be told to the IndexNow engines.
    const auto done = [this, began = nowUtc(), from = fromQ(source)](SitemapImport& imported) {
        Profile->PagesMemo->setPlainText(
            toQ(sitePagesText(mergePages(sitePages(), imported.pages, importMark(imported, from, began)))));
        // The message gives the page count, then each non-empty note on its own line.
        std::string said = std::to_string(imported.pages.size()) + " pages imported.";
        for (const std::string& left :
             {otherHostMessage(imported), leftOutSitemapsMessage(imported), tooDeepMessage(imported)})
            if (!left.empty()) said += "\n" + left;
        showMessage(MessageKind::Information, said);
    };
    try {
        // Without settings_, default connection settings are used. Errors reported later go
        // through the second callback; an exception from start itself is caught below.
        sitemapImport_->start(fromQ(source), currentProfile()[ProfileField::URL],
                              settings_ ? settings_->connectionSettings() : ConnectionSettings{}, done,
                              [](const std::string& message) { showMessage(MessageKind::Error, message); });
    } catch (const std::exception& error) {
        showMessage(MessageKind::Error, error.what());
    }
}

void MainWindow::RemoveProjectMClick() {
    const auto selected = Start->ProjectList->selectedItems();
    if (selected.isEmpty()) return;
    // Deleting the item removes it from the list widget. Only the entry and the catalogue change;
    // no project files are touched here.
    delete selected.first();
    try {
        writeCatalogue(home_, projectList());
    } catch (const std::exception&) {
        // The list's own commands stay silent; the next save writes the catalogue again.
    }
}

void MainWindow::DeleteProjectMClick() {
    const std::string name = selectedProject();
    // The entry is dropped only when deleteProjectAsked reports Deleted. RemoveProjectMClick then
    // acts on the item, which is still selected.
    if (name.empty() || deleteProjectAsked(home_, name) != ProjectDeletion::Deleted) return;
    RemoveProjectMClick();
}

} // namespace lodestar
