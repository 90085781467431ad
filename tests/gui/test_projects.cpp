// The project commands through the windows: New, Save, Save As, Open, the project list and the
// Save Project As and Open Project windows.
#include "core/datetext.h"
#include "data/catalogue.h"
#include "data/ui/openprojectwindow.h"
#include "data/ui/saveprojectwindow.h"
#include "mainwin/mainwindow.h"
#include "mainwin/profilepage.h"
#include "mainwin/sitespage.h"
#include "mainwin/startpage.h"
#include "programfixture.h"
#include "tools/ui/optionswindow.h"
#include "widgets/qtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using namespace lodestar;
using test::itemTexts;
using test::RunningProgram;
using test::ScriptedMessages;

namespace {

// Keeps only the texts of the shown messages, in the order they came, so that a test can compare a
// whole conversation in one QCOMPARE.
std::vector<std::string> texts(const std::vector<ScriptedMessages::Shown>& shown) {
    std::vector<std::string> out;
    for (const auto& message : shown)
        out.push_back(message.text);
    return out;
}

// Makes the one entry named exactly `name` current on the start page's project list. The test
// fails when the name is missing or listed more than once.
void selectProject(MainWindow& main, const QString& name) {
    const auto found = startPage(main)->ProjectList->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    startPage(main)->ProjectList->setCurrentItem(found.first());
}

// True when `part` occurs anywhere in `text`. The tests use it to look for single key=value lines
// inside saved project files.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// Each slot builds its own RunningProgram on a fresh home, so no project, file or setting is
// carried from one test into the next.
class TestProjects : public QObject {
    Q_OBJECT
private slots:
    // Closing the program's windows inside a test must not quit the application, or the remaining
    // slots would not run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void newAsksAndEmptiesTheProject_data();
    void newAsksAndEmptiesTheProject();
    void saveOfANewProjectAsksForAName();
    void saveAsNamesTheProjectAndSaveFollowsIt();
    void eightSavesKeepTheSevenNewest();
    void saveAsOntoAnExistingProjectAsks_data();
    void saveAsOntoAnExistingProjectAsks();
    void hostileNamesAreRefused_data();
    void hostileNamesAreRefused();
    void roundTripThroughTheWindow();
    void openedProjectIsUnchangedUntilEdited();
    void brokenProjectFileStopsTheOpen();
    void projectListCommands_data();
    void projectListCommands();
    void openProjectWindowListsAndDeletes();
    void pagesGoToPagesTxtAndComeBack();
    void firstStartSaysWhatToDoFirst();
};

// Runs the New test twice, once answering OK and once Cancel.
void TestProjects::newAsksAndEmptiesTheProject_data() {
    QTest::addColumn<bool>("agree");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancel") << false;
}

// Fills fields that New is expected to empty, and sets the language index and adult choice that it
// should keep.
void TestProjects::newAsksAndEmptiesTheProject() {
    QFETCH(bool, agree);
    RunningProgram program;
    MainWindow& main = program.main();
    profilePage(main)->CompanyEdit->setText(QStringLiteral("Acme"));
    profilePage(main)->LanCombo->setCurrentIndex(35);
    profilePage(main)->AdultRadio->setChecked(true);
    startPage(main)->NotesMemo->setPlainText(QStringLiteral("a note"));
    main.state().dateList = {"Alpha", "1/2/2026"};
    sitesPage(main)->CheckListBox1->item(0)->setCheckState(Qt::Checked);
    // A project is open, unchanged since its save: only the question of New is asked.
    main.state().projectDir = (program.home.path() / "Projects" / "Open").string() + "/";
    main.state().changed = false;

    // The scripted answer stands for OK or Cancel to the OkCancel question checked below.
    ScriptedMessages answers(agree ? ScriptedMessages::agree : ScriptedMessages::decline);
    startPage(main)->NewButton->click();
    QCOMPARE(texts(answers.shown), std::vector<std::string>{"Are you sure you want to create a new Project?"});
    QCOMPARE(answers.shown[0].buttons, MessageButtons::OkCancel);

    // After Cancel every value must stay as it was set above, so each check below compares against
    // `agree` and holds for both rows.
    const ProjectState after = main.currentProjectState();
    QCOMPARE(profilePage(main)->CompanyEdit->text().isEmpty(), agree);
    QCOMPARE(profilePage(main)->URLEdit->text().isEmpty(), agree); // not set back to "http://"
    QCOMPARE(after.notes.empty(), agree);
    QCOMPARE(after.dateList.empty(), agree);
    QCOMPARE(after.checkedEngines.empty(), agree);
    // After Cancel the combo still shows no text, so the Business seen after OK comes from New
    // alone.
    QCOMPARE(profilePage(main)->SiteTypeCombo->currentText(), agree ? QStringLiteral("Business") : QString());
    // The language and adult choices survive a new project.
    QCOMPARE(after.profile.language, 35);
    QVERIFY(after.profile.adult);
    // Neither New nor its cancel writes to the home: only the Projects folder is there.
    QVERIFY(program.files() == QStringList{"Projects"});
}

// With no project open, New and Save both open the Save Project As window instead of writing
// anything, and the home stays as it was.
void TestProjects::saveOfANewProjectAsksForAName() {
    RunningProgram program;
    action(program.main(), "NewM")->trigger(); // with nothing open, New itself asks
    QVERIFY(program.windows->saveProject().isVisible());
    // The window is closed here so that the next check proves Save shows it again, rather than
    // seeing it still open from New.
    program.windows->saveProject().close();
    action(program.main(), "SaveM")->trigger();
    QVERIFY(program.windows->saveProject().isVisible());
    QCOMPARE(program.windows->saveProject().windowTitle(), QStringLiteral("Save Project As"));
    QVERIFY(program.windows->saveProject().windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(program.files(), QStringList{"Projects"});
}

// The connection count is set to 7 before either save, so that the test can tell which save writes
// it.
void TestProjects::saveAsNamesTheProjectAndSaveFollowsIt() {
    RunningProgram program;
    MainWindow& main = program.main();
    program.windows->options().ConnEdit->setValue(7);
    action(main, "SaveAsM")->trigger();
    SaveProjectWindow& window = program.windows->saveProject();
    QVERIFY(window.isVisible());
    window.NameEdit->setText(QStringLiteral("Foo"));
    QTest::keyClick(window.NameEdit, Qt::Key_Return); // Enter saves as the button does

    // A successful save hides the window; a refused name leaves it open, as hostileNamesAreRefused
    // checks.
    QVERIFY(!window.isVisible());
    QCOMPARE(main.windowTitle(), QStringLiteral("Lodestar :: Project- Foo"));
    // projectDir ends with a slash, the form in which the program keeps it.
    QCOMPARE(main.state().projectDir, (program.home.path() / "Projects" / "Foo").string() + "/");
    QVERIFY(!main.state().changed);
    // Project.lock keeps other programs on this home from reading the project half saved.
    QCOMPARE(program.files(), QStringList({"General.ini", "Projects", "Projects/Foo", "Projects/Foo/Foo.ini",
                                           "Projects/Foo/Project.lock", "Projects/Foo/ReportsList.ini"}));
    // General.ini lists recent projects between $Projects$ and $END$, each on its own CRLF-ended
    // line.
    QCOMPARE(program.fileText("General.ini"), std::string("$Projects$\r\nFoo\r\n$END$\r\n"));
    QCOMPARE(itemTexts(startPage(main)->ProjectList), QStringList{"Foo"});
    // Save As leaves the connection setting out of the project file.
    QVERIFY(!contains(program.fileText("Projects/Foo/Foo.ini"), "Connections="));
    QVERIFY(program.messages.shown.empty());

    // Later saves go to Foo without asking; Save writes the connection settings too.
    profilePage(main)->URLTitleEdit->setText(QStringLiteral("Foo's shop"));
    // Editing a profile field is what marks the project changed.
    QVERIFY(main.state().changed);
    action(main, "SaveM")->trigger();
    QVERIFY(!window.isVisible());
    QVERIFY(!main.state().changed);
    // The title is stored as it was typed, apostrophe included. Connections follows as its own
    // CRLF-ended line, carrying the 7 set above.
    const std::string saved = program.fileText("Projects/Foo/Foo.ini");
    QVERIFY(contains(saved, "URLTitle=Foo's shop\r\n"));
    QVERIFY(contains(saved, "\r\nConnections=7\r\n"));
    QCOMPARE(window.NameEdit->text(), QStringLiteral("Foo")); // kept for the next showing
}

// Eight Save As in a row: the recent list keeps seven, newest first, so P1 falls off the end both
// in General.ini and on the start page.
void TestProjects::eightSavesKeepTheSevenNewest() {
    RunningProgram program;
    for (int i = 1; i <= 8; ++i)
        program.saveAs(QStringLiteral("P%1").arg(i));
    QCOMPARE(program.fileText("General.ini"),
             std::string("$Projects$\r\nP8\r\nP7\r\nP6\r\nP5\r\nP4\r\nP3\r\nP2\r\n$END$\r\n"));
    QCOMPARE(itemTexts(startPage(program.main())->ProjectList),
             QStringList({"P8", "P7", "P6", "P5", "P4", "P3", "P2"}));
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Lodestar :: Project- P8"));
}

void TestProjects::saveAsOntoAnExistingProjectAsks_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Yes overwrites") << true;
    QTest::newRow("No writes nothing") << false;
}

// A folder and file for Foo exist before the save, so Save As must ask before it replaces them.
void TestProjects::saveAsOntoAnExistingProjectAsks() {
    QFETCH(bool, overwrite);
    RunningProgram program;
    std::filesystem::create_directory(program.home.path() / "Projects" / "Foo");
    program.home.writeFile("Projects/Foo/Foo.ini", "old");

    ScriptedMessages answers(overwrite ? ScriptedMessages::agree : ScriptedMessages::decline);
    program.saveAs(QStringLiteral("Foo"));
    QCOMPARE(texts(answers.shown), std::vector<std::string>{"Project alread exists. Overwrite?"});
    QCOMPARE(answers.shown[0].kind, MessageKind::Information);
    QCOMPARE(answers.shown[0].buttons, MessageButtons::YesNo);
    // Answering No keeps the window open for another name, and leaves the old file and the plain
    // title as they were.
    QCOMPARE(program.windows->saveProject().isVisible(), !overwrite);
    QCOMPARE(program.fileText("Projects/Foo/Foo.ini") == "old", !overwrite);
    QCOMPARE(program.main().windowTitle(),
             overwrite ? QStringLiteral("Lodestar :: Project- Foo") : QStringLiteral("Lodestar"));
    // With No, not even General.ini or a lock file is written.
    if (!overwrite) QCOMPARE(program.files(), QStringList({"Projects", "Projects/Foo", "Projects/Foo/Foo.ini"}));
}

// Each of these names must be refused by projectNameFault. They would leave the Projects folder,
// split into sub-folders, or carry a control character, and the last one is empty.
void TestProjects::hostileNamesAreRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("openSays"); // an empty name just ends Open
    QTest::newRow("parent folder") << "../x" << true;
    QTest::newRow("sub-folder") << "a/b" << true;
    QTest::newRow("backslash") << "a\\b" << true;
    QTest::newRow("dot dot") << ".." << true;
    QTest::newRow("control character") << "a\tb" << true;
    QTest::newRow("empty") << "" << false;
}

// The same fault text must be the only warning Save As shows, and, unless the name is empty, the
// only message Open shows. Neither command writes or opens anything.
void TestProjects::hostileNamesAreRefused() {
    QFETCH(QString, name);
    QFETCH(bool, openSays);
    RunningProgram program;
    // The fault is fetched first, so that the test fails on a name the checker accepts rather than
    // later on an unexpected message.
    const std::string fault = projectNameFault(fromQ(name));
    QVERIFY(!fault.empty());

    program.saveAs(name);
    QCOMPARE(texts(program.messages.shown), std::vector<std::string>{fault});
    QCOMPARE(program.messages.shown[0].kind, MessageKind::Warning);
    QVERIFY(program.windows->saveProject().isVisible());

    // Cleared so that Open's messages are counted on their own.
    program.messages.shown.clear();
    action(program.main(), "OpenM")->trigger();
    OpenProjectWindow& open = program.windows->openProject();
    open.NameEdit->setText(name);
    open.OpenButton->click();
    QCOMPARE(texts(program.messages.shown),
             openSays ? std::vector<std::string>{fault} : std::vector<std::string>{});
    // Open's window stays shown after a refusal, as Save's does.
    QVERIFY(open.isVisible());

    // No project became current, and nothing beyond the Projects folder was written.
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Lodestar"));
    QVERIFY(program.main().state().projectDir.empty());
    QCOMPARE(program.files(), QStringList{"Projects"});
}

// Sets every saved value through the widgets, saves, empties with New, and opens the project again
// through the Open window. It then checks the widgets one by one and, last, the written form of
// the whole state.
void TestProjects::roundTripThroughTheWindow() {
    RunningProgram program;
    MainWindow& main = program.main();
    OptionsWindow& options = program.windows->options();
    ProfilePage* profile = profilePage(main);
    // Each profile text field gets its own value with a non-ASCII letter, so that swapped fields
    // or lost characters show on reopening.
    for (int i = 0; i < kProfileFieldCount; ++i)
        profile->textField(static_cast<ProfileField>(i))->setText(QStringLiteral("field %1 = é").arg(i));
    profile->LanCombo->setCurrentIndex(35);
    profile->CountryCombo->setCurrentIndex(70);
    // Index 1 is read back below as Personal.
    profile->SiteTypeCombo->setCurrentIndex(1);
    profile->AdultRadio->setChecked(true);
    profile->DescMemo->setPlainText(QStringLiteral("First line.\nSecond line."));
    // Ticks two engines, which come back ticked at CheckListBox1 rows 0 and 3.
    main.setEngineTicked("ALPHA", true);
    main.setEngineTicked("gamma", true);
    // Ticking one child leaves its parent Business unticked, and that state is checked after
    // reopening.
    QTreeWidgetItem* business = sitesPage(main)->CategoryTree->topLevelItem(0);
    business->child(0)->setCheckState(0, Qt::Checked);                             // Business=Accounting
    sitesPage(main)->CategoryTree->topLevelItem(6)->setCheckState(0, Qt::Checked); // Government
    // Brings the Sites & Categories page to the front, so that the mouse clicks below land on
    // visible items.
    test::clickNavigation(main, QStringLiteral("Sites & Categories"));
    QTest::mouseClick(
        sitesPage(main)->SiteList->viewport(), Qt::LeftButton, {},
        sitesPage(main)->SiteList->visualItemRect(sitesPage(main)->SiteList->item(1)).center()); // gamma
    QListWidget* categories = sitesPage(main)->CategoryList;
    // Clicking row 1 of the category list stores that row as gamma's choice in siteChoices.
    QTest::mouseClick(categories->viewport(), Qt::LeftButton, {},
                      categories->visualItemRect(categories->item(1)).center());
    QCOMPARE(main.state().siteChoices, Lines({"gamma", "1"})); // Delta has none: nothing was picked
    // dateList is set directly, as pairs of engine and date.
    main.state().dateList = {"Alpha", "3/4/2026", "gamma", "12/1/2025"};
    startPage(main)->NotesMemo->setPlainText(QStringLiteral("note one\nnote two"));
    startPage(main)->LogMemo->setPlainText(QStringLiteral("Submitted On 3/4/2026 :: S/F 2/1"));
    options.RNameEdit->setText(QStringLiteral("Me"));
    options.FailedCheck->setChecked(true);
    options.PerPageEdit->setValue(25);
    // Kept to compare with the reopened state at the end.
    const ProjectState before = main.currentProjectState();

    program.saveAs(QStringLiteral("Trip"));
    // New empties the profile. The two option values are then cleared by hand, so that their
    // return can only come from the opened project.
    action(main, "NewM")->trigger();
    options.RNameEdit->clear();
    options.FailedCheck->setChecked(false);
    QVERIFY(profile->textField(ProfileField::Company)->text().isEmpty());
    QCOMPARE(sitesPage(main)->CheckListBox1->item(0)->checkState(), Qt::Unchecked);

    // Clicking the one listed project fills the name field, and Enter then opens it as the button
    // would.
    action(main, "OpenM")->trigger();
    OpenProjectWindow& open = program.windows->openProject();
    QVERIFY(open.isVisible());
    QCOMPARE(itemTexts(open.ProjectsList), QStringList{"Trip"});
    QTest::mouseClick(open.ProjectsList->viewport(), Qt::LeftButton, {},
                      open.ProjectsList->visualItemRect(open.ProjectsList->item(0)).center());
    QCOMPARE(open.NameEdit->text(), QStringLiteral("Trip"));
    QTest::keyClick(open.NameEdit, Qt::Key_Return);
    QVERIFY(!open.isVisible());
    QCOMPARE(main.windowTitle(), QStringLiteral("Lodestar :: Project- Trip"));

    // The widgets themselves, so that a field both directions forget cannot pass unseen.
    for (int i = 0; i < kProfileFieldCount; ++i)
        QCOMPARE(profile->textField(static_cast<ProfileField>(i))->text(), QStringLiteral("field %1 = é").arg(i));
    QCOMPARE(profile->LanCombo->currentIndex(), 35);
    QCOMPARE(profile->CountryCombo->currentIndex(), 70);
    // Index 1, set before the save, reads back as Personal.
    QCOMPARE(profile->SiteTypeCombo->currentText(), QStringLiteral("Personal"));
    QVERIFY(profile->AdultRadio->isChecked());
    QCOMPARE(profile->DescMemo->toPlainText(), QStringLiteral("First line.\nSecond line."));
    QCOMPARE(sitesPage(main)->CheckListBox1->item(0)->checkState(), Qt::Checked); // Alpha
    QCOMPARE(sitesPage(main)->CheckListBox1->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(sitesPage(main)->CheckListBox1->item(3)->checkState(), Qt::Checked); // gamma
    QCOMPARE(business->checkState(0), Qt::Unchecked);
    QCOMPARE(business->child(0)->checkState(0), Qt::Checked);
    QCOMPARE(sitesPage(main)->CategoryTree->topLevelItem(6)->checkState(0), Qt::Checked);
    QCOMPARE(startPage(main)->NotesMemo->toPlainText(), QStringLiteral("note one\nnote two"));
    QCOMPARE(startPage(main)->LogMemo->toPlainText(), QStringLiteral("Submitted On 3/4/2026 :: S/F 2/1"));
    // The date label reads today's date, the day of the save above.
    QCOMPARE(startPage(main)->DateLabel->text(), toQ(formatDate(today())));
    QCOMPARE(options.RNameEdit->text(), QStringLiteral("Me"));
    QVERIFY(options.FailedCheck->isChecked());
    QCOMPARE(categories->currentRow(), 1); // the shown site's stored choice
    const ProjectState after = main.currentProjectState();
    // Both states, written in the Save form of the project file, must match line for line. This
    // covers any saved field the widget checks above do not name.
    QCOMPARE(writeProjectLines(after, SaveVariant::Save, "x"), writeProjectLines(before, SaveVariant::Save, "x"));
}

// Opening a saved project from the start page list asks nothing and leaves it unchanged. Only an
// edit makes Exit ask to save.
void TestProjects::openedProjectIsUnchangedUntilEdited() {
    RunningProgram program;
    profilePage(program.main())->URLEdit->setText(QStringLiteral("http://shop.example/"));
    program.saveAs(QStringLiteral("Shop"));
    action(program.main(), "NewM")->trigger();
    // Cleared so that the open below is seen to ask nothing.
    program.messages.shown.clear();

    selectProject(program.main(), QStringLiteral("Shop"));
    startPage(program.main())->OpenButton->click();
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Lodestar :: Project- Shop"));
    QVERIFY(program.messages.shown.empty());
    QVERIFY(!program.main().state().changed);

    // Only an edit makes closing ask; Yes saves, with the connection lines of Save.
    profilePage(program.main())->CompanyEdit->setText(QStringLiteral("Shop Ltd"));
    action(program.main(), "ExitM")->trigger();
    QCOMPARE(texts(program.messages.shown), std::vector<std::string>{"Save current project?"});
    // 20 was never set in this test, so it is the value the options start with; the Yes answer to
    // the question wrote it.
    QVERIFY(contains(program.fileText("Projects/Shop/Shop.ini"), "\r\nConnections=20\r\n"));
}

// A project file whose Lan value is not a number stops the open with one error that names the file
// and the key.
void TestProjects::brokenProjectFileStopsTheOpen() {
    // General.ini already lists Old, so the checks below can show that the list and the file were
    // not touched.
    RunningProgram program(test::sampleDatabase(), {{"General.ini", "$Projects$\r\nOld\r\n$END$\r\n"}});
    std::filesystem::create_directory(program.home.path() / "Projects" / "Bad");
    program.home.writeFile("Projects/Bad/Bad.ini", "URL=http://bad.example/\r\nCompany=Bad Inc\r\nLan=abc\r\n");
    MainWindow& main = program.main();

    action(main, "OpenM")->trigger();
    OpenProjectWindow& open = program.windows->openProject();
    open.NameEdit->setText(QStringLiteral("Bad"));
    open.OpenButton->click();
    QCOMPARE(program.messages.shown.size(), size_t{1});
    const std::string& error = program.messages.shown[0].text;
    QCOMPARE(program.messages.shown[0].kind, MessageKind::Error);
    QVERIFY2(contains(error, "Bad.ini") && contains(error, "\"Lan\""), error.c_str());

    // What was read before the fault stays; nothing else moves and the window goes on working.
    QCOMPARE(profilePage(main)->URLEdit->text(), QStringLiteral("http://bad.example/"));
    QCOMPARE(profilePage(main)->CompanyEdit->text(), QStringLiteral("Bad Inc"));
    QVERIFY(open.isVisible());
    QCOMPARE(main.windowTitle(), QStringLiteral("Lodestar"));
    QCOMPARE(itemTexts(startPage(main)->ProjectList), QStringList{"Old"});
    QCOMPARE(program.fileText("General.ini"), std::string("$Projects$\r\nOld\r\n$END$\r\n"));
    // New still empties what the broken open left in the widgets.
    action(main, "NewM")->trigger();
    QVERIFY(profilePage(main)->URLEdit->text().isEmpty());
}

// Remove Project From List only drops the name and asks nothing. Delete asks once and removes the
// folder only on Yes; on No both the name and the folder stay.
void TestProjects::projectListCommands_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<bool>("folderKept");
    QTest::addColumn<int>("questions");
    QTest::newRow("Remove Project From List") << "RemoveProjectM" << true << QStringList{"Keep"} << true << 0;
    QTest::newRow("Delete Project, Yes") << "DeleteProjectM" << true << QStringList{"Keep"} << false << 1;
    QTest::newRow("Delete Project, No") << "DeleteProjectM" << false << QStringList{"Gone", "Keep"} << true << 1;
}

void TestProjects::projectListCommands() {
    QFETCH(QString, command);
    QFETCH(bool, agree);
    QFETCH(QStringList, list);
    QFETCH(bool, folderKept);
    QFETCH(int, questions);
    // Gone holds a sub-folder with a file, so deleting it must remove a folder tree that is not
    // empty.
    RunningProgram program(test::sampleDatabase(), {{"General.ini", "$Projects$\r\nGone\r\nKeep\r\n$END$\r\n"}});
    std::filesystem::create_directories(program.home.path() / "Projects" / "Gone" / "Saved");
    program.home.writeFile("Projects/Gone/Gone.ini", "x");
    program.home.writeFile("Projects/Gone/Saved/page.html", "x");
    program.home.writeFile("Gone", "a file of the same name beside the program"); // never touched
    const QStringList menu{"Remove Project From List", "", "Delete Project"};
    QStringList captions;
    for (const QAction* action : startPage(program.main())->ProjectList->actions())
        captions << action->text();
    QCOMPARE(captions, menu);

    ScriptedMessages answers(agree ? ScriptedMessages::agree : ScriptedMessages::decline);
    selectProject(program.main(), QStringLiteral("Gone"));
    // Commands are found by object name, so this row's command column picks the one that fires.
    program.main().findChild<QAction*>(command)->trigger();
    QCOMPARE(answers.shown.size(), size_t(questions));
    if (questions)
        QCOMPARE(answers.shown[0].text,
                 std::string("You are about to delete a project and its directory. Continue?"));
    QCOMPARE(itemTexts(startPage(program.main())->ProjectList), list);
    // General.ini must follow the list: only Keep after a removal, and both names when the delete
    // was declined.
    QCOMPARE(program.fileText("General.ini"), list.size() == 1
                                                  ? std::string("$Projects$\r\nKeep\r\n$END$\r\n")
                                                  : std::string("$Projects$\r\nGone\r\nKeep\r\n$END$\r\n"));
    QCOMPARE(std::filesystem::exists(program.home.path() / "Projects" / "Gone"), folderKept);
    QCOMPARE(program.fileText("Gone"), std::string("a file of the same name beside the program"));
}

// The Open Project window lists the folders under Projects, with or without a project file, and
// leaves plain files out. Delete there asks once and removes the chosen folder.
void TestProjects::openProjectWindowListsAndDeletes() {
    RunningProgram program;
    for (const char* name : {"A", "B"})
        std::filesystem::create_directory(program.home.path() / "Projects" / name);
    program.home.writeFile("Projects/B/B.ini", "x");
    program.home.writeFile("Projects/note.txt", "files are not projects");
    action(program.main(), "OpenM")->trigger();
    OpenProjectWindow& open = program.windows->openProject();
    QCOMPARE(open.windowTitle(), QStringLiteral("Open Project"));
    QStringList listed = itemTexts(open.ProjectsList);
    listed.sort();
    QCOMPARE(listed, QStringList({"A", "B"}));

    // Nothing selected: Delete does nothing at all.
    open.DeleteButton->click();
    QVERIFY(program.messages.shown.empty());

    // With B current, Delete asks once; B's folder and its entry go, while A and note.txt stay.
    open.ProjectsList->setCurrentItem(open.ProjectsList->findItems(QStringLiteral("B"), Qt::MatchExactly).first());
    open.DeleteButton->click();
    QCOMPARE(texts(program.messages.shown),
             std::vector<std::string>{"You are about to delete a project and its directory. Continue?"});
    QCOMPARE(program.messages.shown[0].kind, MessageKind::Warning);
    QCOMPARE(itemTexts(open.ProjectsList), QStringList{"A"});
    QCOMPARE(program.files(), QStringList({"Projects", "Projects/A", "Projects/note.txt"}));

    // A project folder made while the window was hidden shows up at the next showing.
    open.close();
    std::filesystem::create_directory(program.home.path() / "Projects" / "C");
    action(program.main(), "OpenM")->trigger();
    listed = itemTexts(open.ProjectsList);
    listed.sort();
    QCOMPARE(listed, QStringList({"A", "C"}));
}

QTEST_MAIN(TestProjects)
// The Pages box is saved into Pages.txt beside the project file, pages of the site's host only, and
// comes back when the project is opened; New empties it.
void TestProjects::pagesGoToPagesTxtAndComeBack() {
    RunningProgram program;
    MainWindow& main = program.main();
    profilePage(main)->URLEdit->setText(QStringLiteral("https://shop.example/"));
    // Three pages: the first carries a tab and a date, and the second is on another host.
    profilePage(main)->PagesMemo->setPlainText(QStringLiteral("https://shop.example/a\t2026-12-01\n"
                                                              "https://elsewhere.example/b\n"
                                                              "https://shop.example/c\n"));
    program.saveAs(QStringLiteral("Shop"));
    // Pages.txt keeps the lines of the site's host in their order, tab and date included, and
    // drops the other host's line.
    QCOMPARE(program.fileText("Projects/Shop/Pages.txt"),
             std::string("https://shop.example/a\t2026-12-01\nhttps://shop.example/c\n"));
    // The last message of the save tells how many pages were left out, here 1.
    QCOMPARE(program.messages.shown.back().text,
             std::string("1 of the Pages are not of the site's host and were left out."));
    QVERIFY(!contains(program.fileText("Projects/Shop/Shop.ini"),
                      "shop.example/a")); // the project file keeps its form

    action(main, "NewM")->trigger();
    QCOMPARE(profilePage(main)->PagesMemo->toPlainText(), QString());
    // Opens by name without the Open window; the returned bool reports success.
    QVERIFY(main.openProjectNamed("Shop"));
    QCOMPARE(profilePage(main)->PagesMemo->toPlainText(),
             QStringLiteral("https://shop.example/a\t2026-12-01\nhttps://shop.example/c\n"));
    // Reading Pages.txt back does not mark the project changed.
    QVERIFY(!main.state().changed);
}

void TestProjects::firstStartSaysWhatToDoFirst() {
    RunningProgram program; // a home with no General.ini: no project yet
    const auto* start = startPage(program.main());
    // The first-steps hint shows while no project has been saved.
    QVERIFY(start->FirstStepsLabel->isVisible());
    QCOMPARE(start->FirstStepsLabel->text(),
             QStringLiteral("No project yet: press New and name one for your web site.\n"
                            "Then fill in Site Info, tick engines in Sites & Categories and press Submit."));

    // The first project saved takes its place; removing the last one from the list brings it back.
    program.saveAs(QStringLiteral("Shop"));
    QCOMPARE(itemTexts(start->ProjectList), QStringList{"Shop"});
    // Explicitly hidden or not, whichever page is in front now.
    QVERIFY(start->FirstStepsLabel->isHidden());
    selectProject(program.main(), QStringLiteral("Shop"));
    // Removing the project from the list, without deleting it, brings the hint back once the list
    // is empty.
    program.main().findChild<QAction*>("RemoveProjectM")->trigger();
    QCOMPARE(start->ProjectList->count(), 0);
    QVERIFY(!start->FirstStepsLabel->isHidden());
}

#include "test_projects.moc"
