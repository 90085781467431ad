// The project commands: New, Open, Save, Save As, and the start page's project list.
#include "lodestar.h"

#include "core/datetext.h"
#include "core/messages.h"
#include "core/ui/qtext.h"
#include "data/catalogue.h"
#include "profilepage.h"
#include "report/projectstore.h"
#include "sitespage.h"
#include "startpage.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace lodestar {

namespace {

QString projectCaption(const std::string& name) {
    return QStringLiteral("Lodestar :: Project- ") + toQ(name);
}

} // namespace

void TForm1::connectProjectCommands() {
    const auto markChanged = [this] { state.changed = true; };
    connect(Profile, &ProfilePage::edited, this, markChanged);
    connect(Profile, &ProfilePage::hint, this, &TForm1::showHint);
    connect(Start->NotesMemo, &QPlainTextEdit::textChanged, this, markChanged);
    connect(Start->LogMemo, &QPlainTextEdit::textChanged, this, markChanged);

    connect(Start->NewButton, &QPushButton::clicked, this, &TForm1::NewMClick);
    connect(Start->OpenButton, &QPushButton::clicked, this, &TForm1::OpenButtonClick);
    RemoveProjectM = new QAction(QStringLiteral("Remove Project From List"), this);
    RemoveProjectM->setObjectName(QStringLiteral("RemoveProjectM"));
    DeleteProjectM = new QAction(QStringLiteral("Delete Project"), this);
    DeleteProjectM->setObjectName(QStringLiteral("DeleteProjectM"));
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    Start->ProjectList->addActions({RemoveProjectM, separator, DeleteProjectM});
    Start->ProjectList->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(RemoveProjectM, &QAction::triggered, this, &TForm1::RemoveProjectMClick);
    connect(DeleteProjectM, &QAction::triggered, this, &TForm1::DeleteProjectMClick);
}

void TForm1::setProjectNames(const std::string& saveAsName, const std::string& openName) {
    saveAsName_ = saveAsName;
    openName_ = openName;
    emit saveAsNameChanged(toQ(saveAsName_));
    emit openNameChanged(toQ(openName_));
}

Lines TForm1::projectList() const {
    Lines names;
    for (int i = 0; i < Start->ProjectList->count(); ++i)
        names.push_back(fromQ(Start->ProjectList->item(i)->text()));
    return names;
}

void TForm1::setProjectList(const Lines& names) {
    Start->ProjectList->clear();
    Start->ProjectList->addItems(toQ(names));
}

std::string TForm1::selectedProject() const {
    const auto selected = Start->ProjectList->selectedItems();
    return selected.isEmpty() ? std::string() : fromQ(selected.first()->text());
}

void TForm1::askToSaveProject() {
    if (!state.projectDir.empty() && state.changed &&
        showMessage(MessageKind::Information, "Save current project?", MessageButtons::YesNo) ==
            MessageAnswer::Yes)
        SaveMClick();
}

void TForm1::resetProject() {
    setWindowTitle(QStringLiteral("Lodestar"));
    state.projectDir.clear();
    applyProjectState(resetProjectState(currentProjectState(), Sites->siteNames()));
    Sites->AutoPickCombo->setCurrentIndex(0);
    reportTable_ = rebuildReportTable(engineListNames());
    showReportTable();
}

void TForm1::NewMClick() {
    if (showMessage(MessageKind::Information, "Are you sure you want to create a new Project?",
                    MessageButtons::OkCancel) != MessageAnswer::Ok)
        return;
    setProjectNames({}, {});
    resetProject();
}

void TForm1::OpenMClick() {
    emit openWindowRequested();
}

void TForm1::SaveAsMClick() {
    emit saveAsWindowRequested();
}

void TForm1::OpenButtonClick() {
    openProjectNamed(selectedProject());
}

bool TForm1::openProjectNamed(const std::string& name) {
    askToSaveProject();
    if (name.empty()) return false;
    if (const auto fault = projectNameFault(name); !fault.empty()) {
        showMessage(MessageKind::Warning, fault);
        return false;
    }
    setProjectNames({}, name);
    state.changed = false;
    resetProject();
    state.projectDir = projectDirectory(home_, name).string() + "/";
    const OpenedProject opened =
        openProject(home_, name, {engineListNames(), Sites->siteNames()}, currentProjectState());
    // What could be read stays in the window, also when the read stopped early.
    applyProjectState(opened.state);
    reportTable_ = opened.table;
    showReportTable();
    if (!opened.error.empty()) {
        showMessage(MessageKind::Error, opened.error);
        return false;
    }
    setWindowTitle(projectCaption(name));
    Lines projects = projectList();
    moveToFront(projects, name);
    setProjectList(projects);
    try {
        writeCatalogue(home_, projects);
    } catch (const std::exception& error) {
        showMessage(MessageKind::Error, error.what());
    }
    return true;
}

void TForm1::SaveMClick() {
    if (saveAsName_.empty() && openName_.empty()) {
        emit saveAsWindowRequested();
        return;
    }
    state.changed = false;
    const std::string name = saveAsName_.empty() ? openName_ : saveAsName_;
    state.projectDir = projectDirectory(home_, name).string() + "/";
    saveProjectFiles(name, SaveVariant::Save);
}

bool TForm1::saveProjectAs(const std::string& name) {
    // Checked first: a refused name must not even be looked for outside Projects/.
    if (const auto fault = projectNameFault(name); !fault.empty()) {
        showMessage(MessageKind::Warning, fault);
        return false;
    }
    std::error_code error;
    if (std::filesystem::exists(projectDirectory(home_, name), error) &&
        showMessage(MessageKind::Information, "Project alread exists. Overwrite?", MessageButtons::YesNo) !=
            MessageAnswer::Yes)
        return false;
    state.changed = false;
    setProjectNames(name, {});
    state.projectDir = projectDirectory(home_, name).string() + "/";
    if (!saveProjectFiles(name, SaveVariant::SaveAs)) return false;
    setWindowTitle(projectCaption(name));
    return true;
}

// Writes the project file, the report table and the catalogue. A failure is shown and leaves the
// project marked as changed, so that closing still offers to save it.
bool TForm1::saveProjectFiles(const std::string& name, SaveVariant variant) {
    Lines projects = projectList();
    try {
        saveProject(home_, name, currentProjectState(), reportTable_, variant, formatDate(today()), projects);
    } catch (const std::exception& error) {
        state.changed = true;
        showMessage(MessageKind::Error, error.what());
        return false;
    }
    setProjectList(projects);
    return true;
}

void TForm1::RemoveProjectMClick() {
    const auto selected = Start->ProjectList->selectedItems();
    if (selected.isEmpty()) return;
    delete selected.first();
    try {
        writeCatalogue(home_, projectList());
    } catch (const std::exception&) {
        // The list's own commands stay silent; the next save writes the catalogue again.
    }
}

void TForm1::DeleteProjectMClick() {
    const std::string name = selectedProject();
    if (name.empty() || deleteProjectAsked(home_, name) != ProjectDeletion::Deleted) return;
    RemoveProjectMClick();
}

} // namespace lodestar
