/*
 * Runs the Engine Builder's main window: on the left a ticked list of the engines in the database
 * it holds, on the right five sheets that edit one engine. The sheets hold that engine only in
 * their widgets. editor() builds an EngineEditor from the window's session lines and four sheets'
 * read, and showEditor hands one to the same four. Add Site stores what editor() collects, and a
 * click or Enter on an entry loads it back through showEditor. Ticks live only in the list and are
 * carried over by name whenever fillEngineList rebuilds it. Menus and toolbar are built before the
 * wiring that uses their actions.
 */
#include "enginebuilderwindow.h"

#include "answertextdialog.h"
#include "attributessheet.h"
#include "builder/blockmapping.h"
#include "categoriessheet.h"
#include "core/error.h"
#include "core/messages.h"
#include "fieldgrid.h"
#include "net/httpclient.h"
#include "newdatabasewindow.h"
#include "openenginedbwindow.h"
#include "optionssheet.h"
#include "saveenginedbwindow.h"
#include "sourcesheet.h"
#include "verificationsheet.h"
#include "widgets/backgroundwork.h"
#include "widgets/desktopopen.h"
#include "widgets/pagewidgets.h"
#include "widgets/qtext.h"
#include "widgets/windowplace.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace lodestar {

namespace {

// The builder's line in the home's Windows.ini.
constexpr const char* kPlaceName = "EngineBuilder";

// Adds an action with the given caption and object name to the menu and returns it for wiring.
QAction* menuAction(QMenu* menu, const char* caption, const char* name) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

EngineBuilderWindow::EngineBuilderWindow(const std::filesystem::path& home, QWidget* parent)
    : QMainWindow(parent)
    , home_(home)
    , SitesBox(named(new QGroupBox(this), "SitesBox"))
    , EngineList(named(new QListWidget(this), "EngineList"))
    , Sheets(named(new QTabWidget(this), "Sheets"))
    , Source(named(new SourceSheet(this), "SourceSheet"))
    , Attributes(named(new AttributesSheet(this), "AttributesSheet"))
    , Categories(named(new CategoriesSheet(this), "CategoriesSheet"))
    , Options(named(new OptionsSheet(this), "OptionsSheet"))
    , Verification(named(new VerificationSheet(this), "VerificationSheet"))
    , newDatabase_(std::make_unique<NewDatabaseWindow>())
    , save_(std::make_unique<SaveEngineDbWindow>())
    , open_(std::make_unique<OpenEngineDbWindow>(home))
    , downloadClient_(std::make_unique<HttpClient>())
    , download_(std::make_unique<BackgroundWork>())
    , testWork_(std::make_unique<BackgroundWork>())
    , pageClient_(std::make_unique<HttpClient>())
    , pageWork_(std::make_unique<BackgroundWork>())
    , AnswerTexts(named(new AnswerTextDialog(this), "AnswerTextDialog")) {
    setWindowTitle(QStringLiteral("Engine Builder"));
    buildMenus();
    buildToolBar();
    Sheets->addTab(Source, QStringLiteral("Source"));
    Sheets->addTab(Attributes, QStringLiteral("Attributes"));
    Sheets->addTab(Categories, QStringLiteral("Categories"));
    Sheets->addTab(Options, QStringLiteral("Options"));
    Sheets->addTab(Verification, QStringLiteral("Submit Verification"));
    connectSheets();
    connectProjectWindows();
    connectFormReading();
    connectPageReading();
    connectTestRun();

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->addWidget(engineListBox());
    layout->addWidget(Sheets, 1);
    setCentralWidget(central);

    // The list starts from the database held now, and the editor starts empty with no form
    // chooser.
    fillEngineList();
    clearEditor();
}

EngineBuilderWindow::~EngineBuilderWindow() {
    // Only a visible window records its place here; a window hidden by the program already
    // recorded it in hideEvent.
    if (isVisible()) keepPlace(this, home_, kPlaceName);
}

void EngineBuilderWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    NewDBM = menuAction(file, "New DB", "NewDBM");
    LoadDBM = menuAction(file, "Load DB", "LoadDBM");
    SaveDBM = menuAction(file, "Save DB", "SaveDBM");
    SaveDBAsM = menuAction(file, "Save DB As", "SaveDBAsM");
    file->addSeparator();
    QMenu* norvane = file->addMenu(QStringLiteral("Norvane Functions"));
    norvane->setObjectName(QStringLiteral("NorvaneFunctionsM"));
    OpenEncryptedM = menuAction(norvane, "Open Encrypted", "OpenEncryptedM");
    SaveEncryptedM = menuAction(norvane, "Save Encrypted", "SaveEncryptedM");
    // The program never enciphers an engine database; these stay as the maker left them, disabled.
    OpenEncryptedM->setEnabled(false);
    SaveEncryptedM->setEnabled(false);
    file->addSeparator();
    DBInfoM = menuAction(file, "DB Info", "DBInfoM");
    file->addSeparator();
    ExitM = menuAction(file, "Exit", "ExitM");
    // Exit goes through close, so closeEvent asks about unsaved changes.
    connect(ExitM, &QAction::triggered, this, &QWidget::close);

    QMenu* submission = menuBar()->addMenu(QStringLiteral("&Submission"));
    SubmitSaveM = menuAction(submission, "Submit and Save", "SubmitSaveM");
    CancelSubmissionM = menuAction(submission, "Cancel Submission", "CancelSubmissionM");
    // Enabled by the start of a test run, until it is chosen.
    CancelSubmissionM->setEnabled(false);

    QMenu* sites = menuBar()->addMenu(QStringLiteral("S&ites"));
    CheckAllM = menuAction(sites, "Check All", "CheckAllM");
    UncheckAllM = menuAction(sites, "Uncheck All", "UncheckAllM");
    connect(CheckAllM, &QAction::triggered, this, [this] { setAllTicks(true); });
    connect(UncheckAllM, &QAction::triggered, this, [this] { setAllTicks(false); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* helpM = menuAction(help, "Engine Builder Help", "HelpM");
    // The platform's help key opens the Engine Builder page of the help.
    helpM->setShortcut(QKeySequence::HelpContents);
    connect(helpM, &QAction::triggered, this, [this] { openHelp(home_, "engine-builder"); });
}

void EngineBuilderWindow::buildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("ToolBar1"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    NewDBM->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    LoadDBM->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    SaveDBM->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bar->addAction(NewDBM);
    bar->addAction(LoadDBM);
    bar->addAction(SaveDBM);
    bar->addSeparator();
    AddSiteM = bar->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Add Site"));
    AddSiteM->setObjectName(QStringLiteral("AddSiteM"));
    connect(AddSiteM, &QAction::triggered, this, &EngineBuilderWindow::AddSiteClick);

    // "New Site" is on the right-click menu of the "New DB" button.
    NewSiteM = new QAction(QStringLiteral("New Site"), this);
    NewSiteM->setObjectName(QStringLiteral("NewSiteM"));
    // New Site only empties the editor; the database and the list stay as they are.
    connect(NewSiteM, &QAction::triggered, this, &EngineBuilderWindow::clearEditor);
    QWidget* newButton = bar->widgetForAction(NewDBM);
    newButton->setObjectName(QStringLiteral("NewDBButton"));
    newButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(newButton, &QWidget::customContextMenuRequested, this, [this, newButton](const QPoint& at) {
        // A menu on the stack, built for each right click around the shared New Site action.
        QMenu menu;
        menu.addAction(NewSiteM);
        menu.exec(newButton->mapToGlobal(at));
    });
}

QWidget* EngineBuilderWindow::engineListBox() {
    auto* layout = new QVBoxLayout(SitesBox);
    layout->addWidget(EngineList);
    SitesBox->setFixedWidth(200);
    // Owned by the list and shown as its whole right-click menu through ActionsContextMenu.
    RemoveM = new QAction(QStringLiteral("Remove"), EngineList);
    RemoveM->setObjectName(QStringLiteral("RemoveM"));
    connect(RemoveM, &QAction::triggered, this, &EngineBuilderWindow::RemoveClick);
    EngineList->addAction(RemoveM);
    EngineList->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Clicks are taken on the viewport because itemAt expects viewport coordinates.
    onLeftClick(EngineList->viewport(), [this](const QPoint& at) { engineListClicked(at); });
    onEnterKey(EngineList, [this] {
        // Enter loads the current entry; with none current, nothing happens.
        if (const QListWidgetItem* item = EngineList->currentItem()) loadEngine(itemText(item));
    });
    return SitesBox;
}

void EngineBuilderWindow::connectSheets() {
    FieldGrid* grid = Attributes->Grid;
    connect(grid, &FieldGrid::limitPlaceholderChosen, this, &EngineBuilderWindow::limitPlaceholderChosen);
    connect(Sheets, &QTabWidget::currentChanged, this, [this](int index) {
        // Each time the Categories sheet comes to the front, its radio buttons are set from the
        // grid's values as they stand.
        if (Sheets->widget(index) == Categories) Categories->showSection(categorySectionMarker(editor()));
    });
    connect(Categories, &CategoriesSheet::sectionChosen, this, [grid](const std::string& marker) {
        // A cell still being edited is committed first, so its value counts.
        grid->endEditing();
        std::vector<FieldRow> rows = grid->rows();
        // The rows are a copy: only the row that switchCategorySection reports, as a non-negative
        // index, is written back through setProgramValue.
        const int changed = switchCategorySection(rows, marker);
        if (changed >= 0) grid->setProgramValue(changed, marker);
    });
}

EngineEditor EngineBuilderWindow::editor() const {
    EngineEditor e;
    // The window's session lines are the base that each sheet's read changes, so markers no sheet
    // handles are carried through.
    e.sessionLines = sessionLines_;
    Source->read(e);
    Attributes->read(e);
    Categories->read(e);
    Options->read(e);
    return e;
}

void EngineBuilderWindow::showEditor(const EngineEditor& e) {
    sessionLines_ = e.sessionLines;
    Source->display(e);
    Attributes->display(e);
    Categories->display(e);
    Options->display(e);
    // The radio buttons are set only while the Categories sheet shows; otherwise the tab change
    // sets them later.
    if (Sheets->currentWidget() == Categories) Categories->showSection(categorySectionMarker(e));
}

void EngineBuilderWindow::clearEditor() {
    showEditor(EngineEditor{});
    Attributes->offerForms({}); // the forms of a page read before belong to another engine
}

void EngineBuilderWindow::applyLimit(const std::string& characters, const std::string& words) {
    Attributes->Grid->applyLimit(characters, words);
    // Brings the builder forward with the grid focused, so the person can go on in the grid.
    activateWindow();
    Attributes->Grid->setFocus();
}

void EngineBuilderWindow::fillEngineList(const Lines& ticked) {
    EngineList->clear();
    for (const auto& name : db_.sortedEngineNames()) {
        auto* item = new QListWidgetItem(EngineList);
        setItemText(item, name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Names in ticked keep their tick after the refill; all others, and every name when no
        // list is given, come unticked.
        const bool on = std::find(ticked.begin(), ticked.end(), name) != ticked.end();
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // The box title counts the entries, as in "Sites 12".
    SitesBox->setTitle(QStringLiteral("Sites %1").arg(EngineList->count()));
    // Refilling also redraws the window title, so a changed database shows its modified mark.
    showTitle();
}

Lines EngineBuilderWindow::tickedEngines() const {
    Lines ticked;
    for (int i = 0; i < EngineList->count(); ++i)
        if (EngineList->item(i)->checkState() == Qt::Checked) ticked.push_back(itemText(EngineList->item(i)));
    return ticked;
}

void EngineBuilderWindow::setAllTicks(bool ticked) {
    for (int i = 0; i < EngineList->count(); ++i)
        EngineList->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void EngineBuilderWindow::engineListClicked(const QPoint& at) {
    // A click on an entry loads it; a click on empty space clears the editor.
    if (const QListWidgetItem* item = EngineList->itemAt(at)) return loadEngine(itemText(item));
    clearEditor();
    statusBar()->showMessage(QStringLiteral("No engine there to load: the editor was cleared."));
}

void EngineBuilderWindow::loadEngine(const std::string& name) {
    try {
        showEditor(db_.load(name));
        Attributes->offerForms({});
        statusBar()->clearMessage();
    } catch (const Error& e) {
        clearEditor();
        // A load that throws Error ends with the editor cleared and the reason in the status bar.
        statusBar()->showMessage(toQ(std::string(e.what()) + " The editor was cleared."));
    }
}

void EngineBuilderWindow::AddSiteClick() {
    // A cell still being edited is committed before anything is counted or read.
    Attributes->Grid->endEditing();
    // A proposal is stored only once someone has said so.
    if (const int proposals = Attributes->Grid->proposalCount(); proposals > 0) {
        const std::string question = "The grid holds " + std::to_string(proposals) +
                                     " proposed values not accepted yet. Accept them and store the engine?";
        if (showMessage(MessageKind::Warning, question, MessageButtons::YesNo) != MessageAnswer::Yes) return;
        Attributes->Grid->acceptProposals();
    }
    const EngineEditor e = editor();
    try {
        // The name the list shows for this engine is looked up before storing, so its entry can be
        // dropped from the ticks.
        const std::string stored = db_.listedName(e.engineName);
        Lines ticked = tickedEngines();
        // The stored engine's entry comes anew, unticked.
        ticked.erase(std::remove(ticked.begin(), ticked.end(), stored), ticked.end());
        db_.store(e);
        fillEngineList(ticked);
        // unstoredCategoryValues gives a note when there is one, and the note follows the engine
        // name in the status bar.
        const std::string unstored = unstoredCategoryValues(e);
        statusBar()->showMessage(toQ("Stored " + e.engineName + (unstored.empty() ? "" : ". " + unstored)));
    } catch (const Error& error) {
        // After a refused store the list is not refilled.
        statusBar()->showMessage(toQ(error.what()));
    }
}

void EngineBuilderWindow::RemoveClick() {
    // Only the first selected entry is removed; the others keep their ticks.
    const auto selected = EngineList->selectedItems();
    if (selected.isEmpty()) return;
    const std::string name = itemText(selected.first());
    Lines ticked = tickedEngines();
    ticked.erase(std::remove(ticked.begin(), ticked.end(), name), ticked.end());
    db_.remove(name);
    fillEngineList(ticked);
}

void EngineBuilderWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // An ordinary window: where it was left, also in the last run; the first time ever, in the middle.
    if (std::exchange(placed_, true)) return;
    if (restorePlace(this, home_, kPlaceName)) return;
    fitToScreen(this, 0);
    centreOnScreen(this);
}

void EngineBuilderWindow::hideEvent(QHideEvent* event) {
    // Hides by the program, as from close, record the place; hides by the window system, such as
    // minimising, do not.
    if (!event->spontaneous()) keepPlace(this, home_, kPlaceName);
    QMainWindow::hideEvent(event);
}

void EngineBuilderWindow::closeEvent(QCloseEvent* event) {
    // Closing only hides the window, but the program may be ending: changes not saved are asked about.
    if (!askToSaveChanges()) {
        // Ignoring the event keeps the window shown with its changes.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace lodestar
