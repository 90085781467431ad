// The Engine Builder's engine DB projects: New Database (and DB Info), Save DB and the save window
// with its overwrite question, the open window with its list and Delete, and names that are refused.
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/newdatabasewindow.h"
#include "builder/ui/openenginedbwindow.h"
#include "builder/ui/saveenginedbwindow.h"
#include "core/files.h"
#include "mainwin/mainwindow.h"
#include "programfixture.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace lodestar;
using test::child;
using test::RunningProgram;
using test::ScriptedMessages;

namespace {

// Sets all three fields each time, so an empty QString clears a version instead of keeping an
// earlier one.
void newDatabase(EngineBuilderWindow& builder, const QString& name, const QString& dbVersion,
                 const QString& programVersion) {
    child<QAction>(builder, "NewDBM")->trigger();
    NewDatabaseWindow& window = builder.newDatabaseWindow();
    child<QLineEdit>(window, "NewNameEdit")->setText(name);
    child<QLineEdit>(window, "DatabaseVersionEdit")->setText(dbVersion);
    child<QLineEdit>(window, "ProgramVersionEdit")->setText(programVersion);
    child<QPushButton>(window, "OkButton")->click();
}

// Presses Return in the name field instead of a button, so Return must trigger the save.
void saveAs(EngineBuilderWindow& builder, const QString& name) {
    SaveEngineDbWindow& window = builder.saveWindow();
    child<QLineEdit>(window, "SaveNameEdit")->setText(name);
    QTest::keyClick(child<QLineEdit>(window, "SaveNameEdit"), Qt::Key_Return);
}

void openNamed(EngineBuilderWindow& builder, const QString& name) {
    child<QAction>(builder, "LoadDBM")->trigger();
    OpenEngineDbWindow& window = builder.openWindow();
    child<QLineEdit>(window, "NameEdit")->setText(name);
    child<QPushButton>(window, "OpenButton")->click();
}

// An empty database with database version 3 and program version 1.1, with CRLF line ends: what
// Save DB writes for New Database "Alpha", "3", "1.1".
const std::string kAlpha = "$END$\r\n$MANUAL$\r\n$END$\r\n$CAT SITES$\r\n$END$\r\n$VERSION$\r\n3\r\n1.1\r\n";

} // namespace

class TestBuilderProjects : public QObject {
    Q_OBJECT
private slots:
    // Keeps the application running when the last window closes, so later slots still run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void windowTexts();
    void newDatabaseThenSaveDb();
    void saveWindowAsksBeforeOverwriting();
    void openListsAndReadsEveryLineEnd();
    void openRefusesWhatItCannotRead();
    void deleteAsksAndKeepsTheDatabase();
    void hostileNamesAreRefused();
    void namesWithDotsInsideOpenAndDelete();
};

void TestBuilderProjects::windowTexts() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    QCOMPARE(builder.newDatabaseWindow().windowTitle(), QStringLiteral("New Database"));
    QCOMPARE(builder.saveWindow().windowTitle(), QStringLiteral("Save Engine DB Project"));
    QCOMPARE(builder.openWindow().windowTitle(), QStringLiteral("Open Engine DB Project"));
    // All three dialogs are kept on top, unlike the builder itself.
    for (QWidget* w : {static_cast<QWidget*>(&builder.newDatabaseWindow()),
                       static_cast<QWidget*>(&builder.saveWindow()), static_cast<QWidget*>(&builder.openWindow())})
        QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // The AddCheck box exists but is disabled.
    QVERIFY(!builder.newDatabaseWindow().findChild<QWidget*>(QStringLiteral("AddCheck"))->isEnabled());
    // "DB Info" is the same window.
    child<QAction>(builder, "DBInfoM")->trigger();
    QVERIFY(builder.newDatabaseWindow().isVisible());
    child<QPushButton>(builder.newDatabaseWindow(), "CancelButton")->click();
    QVERIFY(!builder.newDatabaseWindow().isVisible());
}

void TestBuilderProjects::newDatabaseThenSaveDb() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    newDatabase(builder, QStringLiteral("Alpha"), QStringLiteral("3"), QStringLiteral("1.1"));
    QVERIFY(!builder.newDatabaseWindow().isVisible());
    // The name from New Database is kept without ".ini".
    QCOMPARE(builder.fileName(), (program.home.path() / "Engine DB" / "Alpha").string());
    QVERIFY(!program.files().contains(QStringLiteral("Engine DB"))); // nothing written yet
    // Cleared so that only what Save DB asks is counted.
    program.messages.shown.clear();
    // The Engine DB folder is made when missing, and Save DB asks nothing, also the second time.
    child<QAction>(builder, "SaveDBM")->trigger();
    // The folder is created and the file holds exactly kAlpha.
    QCOMPARE(program.fileText("Engine DB/Alpha.ini"), kAlpha);
    child<QAction>(builder, "SaveDBM")->trigger();
    QVERIFY(program.messages.shown.empty());
    QVERIFY(!builder.saveWindow().isVisible());
}

void TestBuilderProjects::saveWindowAsksBeforeOverwriting() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    // Without a file name, Save DB shows the save window.
    child<QAction>(builder, "SaveDBM")->trigger();
    QVERIFY(builder.saveWindow().isVisible());
    saveAs(builder, QStringLiteral("Alpha"));
    QVERIFY(!builder.saveWindow().isVisible());
    // A name given in the save window is kept with ".ini", unlike a name from New Database.
    QCOMPARE(builder.fileName(), (program.home.path() / "Engine DB" / "Alpha.ini").string());
    QVERIFY(program.messages.shown.empty());

    // Version 9 and an empty program version mark this database in the file, so it can be told
    // apart from the saved Alpha.
    newDatabase(builder, QStringLiteral("Other"), QStringLiteral("9"), QString());
    {
        ScriptedMessages no(ScriptedMessages::decline);
        // Save DB As shows the save window even though a file name is set.
        child<QAction>(builder, "SaveDBAsM")->trigger();
        saveAs(builder, QStringLiteral("Alpha"));
        QCOMPARE(no.shown.size(), size_t{1});
        // The question's text is compared as the program shows it, spelling included.
        QCOMPARE(no.shown[0].text, "Engine DB alread exists. Overwrite?");
        QCOMPARE(no.shown[0].kind, MessageKind::Information);
        QCOMPARE(no.shown[0].buttons, MessageButtons::YesNo);
        QVERIFY(builder.saveWindow().isVisible()); // declined: the window stays, the file too
        // The file has no version-9 line, so the declined overwrite wrote nothing.
        QCOMPARE(program.fileText("Engine DB/Alpha.ini").find("\r\n9\r\n"), std::string::npos);
    }
    // A declined question empties nothing; a save empties the other windows' name fields.
    auto* newName = child<QLineEdit>(builder.newDatabaseWindow(), "NewNameEdit");
    auto* openName = child<QLineEdit>(builder.openWindow(), "NameEdit");
    openName->setText(QStringLiteral("typed"));
    QCOMPARE(newName->text(), QStringLiteral("Other"));
    // This time the program's Yes lets the save write over the file.
    saveAs(builder, QStringLiteral("Alpha"));
    QVERIFY(!builder.saveWindow().isVisible());
    QVERIFY(program.fileText("Engine DB/Alpha.ini").find("$VERSION$\r\n9\r\n") != std::string::npos);
    // The successful save empties the New Database and open windows' name fields.
    QVERIFY(newName->text().isEmpty() && openName->text().isEmpty());
    // Opening empties the save window's and the New Database window's.
    newName->setText(QStringLiteral("typed"));
    openNamed(builder, QStringLiteral("Alpha.ini"));
    QVERIFY(newName->text().isEmpty());
    QVERIFY(child<QLineEdit>(builder.saveWindow(), "SaveNameEdit")->text().isEmpty());
}

void TestBuilderProjects::openListsAndReadsEveryLineEnd() {
    RunningProgram program(test::sampleDatabase(),
                           {{"Engine DB/Two.ini", "Zeta\r\nAlpha\r\n$END$\r\n$MANUAL$\r\n$END$\r\n$CAT SITES$\r\n"
                                                  "$END$\r\n$VERSION$\r\n1\r\n2\r\n"},
                            {"Engine DB/Lf.ini", "Zeta\nAlpha\n$END$\n$MANUAL$\n$END$\n$CAT SITES$\n$END$\n"
                                                 "$VERSION$\n1\n2\n"}});
    // A folder inside Engine DB must not appear in the list.
    std::filesystem::create_directory(program.home.path() / "Engine DB" / "Folder");
    EngineBuilderWindow& builder = program.openEngineBuilder();
    child<QAction>(builder, "LoadDBM")->trigger();
    OpenEngineDbWindow& window = builder.openWindow();
    auto* projects = child<QListWidget>(window, "ProjectsList");
    QStringList listed = test::itemTexts(projects);
    // Sorted, so the check does not depend on the order the folder is read in.
    listed.sort();
    QCOMPARE(listed, (QStringList{"Lf.ini", "Two.ini"})); // files only
    // A click copies the entry into the name field; Open reads it.
    const auto two = projects->findItems(QStringLiteral("Two.ini"), Qt::MatchExactly).first();
    // Clicks the centre of the item's rectangle in the list's viewport.
    QTest::mouseClick(projects->viewport(), Qt::LeftButton, {}, projects->visualItemRect(two).center());
    QCOMPARE(child<QLineEdit>(window, "NameEdit")->text(), QStringLiteral("Two.ini"));
    child<QPushButton>(window, "OpenButton")->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(child<QGroupBox>(builder, "SitesBox")->title(), QStringLiteral("Sites 2"));
    // The names are shown as Alpha, Zeta although the file lists Zeta first.
    QCOMPARE(test::itemTexts(child<QListWidget>(builder, "EngineList")), (QStringList{"Alpha", "Zeta"}));
    QCOMPARE(builder.fileName(), (program.home.path() / "Engine DB" / "Two.ini").string());
    const Lines crlf = builder.database().lines();
    openNamed(builder, QStringLiteral("Lf.ini"));
    // The LF file gives the same lines as its CRLF twin.
    QCOMPARE(builder.database().lines(), crlf);

    // The list is filled afresh at every showing.
    window.close();
    // A file added while the window is closed must appear the next time the window is shown.
    program.home.writeFile("Engine DB/New.ini", kAlpha);
    child<QAction>(builder, "LoadDBM")->trigger();
    QCOMPARE(projects->count(), 3);
}

void TestBuilderProjects::openRefusesWhatItCannotRead() {
    // The header is complete, but engine X's block has fewer lines than a full block.
    const std::string cut = "X\r\n$END$\r\n$MANUAL$\r\n$END$\r\n$CAT SITES$\r\n$END$\r\n$VERSION$\r\n\r\n\r\n"
                            "$X$\r\nh\r\ns\r\n$X$END$\r\n";
    RunningProgram program(test::sampleDatabase(),
                           {{"Engine DB/Open.ini", "Zeta\r\nAlpha\r\n"}, {"Engine DB/Cut.ini", cut}});
    EngineBuilderWindow& builder = program.openEngineBuilder();
    // The database already held, which every failed open must leave as it was.
    newDatabase(builder, QStringLiteral("Kept"), QStringLiteral("5"), QString());
    const Lines before = builder.database().lines();
    const std::string folder = (program.home.path() / "Engine DB").string();
    // One file whose name list has no closing $END$ and one that does not exist; each gives its
    // own error.
    const std::pair<const char*, std::string> cases[] = {
        {"Open.ini",
         "Cannot open " + folder + "/Open.ini: the list of engine names is not closed by a line \"$END$\"."},
        {"Missing.ini", "Cannot open file " + folder + "/Missing.ini: No such file or directory"},
    };
    for (const auto& [name, message] : cases) {
        program.messages.shown.clear();
        openNamed(builder, QString::fromLatin1(name));
        QCOMPARE(program.messages.shown.size(), size_t{1});
        QCOMPARE(program.messages.shown[0].kind, MessageKind::Error);
        QCOMPARE(program.messages.shown[0].text, message);
        QCOMPARE(builder.database().lines(), before);
        // The file name stays the Kept database's, without ".ini".
        QCOMPARE(builder.fileName(), folder + "/Kept");
        // The open window stays up so another name can be tried.
        QVERIFY(builder.openWindow().isVisible());
    }

    // An engine whose block is cut short leaves the editor cleared and says why.
    openNamed(builder, QStringLiteral("Cut.ini"));
    auto* list = child<QListWidget>(builder, "EngineList");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // The editor is reset to a default EngineEditor.
    QVERIFY(builder.editor() == EngineEditor{});
    QCOMPARE(builder.statusBar()->currentMessage(),
             QStringLiteral("The block of X is cut short. The editor was cleared."));
}

void TestBuilderProjects::deleteAsksAndKeepsTheDatabase() {
    RunningProgram program(test::sampleDatabase(),
                           {{"Engine DB/Alpha.ini", kAlpha}, {"Engine DB/Beta.ini", kAlpha}});
    EngineBuilderWindow& builder = program.openEngineBuilder();
    openNamed(builder, QStringLiteral("Alpha.ini"));
    // The open database, which deleting its own file must not change.
    const Lines held = builder.database().lines();
    child<QAction>(builder, "LoadDBM")->trigger();
    OpenEngineDbWindow& window = builder.openWindow();
    auto* projects = child<QListWidget>(window, "ProjectsList");
    auto* deleteButton = child<QPushButton>(window, "DeleteButton");

    // Nothing selected: the question, then nothing. Declined: nothing.
    program.messages.shown.clear();
    // With nothing selected, the question is still asked and answered Yes, yet nothing is deleted.
    deleteButton->click();
    QCOMPARE(program.messages.shown.size(), size_t{1});
    QCOMPARE(program.messages.shown[0].text, "You are about to delete a engine DB. Continue?");
    QCOMPARE(program.messages.shown[0].kind, MessageKind::Warning);
    QCOMPARE(program.messages.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(projects->count(), 2);
    projects->setCurrentItem(projects->findItems(QStringLiteral("Alpha.ini"), Qt::MatchExactly).first());
    {
        ScriptedMessages no(ScriptedMessages::decline);
        deleteButton->click();
    }
    QCOMPARE(projects->count(), 2);

    // Answered Yes with Alpha.ini selected: the file and its list entry go.
    deleteButton->click();
    QCOMPARE(test::itemTexts(projects), QStringList{"Beta.ini"});
    QVERIFY(!program.files().contains(QStringLiteral("Engine DB/Alpha.ini")));
    QCOMPARE(builder.database().lines(), held);

    // A file that stays: the failure message.
    std::filesystem::remove(program.home.path() / "Engine DB" / "Beta.ini");
    // Beta.ini becomes a folder with something in it, so removing it as a file fails.
    std::filesystem::create_directories(program.home.path() / "Engine DB" / "Beta.ini" / "inside");
    projects->clear();
    // The list is filled by hand so that Delete is tried on this exact name.
    projects->addItem(QStringLiteral("Beta.ini"));
    projects->setCurrentRow(0);
    program.messages.shown.clear();
    deleteButton->click();
    // Two messages: the question, then the failure.
    QCOMPARE(program.messages.shown.size(), size_t{2});
    QCOMPARE(program.messages.shown[1].text, "Could not delete file. See help file for details.");
    QCOMPARE(program.messages.shown[1].kind, MessageKind::Warning);

    // A name that would lead outside the folder is refused, saying why.
    projects->clear();
    // A name that reaches the home folder above Engine DB.
    projects->addItem(QStringLiteral("../DB.ini"));
    projects->setCurrentRow(0);
    program.messages.shown.clear();
    deleteButton->click();
    QCOMPARE(program.messages.shown.size(), size_t{2});
    QCOMPARE(program.messages.shown[1].text,
             "\"../DB.ini\" cannot be an engine DB project name: it would lead outside the Engine DB folder.");
    // The file outside the folder still exists.
    QVERIFY(std::filesystem::exists(program.home.path() / "DB.ini"));
}

void TestBuilderProjects::namesWithDotsInsideOpenAndDelete() {
    // The name contains ".." only inside a part, not as a path step, so it is accepted.
    RunningProgram program(test::sampleDatabase(), {{"Engine DB/v1..2.ini", "Zeta\r\n" + kAlpha}});
    EngineBuilderWindow& builder = program.openEngineBuilder();
    openNamed(builder, QStringLiteral("v1..2.ini"));
    QVERIFY(program.messages.shown.empty());
    QCOMPARE(test::itemTexts(child<QListWidget>(builder, "EngineList")), QStringList{"Zeta"});
    // Only the ".ini" ending is removed for the title; the dots inside stay.
    QCOMPARE(builder.windowTitle(), QStringLiteral("v1..2[*] - Engine Builder"));

    child<QAction>(builder, "LoadDBM")->trigger();
    auto* projects = child<QListWidget>(builder.openWindow(), "ProjectsList");
    projects->setCurrentRow(0);
    child<QPushButton>(builder.openWindow(), "DeleteButton")->click();
    QCOMPARE(projects->count(), 0);
    // Deleting it shows only the question and no refusal.
    QCOMPARE(program.messages.shown.size(), size_t{1}); // the question only
    QVERIFY(!std::filesystem::exists(program.home.path() / "Engine DB" / "v1..2.ini"));
}

void TestBuilderProjects::hostileNamesAreRefused() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    // Safe is the name that every refused attempt below must leave in place.
    newDatabase(builder, QStringLiteral("Safe"), QString(), QString());
    // A new name may not lead outside Engine DB/ nor hold "\\" or control characters; a name to open
    // only may not lead outside (the others are read, and here are not found).
    for (const char* name : {"../Escape", "a/b", "a\\b", "..", "tab\there"}) {
        program.messages.shown.clear();
        // Three tries for each name: New Database, Save DB As and Open, so exactly 3 messages.
        newDatabase(builder, QString::fromUtf8(name), QString(), QString());
        child<QAction>(builder, "SaveDBAsM")->trigger();
        saveAs(builder, QString::fromUtf8(name));
        openNamed(builder, QString::fromUtf8(name));
        QCOMPARE(program.messages.shown.size(), size_t{3});
        // Only names with "/" or exactly ".." lead outside the folder. For "a\\b" and "tab\there",
        // New Database and the save refuse the name while Open looks for the file and does not
        // find it; for "a/b" all three refuse.
        const bool leaves =
            std::string_view(name).find('/') != std::string_view::npos || std::string_view(name) == "..";
        for (size_t i = 0; i < 3; ++i) {
            const std::string& text = program.messages.shown[i].text;
            const char* expected = i < 2 || leaves ? "cannot be an engine DB project name" : "Cannot open file";
            QVERIFY2(text.find(expected) != std::string::npos, text.c_str());
        }
        QCOMPARE(builder.fileName(), (program.home.path() / "Engine DB" / "Safe").string());
    }
    QStringList files = program.files();
    // Only Projects is there: no refused name created the Engine DB folder or any file.
    QCOMPARE(files, QStringList{"Projects"});
    // "../Escape" wrote nothing beside the home folder either.
    QVERIFY(!std::filesystem::exists(program.home.path().parent_path() / "Escape.ini"));
}

QTEST_MAIN(TestBuilderProjects)
#include "test_builderprojects.moc"
