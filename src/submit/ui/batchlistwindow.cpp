/*
 * Builds the Batch List window: a list of saved project names with a tick box each, the clicked
 * project's read-only properties beside it, and a report grid below. The constructor creates every
 * widget before buildMenus and the box helpers wire and lay them out, and NewMClick then clears
 * the panel. Opening a batch file replaces the whole list with unticked entries. Saving writes
 * only the names, in list order, and remembers the file so Save later writes there without asking.
 * Start, Options and Add Project only emit signals for the window's owner to act on.
 */
#include "batchlistwindow.h"

#include "core/messages.h"
#include "data/reporttable.h"
#include "submit/batchfile.h"
#include "widgets/filechooser.h"
#include "widgets/pagewidgets.h"
#include "widgets/desktopopen.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lodestar {

namespace {

QListWidgetItem* addEntry(QListWidget* list, const QString& name) {
    auto* item = new QListWidgetItem(name, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

} // namespace

// The widgets are created in the initialiser list, in the header's declaration order, so they all
// exist before buildMenus and the layout helpers use them. The stays-on-top flag keeps this window
// above the main window.
BatchListWindow::BatchListWindow(std::filesystem::path home, ContextSource context, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , ProjectList(named(new QListWidget(this), "ProjectList"))
    , PropertyGrid(named(new QTableWidget(1, 2, this), "PropertyGrid"))
    , DescriptionMemo(named(new QPlainTextEdit(this), "DescriptionMemo"))
    , NameEdit(named(new QLineEdit(this), "NameEdit"))
    , PageTitleEdit(named(new QLineEdit(this), "PageTitleEdit"))
    , HeaderTitleEdit(named(new QLineEdit(this), "HeaderTitleEdit"))
    , SubTitleEdit(named(new QLineEdit(this), "SubTitleEdit"))
    , NoEngineURLBox(named(new QCheckBox(QStringLiteral("Don't Inlude Engine URL"), this), "NoEngineURLBox"))
    , NoSubmitURLBox(named(new QCheckBox(QStringLiteral("Don't Include Submit URL"), this), "NoSubmitURLBox"))
    , NoReasonBox(named(new QCheckBox(QStringLiteral("Don't Include Reason"), this), "NoReasonBox"))
    , NoFailedBox(named(new QCheckBox(QStringLiteral("Don't Include Failed Sites"), this), "NoFailedBox"))
    , PerPageSpin(named(new QSpinBox(this), "PerPageSpin"))
    , OnlyThisDateBox(named(new QCheckBox(QStringLiteral("Report Only This Date"), this), "OnlyThisDateBox"))
    , OnlyDateEdit(named(new QDateEdit(this), "OnlyDateEdit"))
    , TemplateEdit(named(new QLineEdit(this), "TemplateEdit"))
    , ReportGrid(named(new QTableWidget(0, static_cast<int>(kReportHeader.size()), this), "ReportGrid"))
    , CloseButton(named(new QPushButton(QStringLiteral("Close"), this), "CloseButton"))
    , home_(std::move(home))
    , context_(std::move(context)) {
    setWindowTitle(QStringLiteral("Batch List"));
    buildMenus();
    auto* columns = new QHBoxLayout;
    // The list keeps its natural width (at least 160 pixels), and stretch factor 1 gives the
    // properties box all the spare width.
    columns->addWidget(listBox());
    columns->addWidget(propertiesBox(), 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(CloseButton);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // Both the columns and the report box have stretch 1, so they share the spare height equally;
    // the close row keeps its natural height.
    layout->addLayout(columns, 1);
    layout->addWidget(reportBox(), 1);
    layout->addLayout(closeRow);
    setCentralWidget(central);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    // Only a mouse click on an item shows its project. A change of current row made another way,
    // as addAndSelect makes it, leaves the panel as it was.
    connect(ProjectList, &QListWidget::itemClicked, this,
            [this](const QListWidgetItem* item) { showProject(item->text()); });
    // Starting with a cleared view makes the report settings show clearedReportSettings rather
    // than the widgets' own defaults.
    NewMClick();
}

void BatchListWindow::buildMenus() {
    // One row of the menu table: the caption, the object name, the member that keeps the created
    // action, and what triggering it does.
    struct Item {
        const char* caption;
        const char* name;
        QAction* BatchListWindow::*action;
        std::function<void()> handler;
    };
    struct Menu {
        const char* title;
        std::vector<Item> items;
    };
    // Menus and their items are created in the order of this table.
    const std::vector<Menu> menus{
        {"&File",
         {{"New", "NewM", &BatchListWindow::NewM, [this] { NewMClick(); }},
          {"Add Project", "AddProjectM", &BatchListWindow::AddProjectM, [this] { emit includeWindowRequested(); }},
          {"Open Batch List", "OpenBatchM", &BatchListWindow::OpenBatchM, [this] { OpenBatchMClick(); }},
          {"Save Batch List", "SaveBatchM", &BatchListWindow::SaveBatchM, [this] { SaveBatchMClick(); }},
          {"Save Batch List As", "SaveBatchAsM", &BatchListWindow::SaveBatchAsM, [this] { SaveBatchAsMClick(); }},
          {"Exit", "ExitM", &BatchListWindow::ExitM, [this] { close(); }}}},
        {"&Submission",
         {{"Start", "StartM", &BatchListWindow::StartM, [this] { emit startRequested(); }},
          {"Options", "OptionsM", &BatchListWindow::OptionsM, [this] { emit optionsWindowRequested(); }}}},
        {"&Sites",
         {{"Check All", "CheckAllM", &BatchListWindow::CheckAllM, [this] { setAllTicks(Qt::Checked); }},
          {"UnCheck All", "UnCheckAllM", &BatchListWindow::UnCheckAllM, [this] { setAllTicks(Qt::Unchecked); }}}},
        {"&Help", {{"Help", "HelpM", &BatchListWindow::HelpM, [this] { HelpMClick(); }}}},
    };
    for (const auto& menu : menus) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(menu.title));
        for (const auto& item : menu.items) {
            QAction* action = m->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            connect(action, &QAction::triggered, this, item.handler);
            // Stores the action in its public member, which stays nullptr until this point.
            this->*item.action = action;
        }
    }
    // Remove Project is not on the menu bar; it appears only on the project list's right-click
    // menu.
    RemoveProjectM = new QAction(QStringLiteral("Remove Project"), this);
    RemoveProjectM->setObjectName(QStringLiteral("RemoveProjectM"));
    connect(RemoveProjectM, &QAction::triggered, this, &BatchListWindow::RemoveProjectMClick);
    ProjectList->addAction(RemoveProjectM);
    // With ActionsContextMenu, a right-click shows the widget's own actions, here only Remove
    // Project.
    ProjectList->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QWidget* BatchListWindow::listBox() {
    auto* box = new QGroupBox(QStringLiteral("Profiles"), this);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(ProjectList);
    ProjectList->setMinimumWidth(160);
    return box;
}

QWidget* BatchListWindow::reportBox() {
    QStringList header;
    for (const auto& caption : kReportHeader)
        header << toQ(caption);
    ReportGrid->setHorizontalHeaderLabels(header);
    ReportGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReportGrid->verticalHeader()->hide();
    ReportGrid->horizontalHeader()->setStretchLastSection(true);
    auto* box = new QGroupBox(QStringLiteral("Report"), this);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(ReportGrid);
    return box;
}

std::vector<BatchEntry> BatchListWindow::entries() const {
    std::vector<BatchEntry> list;
    for (int i = 0; i < ProjectList->count(); ++i)
        list.push_back({fromQ(ProjectList->item(i)->text()), ProjectList->item(i)->checkState() == Qt::Checked});
    return list;
}

void BatchListWindow::appendProject(const QString& name) {
    // Only empty names are refused; a name already in the list is appended again.
    if (!name.isEmpty()) addEntry(ProjectList, name);
}

void BatchListWindow::addAndSelect(const QString& name) {
    appendProject(name);
    // show and raise bring the window forward whether it was hidden or behind another window.
    show();
    raise();
    // The first case-insensitive match wins. For example, if the list already holds "Shop", adding
    // "shop" appends a second entry but selects the row of "Shop".
    for (int i = 0; i < ProjectList->count(); ++i)
        if (ProjectList->item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
            ProjectList->setCurrentRow(i);
            break;
        }
}

void BatchListWindow::setAllTicks(Qt::CheckState state) {
    for (int i = 0; i < ProjectList->count(); ++i)
        ProjectList->item(i)->setCheckState(state);
}

void BatchListWindow::RemoveProjectMClick() {
    // Deletes the current item, which also takes it out of the list; with no current item
    // currentItem gives nullptr and deleting it does nothing.
    delete ProjectList->currentItem();
}

void BatchListWindow::OpenBatchMClick() {
    const QString file =
        chooseOpenFile(this, QStringLiteral("Open Batch List"), toQ(home_.string()), kBatchListFilter);
    // An empty name means the dialog was cancelled.
    if (file.isEmpty()) return;
    Lines names;
    try {
        names = readBatchFile(fromQ(file).c_str());
    } catch (const std::exception& e) {
        showMessage(MessageKind::Error, e.what());
        return;
    }
    // The list is cleared only after the file was read, so a failed read keeps the current list
    // and batchFile_. Entries are added through addEntry directly, so unlike appendProject empty
    // names from the file are kept.
    ProjectList->clear();
    for (const auto& name : names)
        addEntry(ProjectList, toQ(name));
    batchFile_ = file;
}

// Writes the names only, so tick states are not saved. On failure it shows the error, returns
// false and leaves batchFile_ unchanged.
bool BatchListWindow::writeList(const QString& file) {
    Lines names;
    for (const auto& entry : entries())
        names.push_back(entry.name);
    try {
        writeBatchFile(fromQ(file).c_str(), names);
    } catch (const std::exception& e) {
        showMessage(MessageKind::Error, e.what());
        return false;
    }
    // Remembered so a later Save writes to this file without a dialog.
    batchFile_ = file;
    return true;
}

void BatchListWindow::SaveBatchMClick() {
    // Until a file has been opened or saved, Save behaves as Save As.
    if (batchFile_.isEmpty())
        SaveBatchAsMClick();
    else
        writeList(batchFile_);
}

void BatchListWindow::SaveBatchAsMClick() {
    const QString file =
        chooseSaveFile(this, QStringLiteral("Save Batch List As"), toQ(home_.string()), kBatchListFilter);
    if (!file.isEmpty()) writeList(file);
}

void BatchListWindow::HelpMClick() {
    openHelp(home_);
}

void BatchListWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Runs after the base class's handling on every show, so a window shown again is moved back to
    // the centre of the screen.
    centreOnScreen(this);
}

} // namespace lodestar
