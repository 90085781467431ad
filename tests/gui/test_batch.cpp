// Batches from the Batch List window: runs one project after another, Cancel, the run check's Add,
// batch list files, Include Project and the read-only look at a listed project.
#include "app/appwindows.h"
#include "core/datetext.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "data/reporttable.h"
#include "guitestsupport.h"
#include "mainwin/mainwindow.h"
#include "submit/ui/batchlistwindow.h"
#include "submit/ui/includeprojectwindow.h"
#include "submit/ui/submittingwindow.h"
#include "submit/ui/windowbatch.h"
#include "support/loopbackserver.h"
#include "tools/ui/optionswindow.h"
#include "tools/ui/runcheckwindow.h"
#include "widgets/filechooser.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QLabel>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <map>

using namespace lodestar;

namespace {

// Order matters: batchDatabase writes the blocks in this order, and loadReportTable is given it as
// the engine list.
const Lines kEngines{"Alpha", "Beta"};

// Two engines that send the site's URL to the test's server by GET: Alpha to /ok, Beta to /missing,
// which fails where the server answers 404 and so stays ticked for the project's next run.
Lines batchDatabase(const test::LoopbackServer& server) {
    // The header lists the engine names and fixed section markers; one block per engine is
    // appended below.
    Lines db{"Alpha", "Beta", "$END$", "$CAT SITES$", "$END$", "$VERSION$", "B1"};
    for (const auto& name : kEngines)
        for (const auto& line : Lines{"$" + name + "$", "http://home/", "http://home/add",
                                      server.url(name == "Alpha" ? "/ok" : "/missing"), "u=$URL$&n=" + name,
                                      "$GET$", "$" + name + "$END$"})
            db.push_back(line);
    return db;
}

void answerMissingWith404(test::Exchange& ex) {
    // rfind at position 0 is a prefix test, so "/missing?u=..." gets 404 and every other target
    // gets 200.
    ex.request().target.rfind("/missing", 0) == 0 ? ex.respond("404 Not Found") : ex.respond("200 OK");
}

std::string siteOf(const std::string& project) {
    return "http://" + project + ".example/";
}

// The program on a home whose projects, each with both engines ticked, are saved under these names.
struct BatchProgram {
    // Each project is applied to the main window and saved, so the home holds every named project
    // before any test step.
    explicit BatchProgram(const test::LoopbackServer& server, const Lines& projects) {
        home.writeDatabase(batchDatabase(server));
        std::filesystem::create_directories(home.path() / "Projects");
        windows = std::make_unique<AppWindows>(home.path());
        for (const auto& name : projects) {
            main().applyProjectState(test::completeProject(siteOf(name), kEngines));
            if (!main().saveProjectAs(name)) qFatal("cannot save the test's project");
        }
    }
    MainWindow& main() { return windows->mainWindow(); }
    BatchListWindow& list() { return windows->batchList(); }
    // Appends names as given, duplicates and unknown projects included; Check All ticks every row
    // when asked.
    void fillList(const Lines& names, bool ticked) {
        for (const auto& name : names)
            list().appendProject(toQ(name));
        if (ticked) list().CheckAllM->trigger();
    }
    ReportRow reportRow(const std::string& project, const std::string& engine) const {
        // Reads the report table the last run saved to disk; an engine without a row yields an
        // empty ReportRow.
        const auto table = loadReportTable(projectDirectory(home.path(), project) / "ReportsList.ini", kEngines);
        for (const auto& row : table.rows)
            if (row[0] == engine) return row;
        return {};
    }

    test::TestHome home;
    // Answers Yes to every question the batch asks.
    test::ScriptedMessages messages{MessageAnswer::Yes};
    std::unique_ptr<AppWindows> windows;
};

// Requests the server read, counted by the site URL they carry: "site=count" in order of the sites.
QString requestsBySite(const test::LoopbackServer& server) {
    std::map<std::string, int> count;
    for (const auto& request : server.requests()) {
        // Takes the text between "u=" and the next "&", or the rest of the target when there is no
        // "&"; a target without "u=" is counted whole.
        const auto at = request.target.find("u=");
        const auto end = request.target.find('&', at);
        ++count[at == std::string::npos ? request.target : request.target.substr(at + 2, end - at - 2)];
    }
    QStringList shown;
    // std::map sorts by key, so the sites appear in the order of their encoded text, not the order
    // in which they ran.
    for (const auto& [site, n] : count)
        shown << QUrl::fromPercentEncoding(QByteArray::fromStdString(site)) + QLatin1Char('=') +
                     QString::number(n);
    return shown.join(QLatin1Char(' '));
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT
private slots:
    void batchRunsEveryTickedProjectInTurn();
    void cancelEndsOnlyTheCurrentProjectsRun();
    void runCheckAddListsTheProject();
    void batchListFilesAndIncludeProject();
    void clickingAnEntryShowsTheProject();
};

void TestBatch::batchRunsEveryTickedProjectInTurn() {
    test::LoopbackServer server(answerMissingWith404);
    BatchProgram program(server, {"One", "Two", "Three", "Four"});
    // The View Batch action opens the list window that the rest of the test fills.
    action(program.main(), "ViewBatchM")->trigger();
    QVERIFY(program.list().isVisible());
    // A project listed twice runs twice; one without a project file is passed over.
    program.fillList({"One", "Two", "Ghost", "One", "Three"}, true);
    program.list().appendProject(QStringLiteral("Four")); // unticked: not run
    program.list().StartM->trigger();

    QVERIFY(!program.list().isVisible()); // closed once the first project starts
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Lodestar :: Project- One"));
    // Still running right after Start: the projects run one after another while the event loop
    // turns.
    QVERIFY(program.windows->batch().running());
    // Waits up to 30 seconds for the batch to end and the main window's Start to be enabled again.
    QTRY_VERIFY_WITH_TIMEOUT(!program.windows->batch().running() && action(program.main(), "StartM")->isEnabled(),
                             30000);

    // One's second run sends only Beta, which failed in its first run and so stayed ticked.
    QCOMPARE(requestsBySite(server),
             QStringLiteral("http://One.example/=3 http://Three.example/=2 http://Two.example/=2"));
    // The last project run stays open in the main window.
    QCOMPARE(program.main().windowTitle(), QStringLiteral("Lodestar :: Project- Three"));
    const std::string today = formatDate(lodestar::today());
    // Each run's Done saved its own project file and report table.
    const std::map<std::string, std::string> failedRuns{{"One", "2"}, {"Two", "1"}, {"Three", "1"}};
    for (const auto& [project, failed] : failedRuns) {
        QVERIFY(readFile(projectFilePath(program.home.path(), project)).find("Submitted On " + today) !=
                std::string::npos);
        // Alpha passed only in a project's first run, so One also shows 1, since its second run
        // sent only Beta.
        QCOMPARE(program.reportRow(project, "Alpha"), (ReportRow{"Alpha", today, "1", "0", ""}));
        QCOMPARE(program.reportRow(project, "Beta"), (ReportRow{"Beta", today, "0", failed, "404::Not Found"}));
    }
    // Four was saved but never run, so its row has no date and zero counts.
    QCOMPARE(program.reportRow("Four", "Alpha"), (ReportRow{"Alpha", "", "0", "0", ""}));
    // The batch ends with one line per run, in the order run.
    QVERIFY(!program.messages.shown.empty());
    QCOMPARE(program.messages.shown.back().text, std::string("Batch done:\n"
                                                             "One: 1 passed, 1 failed, 0 refused\n"
                                                             "Two: 1 passed, 1 failed, 0 refused\n"
                                                             "One: 0 passed, 1 failed, 0 refused\n"
                                                             "Three: 1 passed, 1 failed, 0 refused"));
    // Counts runs rather than distinct projects: One twice, Two and Three; Ghost is not counted.
    QCOMPARE(statusPanel(program.main(), 3)->text(), QStringLiteral("Batch done: 4 projects"));
}

void TestBatch::cancelEndsOnlyTheCurrentProjectsRun() {
    // Atomic, so the handler can count while the test polls it; the first request blocks at the
    // gate and holds the run inside One.
    std::atomic<int> arrived{0};
    test::LoopbackServer server([&](test::Exchange& ex) {
        if (++arrived == 1) ex.waitForGate();
        answerMissingWith404(ex);
    });
    BatchProgram program(server, {"One", "Two"});
    // Set before Start, so One's two engines go out one at a time.
    program.windows->options().ConnEdit->setValue(1); // one worker: Beta of One waits behind Alpha
    program.fillList({"One", "Two"}, true);
    program.list().StartM->trigger();
    // Waits until One's first request is held at the gate before cancelling.
    QTRY_COMPARE_WITH_TIMEOUT(arrived.load(), 1, 10000);
    // Cancel acts on the submitting window while One runs; the batch then goes on to Two.
    program.windows->submitting().CancelButton->click();
    // Releasing the gate lets the held request finish after the cancel.
    server.openGate();
    QTRY_VERIFY_WITH_TIMEOUT(!program.windows->batch().running() && action(program.main(), "StartM")->isEnabled(),
                             30000);

    // One sent only its held request; Two sent both engines.
    QCOMPARE(requestsBySite(server), QStringLiteral("http://One.example/=1 http://Two.example/=2"));
    QCOMPARE(program.reportRow("One", "Beta"), (ReportRow{"Beta", "", "0", "0", ""})); // never sent
    // Two ran in full, and Beta failed against the 404 address.
    QCOMPARE(program.reportRow("Two", "Beta")[kFailedColumn], std::string("1"));
}

void TestBatch::runCheckAddListsTheProject() {
    test::LoopbackServer server;
    BatchProgram program(server, {"Site"});
    RunCheckWindow& check = program.windows->runCheck();
    // Adds the same project twice through the run check, whose button reads Add when opened from
    // Add to Batch.
    for (int round = 0; round < 2; ++round) {
        action(program.main(), "AddBatchM")->trigger();
        QCOMPARE(check.ActionButton->text(), QStringLiteral("Add"));
        check.ActionButton->click();
    }
    QVERIFY(program.list().isVisible());
    QCOMPARE(test::itemTexts(program.list().ProjectList), (QStringList{"Site", "Site"}));
    QCOMPARE(program.list().ProjectList->currentRow(), 0); // the first of the two

    // The project directory went away while the run check was open.
    action(program.main(), "AddBatchM")->trigger();
    // Clearing the directory while the check is open makes Add refuse.
    program.main().state().projectDir.clear();
    program.messages.shown.clear();
    check.ActionButton->click();
    QCOMPARE(program.messages.shown.size(), size_t{1});
    QCOMPARE(program.messages.shown[0].text, std::string("Please Save Project."));
    // The refusal offers OK and Cancel, leaves the list at two entries and sends nothing.
    QCOMPARE(program.messages.shown[0].buttons, MessageButtons::OkCancel);
    QCOMPARE(program.list().ProjectList->count(), 2);
    QCOMPARE(server.requests().size(), size_t{0});
}

void TestBatch::batchListFilesAndIncludeProject() {
    test::LoopbackServer server;
    BatchProgram program(server, {"One", "Two"});
    BatchListWindow& list = program.list();
    const QString saved = toQ((program.home.path() / "Saved.dat").string());
    int asked = 0;
    // Swaps in a chooser that counts its calls; the previous chooser is put back afterwards so
    // later code sees the usual one.
    const auto previousSave = setSaveFileChooser([&](QWidget*, const QString&, const QString&) {
        ++asked;
        return saved;
    });
    program.fillList({"One", "Two"}, true);
    list.SaveBatchM->trigger(); // no file yet: asks, as Save Batch List As
    list.appendProject(QStringLiteral("One"));
    list.SaveBatchM->trigger(); // to the remembered file, without asking
    setSaveFileChooser(previousSave);
    QCOMPARE(asked, 1);
    QCOMPARE(list.batchFile(), saved);
    // One line per list entry with CRLF endings, the duplicate One kept.
    QCOMPARE(readFile(fromQ(saved)), std::string("One\r\nTwo\r\nOne\r\n"));

    // A list file in a different order from the one saved, so the opened list can be told apart.
    program.home.writeFile("Other.dat", "Two\r\nOne\r\n");
    const auto previousOpen = setOpenFileChooser([&](QWidget*, const QString&, const QString&) {
        return toQ((program.home.path() / "Other.dat").string());
    });
    list.show();
    list.OpenBatchM->trigger();
    setOpenFileChooser(previousOpen);
    QCOMPARE(test::itemTexts(list.ProjectList), (QStringList{"Two", "One"}));
    // Entries from an opened file come in unticked.
    for (int i = 0; i < list.ProjectList->count(); ++i)
        QCOMPARE(list.ProjectList->item(i)->checkState(), Qt::Unchecked);
    // Nothing ticked: Start starts nothing.
    list.StartM->trigger();
    QVERIFY(list.isVisible());
    QVERIFY(!program.windows->batch().running());

    IncludeProjectWindow& include = program.windows->includeProject();
    list.AddProjectM->trigger();
    QVERIFY(include.isVisible());
    QStringList projects = test::itemTexts(include.ProjectsList);
    projects.sort();
    QCOMPARE(projects, (QStringList{"One", "Two"}));
    // Cleared first so the click below tests an empty name.
    include.NameEdit->clear();
    include.OpenButton->click(); // an empty name adds nothing
    const auto two = include.ProjectsList->findItems(QStringLiteral("Two"), Qt::MatchExactly).first();
    QTest::mouseClick(include.ProjectsList->viewport(), Qt::LeftButton, {},
                      include.ProjectsList->visualItemRect(two).center());
    // Clicking a project copies its name into the field.
    QCOMPARE(include.NameEdit->text(), QStringLiteral("Two"));
    include.OpenButton->click();
    // Open keeps the window up, so several projects can be added in turn.
    QVERIFY(include.isVisible());
    QCOMPARE(test::itemTexts(list.ProjectList), (QStringList{"Two", "One", "Two"}));

    // Removes the first entry; the two later ones keep their order.
    list.ProjectList->setCurrentRow(0);
    list.RemoveProjectM->trigger();
    QCOMPARE(test::itemTexts(list.ProjectList), (QStringList{"One", "Two"}));
}

void TestBatch::clickingAnEntryShowsTheProject() {
    test::LoopbackServer server;
    BatchProgram program(server, {"One"});
    BatchListWindow& list = program.list();
    program.fillList({"One", "Ghost"}, false);
    list.show();
    // Clicks a row at its centre as a user would, so the list's own click handling fills the
    // panels.
    const auto click = [&](int row) {
        QTest::mouseClick(list.ProjectList->viewport(), Qt::LeftButton, {},
                          list.ProjectList->visualItemRect(list.ProjectList->item(row)).center());
    };
    click(0);
    // The first property row is the URL saved with the project.
    QCOMPARE(list.PropertyGrid->item(0, 0)->text(), QStringLiteral("URL"));
    QCOMPARE(list.PropertyGrid->item(0, 1)->text(), toQ(siteOf("One")));
    // Two rows, one per engine in the database.
    QCOMPARE(list.ReportGrid->rowCount(), 2);
    QCOMPARE(list.ReportGrid->item(0, 0)->text(), QStringLiteral("Alpha"));
    // For a listed project the per-page value follows the program's options.
    QCOMPARE(list.PerPageSpin->value(), program.windows->options().currentOptions().report.perPage);

    click(1); // no project file: the cleared panel
    QCOMPARE(list.PropertyGrid->rowCount(), 1);
    QVERIFY(!list.PropertyGrid->item(0, 0) || list.PropertyGrid->item(0, 0)->text().isEmpty());
    // The cleared panel sets the spinner to 40, whatever the options say.
    QCOMPARE(list.PerPageSpin->value(), 40);
    QCOMPARE(list.ReportGrid->rowCount(), 0);
}

QTEST_MAIN(TestBatch)
#include "test_batch.moc"
