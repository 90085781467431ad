// The Engine Builder's work is never lost without a question: changes not saved are asked about before
// Exit, the program's end, Load DB and New DB; DB Info changes the open database instead of starting an
// empty one; a name that is a file's already is asked about; Retrieve keeps the grid and a form sent
// over its rows asks first. The window is an ordinary one that keeps its place.
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/fieldgrid.h"
#include "builder/ui/newdatabasewindow.h"
#include "builder/ui/openenginedbwindow.h"
#include "builder/ui/saveenginedbwindow.h"
#include "builderprobe.h"
#include "core/files.h"
#include "core/windowplaces.h"
#include "localhttpserver.h"
#include "mainwin/mainwindow.h"
#include "programfixture.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <functional>

using namespace lodestar;
using test::child;
using test::gridRows;
using test::RunningProgram;
using test::ScriptedMessages;
using test::statusText;

namespace {

// Two engines, as a file the builder saved.
std::string projectText(const std::string& databaseVersion) {
    // The lines are the names Zeta and Yak, the $END$ that closes them, an empty $MANUAL$ and an
    // empty $CAT SITES$ section each closed by $END$, then $VERSION$ with the database version and
    // "1.1" for the program version. That puts the database version at index 8 (Zeta 0, Yak 1,
    // $END$ 2, $MANUAL$ 3, $END$ 4, $CAT SITES$ 5, $END$ 6, $VERSION$ 7), which the DB Info test
    // edits directly.
    Lines lines{"Zeta",        "Yak",   "$END$",     "$MANUAL$",      "$END$",
                "$CAT SITES$", "$END$", "$VERSION$", databaseVersion, "1.1"};
    // Each engine's block follows the header in the order the names were listed, and is closed by
    // a line such as "$Zeta$END$".
    for (const char* name : {"Zeta", "Yak"}) {
        const Lines block = test::engineBlock(name);
        lines.insert(lines.end(), block.begin(), block.end());
        lines.push_back(std::string("$") + name + "$END$");
    }
    return joinLines(lines);
}

// The two files differ only in their database version line ("3" against "7"), so comparing a file
// with kAlpha or kBeta shows whether anything wrote over it.
const std::string kAlpha = projectText("3");
const std::string kBeta = projectText("7");

// Goes the way a user does: Load DB, type the name, click Open. Any question raised on the way is
// answered by the ScriptedMessages in scope, or otherwise by the program's own messages, which the
// tests below rely on to answer Yes.
void openNamed(EngineBuilderWindow& builder, const QString& name) {
    child<QAction>(builder, "LoadDBM")->trigger();
    child<QLineEdit>(builder.openWindow(), "NameEdit")->setText(name);
    child<QPushButton>(builder.openWindow(), "OpenButton")->click();
}

// Only the name field is set, so both version fields keep whatever was last typed into the shared
// window.
void newDatabase(EngineBuilderWindow& builder, const QString& name) {
    child<QAction>(builder, "NewDBM")->trigger();
    child<QLineEdit>(builder.newDatabaseWindow(), "NewNameEdit")->setText(name);
    child<QPushButton>(builder.newDatabaseWindow(), "OkButton")->click();
}

// Stores an engine of this name from the editor, as "Add Site" does.
void storeEngine(EngineBuilderWindow& builder, const QString& name) {
    // The editor's name field is what Add Site stores under, and storing marks the builder
    // modified.
    child<QLineEdit>(builder, "NameEdit")->setText(name);
    child<QAction>(builder, "AddSiteM")->trigger();
}

} // namespace

// Each slot builds its own RunningProgram, so no file or window state carries from one test to the
// next.
class TestBuilderChanges : public QObject {
    Q_OBJECT
private slots:
    // Closing the builder or the main window inside a test must not end the application, or the
    // slots after it would never run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void dbInfoChangesTheOpenDatabase();
    void aNameThatIsAFileAlreadyIsAskedAbout();
    void changesNotSavedAreAskedAbout();
    void aDatabaseWithoutANameIsNamedFirst();
    void retrieveKeepsTheGridAndACaptureAsks();
    void anOrdinaryWindowThatKeepsItsPlace();
};

void TestBuilderChanges::dbInfoChangesTheOpenDatabase() {
    // The program starts with Alpha.ini already in its Engine DB folder.
    RunningProgram program(test::sampleDatabase(), {{"Engine DB/Alpha.ini", kAlpha}});
    EngineBuilderWindow& builder = program.openEngineBuilder();
    // New DB and DB Info show this same window object, so the field pointers taken here serve both
    // uses.
    NewDatabaseWindow& window = builder.newDatabaseWindow();
    auto* name = child<QLineEdit>(window, "NewNameEdit");
    auto* databaseVersion = child<QLineEdit>(window, "DatabaseVersionEdit");
    auto* programVersion = child<QLineEdit>(window, "ProgramVersionEdit");
    openNamed(builder, QStringLiteral("Alpha.ini"));
    QCOMPARE(statusText(builder), QStringLiteral("Opened Engine DB/Alpha.ini."));
    // What was typed for a new database stays for the next New DB.
    child<QAction>(builder, "NewDBM")->trigger();
    // Typed and then cancelled, so the final New DB can show that DB Info did not overwrite it.
    name->setText(QStringLiteral("Typed"));
    child<QPushButton>(window, "CancelButton")->click();
    // Snapshot of the opened database, so the DB Info edit can be checked as a change to exactly
    // one line.
    const Lines opened = builder.database().lines();
    child<QAction>(builder, "DBInfoM")->trigger();
    QCOMPARE(window.windowTitle(), QStringLiteral("DB Info"));
    // DB Info fills the name without ".ini" and takes both versions from the $VERSION$ section.
    QCOMPARE(name->text(), QStringLiteral("Alpha"));
    QCOMPARE(databaseVersion->text(), QStringLiteral("3"));
    QCOMPARE(programVersion->text(), QStringLiteral("1.1"));

    // OK with the database's own name changes its version line and nothing else, on disk nothing.
    databaseVersion->setText(QStringLiteral("4"));
    child<QPushButton>(window, "OkButton")->click();
    QVERIFY(!window.isVisible());
    Lines expected = opened;
    // Index 8 holds the database version, as laid out by projectText.
    expected[8] = "4";
    QCOMPARE(builder.database().lines(), expected);
    QCOMPARE(child<QGroupBox>(builder, "SitesBox")->title(), QStringLiteral("Sites 2"));
    // The edit stays in memory; the file changes only when Save DB is used.
    QCOMPARE(program.fileText("Engine DB/Alpha.ini"), kAlpha);
    QVERIFY(builder.isWindowModified());
    // "[*]" is Qt's modification placeholder, which appears in windowTitle() as typed and is drawn
    // as "*" only while the window is modified.
    QCOMPARE(builder.windowTitle(), QStringLiteral("Alpha[*] - Engine Builder"));

    // Save DB writes it and says so.
    child<QAction>(builder, "SaveDBM")->trigger();
    // The saved text equals projectText("4"), so the edited lines serialize exactly as the helper
    // builds them.
    QCOMPARE(program.fileText("Engine DB/Alpha.ini"), projectText("4"));
    QCOMPARE(statusText(builder), QStringLiteral("Saved Engine DB/Alpha.ini: 2 engines"));
    QVERIFY(!builder.isWindowModified());
    // With a file name already set, Save DB asks nothing.
    QVERIFY(program.messages.shown.empty());

    child<QAction>(builder, "NewDBM")->trigger();
    // The window gets its New Database title back, together with the name typed before DB Info was
    // used.
    QCOMPARE(window.windowTitle(), QStringLiteral("New Database"));
    QCOMPARE(name->text(), QStringLiteral("Typed"));
    child<QPushButton>(window, "CancelButton")->click();

    // A new name is where Save DB writes next; the file under the old one stays as it is.
    child<QAction>(builder, "DBInfoM")->trigger();
    name->setText(QStringLiteral("Renamed"));
    child<QPushButton>(window, "OkButton")->click();
    // The new name is kept without ".ini"; the extension is added for the status text and for Save
    // DB.
    QCOMPARE(builder.fileName(), (program.home.path() / "Engine DB" / "Renamed").string());
    QVERIFY(builder.isWindowModified());
    QCOMPARE(statusText(builder), QStringLiteral("Save DB writes the database to Engine DB/Renamed.ini."));
    child<QAction>(builder, "SaveDBM")->trigger();
    QCOMPARE(program.fileText("Engine DB/Renamed.ini"), projectText("4"));
    // Alpha.ini still holds the version-4 text from the earlier save: the save under the new name
    // does not touch it.
    QCOMPARE(program.fileText("Engine DB/Alpha.ini"), projectText("4"));
}

void TestBuilderChanges::aNameThatIsAFileAlreadyIsAskedAbout() {
    RunningProgram program(test::sampleDatabase(),
                           {{"Engine DB/Alpha.ini", kAlpha}, {"Engine DB/Beta.ini", kBeta}});
    EngineBuilderWindow& builder = program.openEngineBuilder();
    // New DB and DB Info ask the same question when the name given belongs to an existing file.
    const std::string question = "Engine DB/Alpha.ini already exists: Save DB will write over it. Use this name?";
    // A freshly opened builder holds an empty database; this snapshot shows that the declined New
    // DB changed nothing.
    const Lines empty = builder.database().lines();

    // New DB: declined, nothing changes and the window stays for another name.
    {
        // Questions asked inside this block are declined and recorded in no.shown instead of the
        // program's messages.
        ScriptedMessages no(ScriptedMessages::decline);
        newDatabase(builder, QStringLiteral("Alpha"));
        QCOMPARE(no.shown.size(), size_t{1});
        QCOMPARE(no.shown[0].text, question);
        QCOMPARE(no.shown[0].buttons, MessageButtons::YesNo);
    }
    QVERIFY(builder.newDatabaseWindow().isVisible());
    QCOMPARE(builder.database().lines(), empty);
    QVERIFY(builder.fileName().empty());
    // Yes: the new database takes the name, and the file is written only by Save DB.
    newDatabase(builder, QStringLiteral("Alpha"));
    QVERIFY(!builder.newDatabaseWindow().isVisible());
    QCOMPARE(builder.fileName(), (program.home.path() / "Engine DB" / "Alpha").string());
    QCOMPARE(statusText(builder), QStringLiteral("New database Alpha: Save DB writes it to Engine DB/Alpha.ini."));
    // Taking the name writes nothing: Alpha.ini still holds kAlpha.
    QCOMPARE(program.fileText("Engine DB/Alpha.ini"), kAlpha);
    QVERIFY(builder.isWindowModified());

    // DB Info giving the name of another file: declined, the name stays.
    openNamed(builder, QStringLiteral("Beta.ini")); // the new database is answered Yes: saved
    QCOMPARE(program.fileText("Engine DB/Alpha.ini"), joinLines(BuilderDatabase::emptyLines()));
    // Alpha.ini is restored, so the final check can show that the declined DB Info did not write
    // over it.
    program.home.writeFile("Engine DB/Alpha.ini", kAlpha);
    {
        ScriptedMessages no(ScriptedMessages::decline);
        child<QAction>(builder, "DBInfoM")->trigger();
        child<QLineEdit>(builder.newDatabaseWindow(), "NewNameEdit")->setText(QStringLiteral("Alpha"));
        child<QPushButton>(builder.newDatabaseWindow(), "OkButton")->click();
        QCOMPARE(no.shown.size(), size_t{1});
        QCOMPARE(no.shown[0].text, question);
    }
    QVERIFY(builder.newDatabaseWindow().isVisible());
    // The file name is still Beta.ini's full path, with the extension it was opened under.
    QCOMPARE(builder.fileName(), (program.home.path() / "Engine DB" / "Beta.ini").string());
    // A declined rename leaves the just-opened database unmodified.
    QVERIFY(!builder.isWindowModified());
    QCOMPARE(program.fileText("Engine DB/Alpha.ini"), kAlpha);
}

void TestBuilderChanges::changesNotSavedAreAskedAbout() {
    // Each step is a way of leaving the database held: a label, the action that tries it, and a
    // test of whether it went ahead.
    struct Step {
        const char* what;
        std::function<void(RunningProgram&, EngineBuilderWindow&)> take;
        // Whether the step was taken: the builder holds something else or is gone from the screen.
        std::function<bool(RunningProgram&, EngineBuilderWindow&)> taken;
    };
    // True while the builder still has Alpha.ini open with the engine Added stored in it.
    const auto holdsAlpha = [](EngineBuilderWindow& b) {
        return b.fileName().ends_with("Alpha.ini") && b.database().listedName("Added") == "Added";
    };
    // Four steps, each run with three answers: 12 runs in all.
    const Step steps[] = {
        {"Exit", [](RunningProgram&, EngineBuilderWindow& b) { child<QAction>(b, "ExitM")->trigger(); },
         [](RunningProgram&, EngineBuilderWindow& b) { return !b.isVisible(); }},
        {"the program's end", [](RunningProgram& p, EngineBuilderWindow&) { p.main().close(); },
         [](RunningProgram& p, EngineBuilderWindow&) { return !p.main().isVisible(); }},
        {"Load DB", [](RunningProgram&, EngineBuilderWindow& b) { openNamed(b, QStringLiteral("Beta.ini")); },
         [holdsAlpha](RunningProgram&, EngineBuilderWindow& b) {
             // Load DB has gone ahead once Alpha is no longer held and the open window has closed.
             return !holdsAlpha(b) && !b.openWindow().isVisible();
         }},
        {"New DB", [](RunningProgram&, EngineBuilderWindow& b) { newDatabase(b, QStringLiteral("Gamma")); },
         [holdsAlpha](RunningProgram&, EngineBuilderWindow& b) {
             return !holdsAlpha(b) && !b.newDatabaseWindow().isVisible();
         }},
    };
    for (const Step& step : steps)
        for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::No, MessageAnswer::Yes}) {
            // The label names the step and the answer, so a failing QVERIFY2 tells which of the 12
            // runs broke; the plain QCOMPAREs carry no label.
            const QByteArray label = QByteArray(step.what) + " answered " +
                                     (answer == MessageAnswer::Yes  ? "Yes"
                                      : answer == MessageAnswer::No ? "No"
                                                                    : "Cancel");
            // A fresh program for each run, so one run's save or exit cannot affect the next.
            RunningProgram program(test::sampleDatabase(),
                                   {{"Engine DB/Alpha.ini", kAlpha}, {"Engine DB/Beta.ini", kBeta}});
            EngineBuilderWindow& builder = program.openEngineBuilder();
            openNamed(builder, QStringLiteral("Alpha.ini"));
            QVERIFY2(!builder.isWindowModified(), label);
            storeEngine(builder, QStringLiteral("Added"));
            QCOMPARE(statusText(builder), QStringLiteral("Stored Added"));
            QVERIFY2(builder.isWindowModified(), label);
            QCOMPARE(builder.windowTitle(), QStringLiteral("Alpha[*] - Engine Builder"));
            // What a Yes must write to Alpha.ini.
            const Lines held = builder.database().lines();

            ScriptedMessages answers(answer);
            step.take(program, builder);
            QVERIFY2(!answers.shown.empty(), label);
            // The question names the database by its file name without ".ini".
            QCOMPARE(answers.shown[0].text, "Save changes to Alpha?");
            QCOMPARE(answers.shown[0].buttons, MessageButtons::YesNoCancel);
            // Cancel must stop the step completely; No and Yes must both let it go ahead.
            if (answer == MessageAnswer::Cancel) {
                // Everything as it was: the database, its file, the windows.
                QVERIFY2(!step.taken(program, builder), label);
                QCOMPARE(builder.database().lines(), held);
                QVERIFY2(builder.isVisible() && program.main().isVisible(), label);
                QVERIFY2(builder.isWindowModified(), label);
            } else {
                QVERIFY2(step.taken(program, builder), label);
            }
            // The file changes only on Yes.
            const bool saved = program.fileText("Engine DB/Alpha.ini") == joinLines(held);
            QVERIFY2(saved == (answer == MessageAnswer::Yes), label);
            if (!saved) QCOMPARE(program.fileText("Engine DB/Alpha.ini"), kAlpha);
            // Beta.ini is never written, not even by Load DB, which only reads it.
            QCOMPARE(program.fileText("Engine DB/Beta.ini"), kBeta);
            // Exactly one question per run: after the builder's own question, the program's end
            // does not ask again.
            QCOMPARE(answers.shown.size(), size_t{1});
        }
}

void TestBuilderChanges::aDatabaseWithoutANameIsNamedFirst() {
    // A program with no files given has no Engine DB folder.
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    storeEngine(builder, QStringLiteral("Added"));
    // With no database name, the title is the bare window name.
    QCOMPARE(builder.windowTitle(), QStringLiteral("Engine Builder[*]"));
    QVERIFY(builder.isWindowModified());

    // Yes with nowhere to save: the save window asks for the name and Exit waits for it.
    child<QAction>(builder, "ExitM")->trigger();
    // The default answer Yes finds nowhere to save, so the save window opens and Exit waits
    // instead of closing.
    QCOMPARE(program.messages.shown.size(), size_t{1});
    QCOMPARE(program.messages.shown[0].text, "Save changes to the Engine Builder's database?");
    QVERIFY(builder.isVisible());
    QVERIFY(builder.saveWindow().isVisible());
    // The Engine DB folder is not created until a name is given.
    QVERIFY(!program.files().contains(QStringLiteral("Engine DB")));
    child<QLineEdit>(builder.saveWindow(), "SaveNameEdit")->setText(QStringLiteral("Mine"));
    child<QPushButton>(builder.saveWindow(), "SaveButton")->click();
    // The single stored engine is counted as "1 engine".
    QCOMPARE(statusText(builder), QStringLiteral("Saved Engine DB/Mine.ini: 1 engine"));
    QCOMPARE(builder.windowTitle(), QStringLiteral("Mine[*] - Engine Builder"));
    QVERIFY(!builder.isWindowModified());
    child<QAction>(builder, "ExitM")->trigger();
    QVERIFY(!builder.isVisible());
    // Exit after the save asks nothing, so the count of questions stays at 1.
    QCOMPARE(program.messages.shown.size(), size_t{1});

    // A "No" holds for the changes it was given about: the program's end does not ask again, but a
    // later change is asked about.
    program.openEngineBuilder();
    // openEngineBuilder shows the same builder object again, so the builder reference still
    // applies.
    storeEngine(builder, QStringLiteral("Second"));
    {
        // Trace: Second, then Exit asks (1) and the No closes the builder; it reopens still
        // modified; Third, then Exit asks again (2); the program's end, covered by that No, asks
        // nothing: 2 in all.
        ScriptedMessages no(ScriptedMessages::decline);
        child<QAction>(builder, "ExitM")->trigger();
        QVERIFY(!builder.isVisible());
        program.openEngineBuilder();
        QVERIFY(builder.isWindowModified()); // still not saved
        storeEngine(builder, QStringLiteral("Third"));
        child<QAction>(builder, "ExitM")->trigger();
        program.main().close();
        QCOMPARE(no.shown.size(), size_t{2});
    }
    QVERIFY(!program.main().isVisible());
}

void TestBuilderChanges::retrieveKeepsTheGridAndACaptureAsks() {
    // A local server serves the form's target page, so Retrieve needs no outside network.
    test::LocalHttpServer server;
    server.setPage("/submit", "<!DOCTYPE html><html><body>the submit page</body></html>");
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    auto* grid = child<FieldGrid>(builder, "Grid1");
    auto* cgi = child<QLineEdit>(builder, "CgiEdit");
    auto* method = child<QComboBox>(builder, "MethodCombo");
    // Two filled rows and one empty row; the question counts only the 2 filled ones.
    grid->setRows({{"url", "$URL$"}, {"title", "$URLTITLE$"}, {}});
    cgi->setText(QStringLiteral("http://kept.example/cgi"));
    // An address with "?" is a form sent with GET: loading it replaces the grid, after the question.
    const QString address = server.url(QStringLiteral("/submit?x=1&y=%24URL%24"));
    child<QLineEdit>(builder, "SubmitEdit")->setText(address);
    {
        ScriptedMessages no(ScriptedMessages::decline);
        child<QPushButton>(builder, "RetrieveButton")->click();
        // Retrieving is asynchronous, so the question is waited for, for up to 30 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(no.shown.size(), size_t{1}, 30000);
        QCOMPARE(no.shown[0].text, "Replace the 2 fields with the form just sent?");
        QCOMPARE(no.shown[0].buttons, MessageButtons::YesNo);
    }
    // After the decline, the grid, the CGI field and the method are all exactly as they were
    // before.
    QCOMPARE(gridRows(grid), (QStringList{"url|$URL$", "title|$URLTITLE$", "|"}));
    QCOMPARE(cgi->text(), QStringLiteral("http://kept.example/cgi"));
    QCOMPARE(method->currentText(), QStringLiteral("POST"));

    // This time the question is answered Yes by the program's messages.
    child<QPushButton>(builder, "RetrieveButton")->click();
    // The grid becomes the query's fields, x=1 and y=$URL$, without the empty row.
    QTRY_COMPARE_WITH_TIMEOUT(gridRows(grid), (QStringList{"x|1", "y|$URL$"}), 30000);
    // Only the Yes question is recorded here; the declined one went to no.shown.
    QCOMPARE(program.messages.shown.size(), size_t{1});
    QCOMPARE(method->currentText(), QStringLiteral("GET"));
    const QString sentTo = server.url(QStringLiteral("/submit"));
    // The CGI field takes the address without its query.
    QCOMPARE(cgi->text(), sentTo);
    // Waited for, since the status text may be set after the grid is filled.
    QTRY_COMPARE(statusText(builder), QStringLiteral("Captured 2 fields of the form sent to ") + sentTo);
}

void TestBuilderChanges::anOrdinaryWindowThatKeepsItsPlace() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    // Unlike its dialogs, the builder is not kept on top.
    QVERIFY(!(builder.windowFlags() & Qt::WindowStaysOnTopHint));
    // The size is grown to at least minimumSizeHint, so the size set here is not adjusted by the
    // window and the comparison can be exact.
    const QRect place(QPoint(12, 34), builder.size().expandedTo(builder.minimumSizeHint()));
    builder.setGeometry(place);
    child<QAction>(builder, "ExitM")->trigger();
    // Exit stores the window's place in the home folder under "EngineBuilder".
    const auto kept = readWindowPlace(program.home.path(), "EngineBuilder");
    QVERIFY(kept);
    QCOMPARE(QRect(kept->x, kept->y, kept->width, kept->height), place);
    // Shown again, and in the next run, where it was left.
    program.openEngineBuilder();
    QCOMPARE(builder.geometry(), place);
    // A second window built from the same home reads the stored place, as the next run of the
    // program would.
    EngineBuilderWindow next(program.home.path());
    next.show();
    // The geometry is compared only after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.geometry(), place);
}

QTEST_MAIN(TestBuilderChanges)
#include "test_builderchanges.moc"
