// What a new user meets in the first hour: a home made where --home points, New asking for the
// project's name, and commands that wipe a project's history asking first.
#include "core/files.h"
#include "data/ui/saveprojectwindow.h"
#include "mainwin/mainwindow.h"
#include "mainwin/profilepage.h"
#include "mainwin/reportpage.h"
#include "mainwin/sitespage.h"
#include "mainwin/startpage.h"
#include "programfixture.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace lodestar;
using test::RunningProgram;
using test::ScriptedMessages;

namespace {

// Keeps only the text of each shown message, in order, so that a whole run of questions can be
// checked in one comparison without their kinds and buttons.
std::vector<std::string> texts(const std::vector<ScriptedMessages::Shown>& shown) {
    std::vector<std::string> all;
    for (const auto& message : shown)
        all.push_back(message.text);
    return all;
}

} // namespace

class TestFirstHour : public QObject {
    Q_OBJECT
private slots:
    // Closing a test's windows must not quit the application, because the later slots in the same
    // run still need its event loop.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void wipingHistoryAsksFirst_data();
    void wipingHistoryAsksFirst();
    void newWithNothingOpenAsksForTheNameAtOnce();
    void newWithAProjectOpenAsksAndThenForTheName();
    void theProgramMakesAHomeOnlyOfANewOrEmptyFolder_data();
    void theProgramMakesAHomeOnlyOfANewOrEmptyFolder();
};

// The four rows cross the two commands with the two answers, so each command is checked both
// carried out and cancelled.
void TestFirstHour::wipingHistoryAsksFirst_data() {
    QTest::addColumn<bool>("report"); // Reset Report, else Clear All Submitted Dates
    QTest::addColumn<bool>("agree");
    QTest::newRow("Reset Report, OK") << true << true;
    QTest::newRow("Reset Report, Cancel") << true << false;
    QTest::newRow("Clear All Submitted Dates, OK") << false << true;
    QTest::newRow("Clear All Submitted Dates, Cancel") << false << false;
}

// Each effect of the answer is prepared so it can be told apart afterwards: dates to clear, a
// report row to reset, a clean changed flag and a known status text.
void TestFirstHour::wipingHistoryAsksFirst() {
    QFETCH(bool, report);
    QFETCH(bool, agree);
    RunningProgram program;
    MainWindow& main = program.main();
    // The list holds name and date pairs, so these four entries make the "2 engines" the Clear All
    // Submitted Dates question counts.
    const Lines dates{"Alpha", "1/2/2026", "gamma", "3/4/2026"};
    main.state().dateList = dates;
    const ReportRow alpha{"Alpha", "1/2/2026", "3", "1", "404::Not Found"};
    main.reportTable().rows[0] = alpha;
    // Puts the row into the grid, which shows the stored "404::Not Found" as "404 Not Found", the
    // text read back from column 4 when the row survives.
    main.showReportTable();
    // Cleared after the setup so that only the command itself can set the flag checked below.
    main.state().changed = false;
    // A known status text lets a Cancel be seen to leave the status panel alone.
    main.showHint(QStringLiteral("before"));

    // Made only now, so the one question counted below is the command's own and not anything shown
    // during setup.
    ScriptedMessages answers(agree ? ScriptedMessages::agree : ScriptedMessages::decline);
    if (report)
        reportPage(main)->ResetReportM->trigger();
    else
        action(main, "ClearAllDatesM")->trigger();
    QCOMPARE(answers.shown.size(), size_t{1});
    QCOMPARE(answers.shown[0].kind, MessageKind::Warning);
    QCOMPARE(answers.shown[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(answers.shown[0].text,
             report ? std::string("Reset the report? The dates, counts and errors of all 4 engines are cleared; a "
                                  "saved report keeps them until the project is saved.")
                    : std::string("Clear the submitted dates of all 2 engines? Engines that wait between "
                                  "submissions then take the site again at once, and IndexNow engines are sent "
                                  "every page."));

    // Cancel keeps everything as it was, the changed flag included; OK wipes only what it names.
    QCOMPARE(main.state().changed, agree);
    // The row is wiped only by an agreed Reset Report; for example report=false with agree=true
    // still keeps it.
    QCOMPARE(main.reportTable().rows[0] == alpha, !(report && agree));
    QCOMPARE(reportPage(main)->Grid1->model()->index(0, 4).data().toString(),
             report && agree ? QString() : QStringLiteral("404 Not Found"));
    // The dates go only when Clear All Submitted Dates is agreed, so report=false with agree=true
    // is the one row that expects false.
    QCOMPARE(main.state().dateList == dates, report || !agree);
    QCOMPARE(statusPanel(main, 3)->text(), !agree   ? QStringLiteral("before")
                                           : report ? QStringLiteral("Report reset")
                                                    : QStringLiteral("Cleared the submitted dates of 2 engines"));
}

// With no project open, nothing needs keeping, so New asks no question and opens the Save Project
// window straight away.
void TestFirstHour::newWithNothingOpenAsksForTheNameAtOnce() {
    RunningProgram program;
    MainWindow& main = program.main();
    profilePage(main)->CompanyEdit->setText(QStringLiteral("Typed before naming"));
    startPage(main)->NewButton->click();
    QVERIFY(program.messages.shown.empty());
    SaveProjectWindow& save = program.windows->saveProject();
    QVERIFY(save.isVisible());
    // What was typed is the new project's: naming it saves it.
    QCOMPARE(profilePage(main)->CompanyEdit->text(), QStringLiteral("Typed before naming"));
    save.NameEdit->setText(QStringLiteral("Bakery"));
    save.SaveButton->click();
    QCOMPARE(main.windowTitle(), QStringLiteral("Lodestar :: Project- Bakery"));
    // Lines of the ini file end in CRLF, so the search includes "\r\n" to prove the value was
    // saved whole, with nothing after it on the line.
    QVERIFY(program.fileText("Projects/Bakery/Bakery.ini").find("Company=Typed before naming\r\n") !=
            std::string::npos);
}

void TestFirstHour::newWithAProjectOpenAsksAndThenForTheName() {
    RunningProgram program;
    MainWindow& main = program.main();
    // Saving opens Bakery as the current project, so the New below now has something to ask about.
    program.saveAs(QStringLiteral("Bakery"));
    QVERIFY(!program.windows->saveProject().isVisible());
    profilePage(main)->CompanyEdit->setText(QStringLiteral("Bakery Ltd"));
    // Cleared so that the count taken after the second New covers only that New's questions.
    program.messages.shown.clear();
    {
        // Declines both questions in turn; once this block ends, the answers go back to
        // program.messages.
        ScriptedMessages answers(ScriptedMessages::decline);
        action(main, "NewM")->trigger(); // No to saving, then Cancel: the project stays
        QCOMPARE(
            texts(answers.shown),
            (std::vector<std::string>{"Save current project?", "Are you sure you want to create a new Project?"}));
        QCOMPARE(profilePage(main)->CompanyEdit->text(), QStringLiteral("Bakery Ltd"));
        QVERIFY(!program.windows->saveProject().isVisible());
    }

    // With no unsaved changes, New skips "Save current project?" and shows only the confirmation,
    // which program.messages agrees to.
    main.state().changed = false;
    action(main, "NewM")->trigger();
    QCOMPARE(program.messages.shown.size(), size_t{1}); // OK to "Are you sure"
    QVERIFY(profilePage(main)->CompanyEdit->text().isEmpty());
    QCOMPARE(main.windowTitle(), QStringLiteral("Lodestar"));
    QVERIFY(program.windows->saveProject().isVisible());
    QVERIFY(program.windows->saveProject().NameEdit->text().isEmpty());
}

// The program itself, started as a user starts it: the home is made before any window opens.
void TestFirstHour::theProgramMakesAHomeOnlyOfANewOrEmptyFolder_data() {
    // An empty list creates no folder at all, a list holding an empty string creates the folder
    // alone, and a file name creates the folder with that file in it.
    QTest::addColumn<bool>("byOption");      // --home DIR, else $LODESTAR_HOME
    QTest::addColumn<QStringList>("before"); // what the folder holds; "" the folder alone, none: no folder
    QTest::addColumn<bool>("made");
    QTest::newRow("--home, a new folder") << true << QStringList{} << true;
    QTest::newRow("LODESTAR_HOME, an empty folder") << false << QStringList{QString()} << true;
    QTest::newRow("--home, a folder of other files") << true << QStringList{"notes.txt"} << false;
    QTest::newRow("LODESTAR_HOME, a folder of other files") << false << QStringList{"notes.txt"} << false;
}

void TestFirstHour::theProgramMakesAHomeOnlyOfANewOrEmptyFolder() {
    QFETCH(bool, byOption);
    QFETCH(QStringList, before);
    QFETCH(bool, made);
    QTemporaryDir dir;
    // The path holds a space and two folders that do not exist yet, so the program has to create
    // the parents and cope with the space.
    const QString home = dir.filePath(QStringLiteral("my sites/home"));
    // The loop runs once for each entry, so an empty list leaves home not created.
    for (const QString& file : before) {
        QVERIFY(QDir().mkpath(home));
        if (!file.isEmpty()) writeFileAtomic(fromQ(home + QLatin1Char('/') + file), "mine");
    }

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // An inherited LODESTAR_HOME is removed so that only the case's own choice reaches the
    // program.
    environment.remove(QStringLiteral("LODESTAR_HOME"));
    if (!byOption) environment.insert(QStringLiteral("LODESTAR_HOME"), home);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LODESTAR_PROGRAM),
                  byOption ? QStringList{QStringLiteral("--home"), home} : QStringList{});
    QVERIFY(program.waitForStarted());
    QString said;
    // The home entered is the program's working folder, the last step of making it.
    const QString workingFolder = QStringLiteral("/proc/%1/cwd").arg(program.processId());
    const auto ready = [&] {
        said += QString::fromUtf8(program.readAllStandardError());
        // Cases that make a home wait for the working folder to become it; refused cases wait for
        // any standard-error output, which is read into said and matched below.
        return made ? QFileInfo(workingFolder).symLinkTarget() == home : !said.isEmpty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(ready(), 30000);
    // The program keeps running once it is ready, so it is killed and reaped before the files are
    // checked.
    program.kill();
    program.waitForFinished();

    if (made) {
        // Seeded as an installed program seeds a new home: the shipped database, help and templates.
        QCOMPARE(readFile(fromQ(home + QStringLiteral("/DB.ini"))), readFile(LODESTAR_SHIPPED_DATABASE));
        for (const char* folder : {"Projects", "Templates", "Engine DB"})
            QVERIFY2(QDir(home + QLatin1Char('/') + QLatin1String(folder)).exists(), folder);
        // Templates must hold at least one file, not merely exist.
        QVERIFY(!QDir(home + QStringLiteral("/Templates")).isEmpty());
        return;
    }
    QVERIFY2(said.contains(QStringLiteral("Cannot use the folder ") + home + QStringLiteral(" as the home")),
             qPrintable(said));
    // A refused folder keeps exactly what it held, e.g. {"notes.txt"}, so nothing was added or
    // removed.
    QCOMPARE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

QTEST_MAIN(TestFirstHour)
#include "test_firsthour.moc"
