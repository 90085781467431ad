// A submission run from the main window: the run check, the progress window, Done and Cancel.
#include "app/appwindows.h"
#include "core/datetext.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "data/enginedb.h"
#include "guitestsupport.h"
#include "mainwin/mainwindow.h"
#include "mainwin/reportpage.h"
#include "mainwin/startpage.h"
#include "submit/ui/submittingwindow.h"
#include "support/loopbackserver.h"
#include "tools/ui/optionswindow.h"
#include "tools/ui/runcheckwindow.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <memory>

using namespace lodestar;

namespace {

// Engines that pass, fail and refuse, all sending to the test's server.
Lines runDatabase(const test::LoopbackServer& server) {
    const auto block = [&](const std::string& name, const std::string& path, const Lines& rules) {
        Lines lines{"$" + name + "$", "http://home/", "http://home/add", server.url(path), "u=$URL$&n=" + name};
        lines.insert(lines.end(), rules.begin(), rules.end());
        lines.push_back("$" + name + "$END$");
        return lines;
    };
    Lines db{"Alpha", "Beta", "Gamma", "Delta", "$END$", "$CAT SITES$", "$END$", "$VERSION$", "R1", "1.1.0.3"};
    for (const auto& b :
         {block("Alpha", "/ok", {"$GET$"}), block("Beta", "/ok", {"$POST$"}),
          block("Gamma", "/missing", {"$GET$"}), block("Delta", "/ok", {"$TYPE$", "Personal", "$GET$"})})
        db.insert(db.end(), b.begin(), b.end());
    return db;
}

// `count` engines E000, E001, ... sending to the test's server; every fourth one (E003, E007, ...)
// to a path the server does not have.
Lines manyEngines(const test::LoopbackServer& server, int count, Lines& names) {
    Lines blocks;
    for (int i = 0; i < count; ++i) {
        const std::string name = QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        names.push_back(name);
        blocks.insert(blocks.end(),
                      {"$" + name + "$", "http://home/", "http://home/add",
                       server.url(i % 4 == 3 ? "/missing" : "/ok"), "u=$URL$", "$GET$", "$" + name + "$END$"});
    }
    Lines db = names;
    db.insert(db.end(), {"$END$", "$CAT SITES$", "$END$", "$VERSION$", "R1", "1.1.0.3"});
    db.insert(db.end(), blocks.begin(), blocks.end());
    return db;
}

QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A profile with every required field filled, all four engines ticked.
ProjectState completeProject() {
    return test::completeProject("http://www.site.com/", {"Alpha", "Beta", "Delta", "Gamma"});
}

// The program on a throwaway home whose engines send to `server`, with a saved project "Site" in it.
struct SavedSite {
    test::TestHome home;
    test::ScriptedMessages messages{MessageAnswer::Yes};
    std::unique_ptr<AppWindows> windows;

    SavedSite(const test::LoopbackServer& server, const ProjectState& project) {
        home.writeDatabase(runDatabase(server));
        std::filesystem::create_directories(home.path() / "Projects");
        windows = std::make_unique<AppWindows>(home.path());
        main().applyProjectState(project);
        saved = main().saveProjectAs("Site");
        messages.shown.clear();
    }
    MainWindow& main() { return windows->mainWindow(); }
    bool saved = false;
};

// Holds each request until the gate opens; a path the server does not have is a 404.
void gatedAnswer(test::Exchange& ex) {
    ex.waitForGate();
    ex.request().target.rfind("/missing", 0) == 0 ? ex.respond("404 Not Found") : ex.respond("200 OK");
}

// The program on a throwaway home with `count` engines (see manyEngines), all ticked in a saved
// project "Site", and a run of them started with `connections` at a time.
struct ManyEnginesRun {
    test::TestHome home;
    test::ScriptedMessages messages{MessageAnswer::Yes};
    Lines names;
    std::unique_ptr<AppWindows> windows;

    ManyEnginesRun(const test::LoopbackServer& server, int count, int connections) {
        home.writeDatabase(manyEngines(server, count, names));
        std::filesystem::create_directories(home.path() / "Projects");
        windows = std::make_unique<AppWindows>(home.path());
        main().applyProjectState(test::completeProject("http://www.site.com/", names));
        saved = main().saveProjectAs("Site");
        windows->options().ConnEdit->setValue(connections);
        action(main(), "StartM")->trigger();
        windows->runCheck().ActionButton->click();
    }
    MainWindow& main() { return windows->mainWindow(); }
    bool saved = false;
};

} // namespace

class TestRun : public QObject {
    Q_OBJECT
private slots:
    void startNeedsASavedProject();
    void missingRequiredFieldsBlockTheRun();
    void runRecordsEveryResultAndSaves();
    void cancelLeavesUntakenEnginesTicked();
    void endingTheProgramCutsWaitingRequestsShort();
    void indexNowKeyRowWarnsWithoutBlocking();
    void retryLaterSendsWhatAskedToWaitOnceTheWaitIsOver();
    void progressWindowShowsTheRunAndEndsAsItWasRecorded();
    void progressListsGiveEveryEntryRoomForAllOfItsText();
    void aDatabaseInstalledDuringARunServesTheNextRun();
};

void TestRun::startNeedsASavedProject() {
    test::TestHome home;
    test::LoopbackServer server;
    home.writeDatabase(runDatabase(server));
    test::ScriptedMessages messages;
    AppWindows windows(home.path());
    action(windows.mainWindow(), "StartM")->trigger();
    QCOMPARE(messages.shown.size(), size_t{1});
    QCOMPARE(messages.shown[0].text, std::string("Please save a profile first."));
    QVERIFY(!windows.runCheck().isVisible());
}

void TestRun::missingRequiredFieldsBlockTheRun() {
    test::LoopbackServer server;
    ProjectState project = completeProject();
    project.profile[ProfileField::Key7] = "";
    const QString longTitle =
        QStringLiteral("The whole title of a shop for hand-made furniture, shown whole before a run");
    project.profile[ProfileField::URLTitle] = fromQ(longTitle);
    SavedSite site(server, project);
    QVERIFY(site.saved);
    action(site.main(), "StartM")->trigger();
    RunCheckWindow& check = site.windows->runCheck();
    QVERIFY(check.isVisible());
    QCOMPARE(check.ActionButton->text(), QStringLiteral("Submit"));
    QVERIFY(!check.ActionButton->isEnabled());
    QCOMPARE(check.Grid->item(12, 1)->text(), QStringLiteral("--Fill In--")); // Key Word 7
    QCOMPARE(site.messages.shown.size(), size_t{1});
    QCOMPARE(site.messages.shown[0].text, std::string("Please fill in the required fields(\"--Fill In--\")"));
    // In front of Verify Details, not behind it, and every value readable whole.
    QCOMPARE(site.messages.shown[0].parentTitle, QStringLiteral("Verify Details"));
    QVERIFY(check.Grid->columnWidth(1) >= check.Grid->fontMetrics().horizontalAdvance(longTitle));
    QVERIFY(check.width() <= check.screen()->availableGeometry().width());
    QCOMPARE(server.requests().size(), size_t{0});
}

void TestRun::runRecordsEveryResultAndSaves() {
    test::LoopbackServer server([](test::Exchange& ex) {
        ex.request().target.rfind("/missing", 0) == 0 ? ex.respond("404 Not Found") : ex.respond("200 OK");
    });
    SavedSite site(server, completeProject());
    QVERIFY(site.saved);
    AppWindows& windows = *site.windows;
    MainWindow& main = site.main();
    const test::TestHome& home = site.home;
    startPage(main)->DateLabel->setText(QStringLiteral("1/1/2000")); // as a project saved long ago shows
    action(main, "StartM")->trigger();
    QVERIFY(windows.runCheck().ActionButton->isEnabled());
    windows.runCheck().ActionButton->click();
    QVERIFY(!action(main, "StartM")->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(action(main, "StartM")->isEnabled(), 20000); // Done has run
    QVERIFY(!windows.submitting().isVisible());
    // The report is shown, how the run ended on top, and its reasons as a person reads them.
    QCOMPARE(pages(main)->currentWidget(), static_cast<QWidget*>(reportPage(main)));
    QCOMPARE(headerLabel(main)->text(), QStringLiteral("Reporting"));
    QVERIFY(!reportPage(main)->RunSummaryLabel->isHidden()); // the window itself is not shown here
    QVERIFY2(
        reportPage(main)->RunSummaryLabel->text().endsWith(QStringLiteral(": 2 passed, 1 failed, 1 refused.")),
        qPrintable(reportPage(main)->RunSummaryLabel->text()));
    const auto shownRow = [&](const QString& engine) {
        QStringList cells;
        const QAbstractItemModel* grid = reportPage(main)->Grid1->model();
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->index(r, 0).data().toString() == engine)
                for (int c = 0; c < grid->columnCount(); ++c)
                    cells << grid->index(r, c).data().toString();
        return cells;
    };

    const std::string today = formatDate(lodestar::today());
    Lines passed = readLinesFile(home.path() / "PS.txt");
    std::sort(passed.begin(), passed.end());
    QCOMPARE(passed, (Lines{"Alpha", "Beta"}));
    QCOMPARE(readLinesFile(home.path() / "FA.txt"), (Lines{"Gamma", "404::Not Found"}));
    const ProjectState after = main.currentProjectState();
    QCOMPARE(after.checkedEngines, (Lines{"Gamma"})); // passes and the refusal are unticked
    // The refused engine's status line says which rule refused it.
    QStringList statuses;
    for (const QLabel* line : windows.submitting().StatusLines)
        statuses << line->text();
    QVERIFY2(statuses.filter(QStringLiteral("Refused Delta: it takes Personal sites only")).size() == 1,
             qPrintable(statuses.join(QLatin1Char('|'))));
    QCOMPARE(startPage(main)->LogMemo->toPlainText(), toQ("Submitted On " + today + " :: S/F 2/1"));
    // The run's result stays in view in the status bar, said as the command line says it.
    QCOMPARE(statusPanel(main, 3)->text(), QStringLiteral("2 passed, 1 failed, 1 refused"));
    const auto row = [&](const std::string& engine) {
        for (const auto& r : main.reportTable().rows)
            if (r[0] == engine) return r;
        return ReportRow{};
    };
    QCOMPARE(row("Alpha"), (ReportRow{"Alpha", today, "1", "0", ""}));
    QCOMPARE(row("Gamma"), (ReportRow{"Gamma", today, "0", "1", "404::Not Found"}));
    QCOMPARE(shownRow(QStringLiteral("Gamma")), (QStringList{"Gamma", toQ(today), "0", "1", "404 Not Found"}));
    QCOMPARE(row("Delta"), (ReportRow{"Delta", "", "0", "0", ""}));
    QCOMPARE(startPage(main)->DateLabel->text(), toQ(today)); // the save of the run's end
    {
        const test::ScriptedMessages agree(test::ScriptedMessages::agree);
        action(main, "NewM")->trigger(); // the summary was the project's
        QVERIFY(reportPage(main)->RunSummaryLabel->isHidden());
    }
    // Done saved the project: the dates and the log are in its file.
    const std::string saved = readFile(projectFilePath(home.path(), "Site"));
    QVERIFY(saved.find("Alpha\r\n" + today + "\r\n") != std::string::npos);
    QVERIFY(saved.find("Submitted On " + today) != std::string::npos);
    QVERIFY(readFile(projectDirectory(home.path(), "Site") / "ReportsList.ini").find(",404::Not Found\r\n") !=
            std::string::npos);
}

void TestRun::cancelLeavesUntakenEnginesTicked() {
    std::atomic<int> arrived{0};
    test::LoopbackServer server([&](test::Exchange& ex) {
        ++arrived;
        ex.waitForGate();
        ex.respond("200 OK");
    });
    SavedSite site(server, completeProject());
    QVERIFY(site.saved);
    AppWindows& windows = *site.windows;
    MainWindow& main = site.main();
    windows.options().ConnEdit->setValue(1); // one worker: it holds one engine when Cancel comes
    action(main, "StartM")->trigger();
    windows.runCheck().ActionButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(arrived.load(), 1, 10000);
    windows.submitting().CancelButton->click();
    QVERIFY(!windows.submitting().isVisible());
    server.openGate();
    QTRY_VERIFY_WITH_TIMEOUT(action(main, "StartM")->isEnabled(), 20000);
    QCOMPARE(arrived.load(), 1);
    // Alpha was held and passed; the others were never taken and keep their ticks.
    QCOMPARE(main.currentProjectState().checkedEngines, (Lines{"Beta", "Delta", "Gamma"}));
}

void TestRun::endingTheProgramCutsWaitingRequestsShort() {
    test::LoopbackServer server([](test::Exchange& ex) { ex.hang(); });
    SavedSite site(server, completeProject());
    QVERIFY(site.saved);
    site.windows->options().TimeEdit->setValue(0); // requests are never aborted for time
    site.windows->options().ConnEdit->setValue(2);
    action(site.main(), "StartM")->trigger();
    site.windows->runCheck().ActionButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), size_t{2}, 10000);
    // The windows go as the program ends: the run must not wait for the silent server.
    site.windows.reset();
    const std::string table = readFile(projectDirectory(site.home.path(), "Site") / "ReportsList.ini");
    QVERIFY(table.find(",404::Connection aborted on request\r\n") != std::string::npos);
    QCOMPARE(server.requests().size(), size_t{2}); // Cancel came first: no engine was taken after them
}

// With an IndexNow engine ticked, Verify Details gets a row for the key file: what the site serves,
// in red when it is not the key, and Submit stays available.
void TestRun::indexNowKeyRowWarnsWithoutBlocking() {
    test::LoopbackServer server([](test::Exchange& ex) {
        ex.request().target == "/0123456789abcdef.txt" ? ex.respond("200 OK", "0123456789abcdef\n")
                                                       : ex.respond("404 Not Found");
    });
    struct Case {
        const char* key;
        const char* text;
        bool failed;
    } cases[] = {{"0123456789abcdef", " holds the key", false},
                 {"fedcba9876543210", " cannot be read: 404 Not Found", true}};
    for (const auto& c : cases) {
        ProjectState project = test::completeProject(server.url("/"), {"Alpha", "Now"});
        project.profile[ProfileField::Pass] = c.key;
        test::TestHome home;
        Lines db = runDatabase(server);
        db.insert(db.begin(), "Now");
        db.insert(db.end(), {"$Now$", "http://home/", "http://home/add", server.url("/indexnow"),
                             "url=$URL$&key=$PASS$", "$INDEXNOW$", "$GET$", "$Now$END$"});
        home.writeDatabase(db);
        std::filesystem::create_directories(home.path() / "Projects");
        test::ScriptedMessages messages{MessageAnswer::Yes};
        AppWindows windows(home.path());
        windows.mainWindow().applyProjectState(project);
        QVERIFY(windows.mainWindow().saveProjectAs("Site"));
        action(windows.mainWindow(), "StartM")->trigger();
        RunCheckWindow& check = windows.runCheck();
        const auto keyRow = [&]() -> QTableWidgetItem* {
            for (int r = 0; r < check.Grid->rowCount(); ++r)
                if (check.Grid->item(r, 0)->text() == QStringLiteral("IndexNow Key"))
                    return check.Grid->item(r, 1);
            return nullptr;
        };
        QVERIFY(keyRow());
        const QString expected =
            toQ("The IndexNow key file " + server.url("/") + c.key + ".txt") + QLatin1String(c.text);
        QTRY_COMPARE_WITH_TIMEOUT(keyRow()->text(), expected, 20000);
        QCOMPARE(keyRow()->foreground().color() == QColor(Qt::red), c.failed);
        QVERIFY(check.ActionButton->isEnabled());
        // Below the profile's rows, where the screen may end: a failing row is brought into view.
        if (c.failed)
            QVERIFY(check.Grid->viewport()->rect().contains(check.Grid->visualItemRect(keyRow()).center()));
    }
}

// An engine answered "429 Retry-After: 1": Retry Later ticks it and runs it again after that second.
void TestRun::retryLaterSendsWhatAskedToWaitOnceTheWaitIsOver() {
    std::atomic<int> busy = 1;
    test::LoopbackServer server([&busy](test::Exchange& ex) {
        if (ex.request().target.rfind("/busy", 0) == 0 && busy-- > 0)
            ex.respond("429 Too Many Requests", {}, {"Retry-After: 1"});
        else
            ex.respond("200 OK");
    });
    test::TestHome home;
    Lines db = runDatabase(server);
    db.insert(db.begin(), "Busy");
    db.insert(db.end(), {"$Busy$", "http://home/", "http://home/add", server.url("/busy"), "u=$URL$", "$GET$",
                         "$Busy$END$"});
    home.writeDatabase(db);
    std::filesystem::create_directories(home.path() / "Projects");
    test::ScriptedMessages messages{MessageAnswer::Yes};
    AppWindows windows(home.path());
    MainWindow& main = windows.mainWindow();
    main.applyProjectState(test::completeProject("http://www.site.com/", {"Alpha", "Busy"}));
    QVERIFY(main.saveProjectAs("Site"));
    const auto row = [&](const std::string& engine) {
        for (const auto& r : main.reportTable().rows)
            if (r[0] == engine) return r;
        return ReportRow{};
    };
    action(main, "StartM")->trigger();
    windows.runCheck().ActionButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(action(main, "StartM")->isEnabled(), 20000);
    const std::string today = formatDate(lodestar::today());
    QCOMPARE(row("Busy"), (ReportRow{"Busy", today, "0", "1", "429::Too Many Requests (retry after 1 s)"}));

    reportPage(main)->RetryLaterM->trigger();
    QCOMPARE(statusPanel(main, 3)->text(), QStringLiteral("Retrying 1 engines in 1 s"));
    QCOMPARE(main.currentProjectState().checkedEngines, (Lines{"Busy"}));
    QTRY_COMPARE_WITH_TIMEOUT(row("Busy")[2], std::string("1"), 20000); // passed once the wait was over
    QTRY_VERIFY_WITH_TIMEOUT(action(main, "StartM")->isEnabled(), 20000);
    QCOMPARE(main.currentProjectState().checkedEngines, Lines{});
}

// The progress window keeps up with a run of many engines while it goes, and ends showing exactly what
// was recorded: every entry in the order of PS.txt and FA.txt, the bar where the last engine was taken,
// and on its worker's line the last engine.
void TestRun::progressWindowShowsTheRunAndEndsAsItWasRecorded() {
    for (const int connections : {1, 20}) {
        test::LoopbackServer server(gatedAnswer);
        const int count = 120;
        ManyEnginesRun run(server, count, connections);
        QVERIFY(run.saved);
        const test::TestHome& home = run.home;
        MainWindow& main = run.main();
        SubmittingWindow& progress = run.windows->submitting();

        // While the first requests wait, every worker's line says which engine it holds.
        QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), size_t(connections), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(progress.StatusLines.begin(), progress.StatusLines.begin() + connections,
                        [](const QLabel* line) { return line->text().contains(QLatin1String(". Processing E")); }),
            10000);
        QCOMPARE(progress.ProgressBar->maximum(), count);
        QCOMPARE(progress.SuccessList->count(), 0);
        server.openGate();
        QTRY_VERIFY_WITH_TIMEOUT(action(main, "StartM")->isEnabled(), 20000);

        QCOMPARE(fromQ(itemTexts(progress.SuccessList)), readLinesFile(home.path() / "PS.txt"));
        QCOMPARE(fromQ(itemTexts(progress.FailedList)), readLinesFile(home.path() / "FA.txt"));
        QCOMPARE(progress.SuccessList->count(), count * 3 / 4);
        QCOMPARE(progress.FailedList->count(), count / 4 * 2);
        QCOMPARE(progress.ProgressBar->maximum(), count);
        QCOMPARE(progress.ProgressBar->value(), count - 1); // engines taken before the last one
        QStringList lines;
        for (const QLabel* line : progress.StatusLines)
            lines << line->text();
        QCOMPARE(lines.filter(QStringLiteral("Processed E119")).size(), 1); // the last engine fails
        if (connections == 1)
            for (int i = 1; i < 20; ++i)
                QCOMPARE(lines[i], QStringLiteral("%1.").arg(i + 1));
    }
}

void TestRun::progressListsGiveEveryEntryRoomForAllOfItsText() {
    // Every row has one size, so the widest entry, wherever it comes, sets it; also after the list
    // grew and after a reset.
    SubmittingWindow progress;
    progress.show();
    const std::string reason(300, 'r');
    for (int round = 0; round < 2; ++round) {
        progress.reset(4);
        progress.addFailed("A", "404::Not Found");
        progress.flush();
        QCoreApplication::processEvents();
        progress.addFailed("B", "404::" + reason);
        progress.addFailed("C", "404::Gone");
        progress.flush();
        QCoreApplication::processEvents();
        QListWidget* list = progress.FailedList;
        QCOMPARE(list->count(), 6);
        const int wide = list->fontMetrics().horizontalAdvance(toQ("404::" + reason));
        for (int row = 0; row < list->count(); ++row)
            QVERIFY2(list->visualRect(list->model()->index(row, 0)).width() >= wide,
                     qPrintable(QString::number(row)));
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);
    }
}

void TestRun::aDatabaseInstalledDuringARunServesTheNextRun() {
    // The first request waits while an update installs a database whose engines send elsewhere:
    // the run's later batches are built from the database it started with, and the next run sends
    // where the new one says.
    test::LoopbackServer server(gatedAnswer);
    const int count = 80; // more than two batches of records
    ManyEnginesRun run(server, count, 1);
    QVERIFY(run.saved);
    AppWindows& windows = *run.windows;
    MainWindow& main = run.main();
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), size_t{1}, 10000);

    Lines sameNames;
    Lines moved = manyEngines(server, count, sameNames);
    for (auto& line : moved)
        if (line.find("/ok") != std::string::npos || line.find("/missing") != std::string::npos)
            line = server.url("/moved");
    EngineDatabase update;
    update.setLines(moved);
    main.reloadEngineDatabase(update);
    server.openGate();
    QTRY_VERIFY_WITH_TIMEOUT(action(main, "StartM")->isEnabled(), 20000);
    const auto sent = server.requests();
    QCOMPARE(sent.size(), size_t(count));
    for (const auto& request : sent)
        QVERIFY2(request.target.rfind("/moved", 0) != 0, request.target.c_str());

    // The next run reads the new database; the first run's passes unticked theirs, so all are ticked again.
    const size_t before = server.requests().size();
    action(main, "CheckAllM")->trigger();
    action(main, "StartM")->trigger();
    windows.runCheck().ActionButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(action(main, "StartM")->isEnabled(), 20000);
    const auto again = server.requests();
    QCOMPARE(again.size(), before + count);
    for (size_t i = before; i < again.size(); ++i)
        QVERIFY2(again[i].target.rfind("/moved", 0) == 0, again[i].target.c_str());
}

QTEST_MAIN(TestRun)
#include "test_run.moc"
