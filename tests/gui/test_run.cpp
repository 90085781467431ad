// A submission run from the main window: the run check, the progress window, Done and Cancel.
#include "app/appwindows.h"
#include "core/datetext.h"
#include "core/files.h"
#include "core/ui/qtext.h"
#include "data/catalogue.h"
#include "guitestsupport.h"
#include "mainwin/lodestar.h"
#include "mainwin/startpage.h"
#include "submit/ui/submitting.h"
#include "support/loopbackserver.h"
#include "tools/optionsform.h"
#include "tools/verifysubmit.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include <atomic>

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

// A profile with every required field filled, all four engines ticked.
ProjectState completeProject() {
    ProjectState project;
    Profile& p = project.profile;
    using F = ProfileField;
    for (F f : {F::URLTitle, F::User, F::Pass, F::First, F::Last, F::Email, F::Street, F::City})
        p[f] = "x";
    p[F::URL] = "http://www.site.com/";
    for (int k = 0; k < kKeywordCount; ++k)
        p[Profile::keyword(k)] = "key" + std::to_string(k);
    p.siteType = 0;
    project.checkedEngines = {"Alpha", "Beta", "Delta", "Gamma"};
    return project;
}

} // namespace

class TestRun : public QObject {
    Q_OBJECT
private slots:
    void startNeedsASavedProject();
    void missingRequiredFieldsBlockTheRun();
    void runRecordsEveryResultAndSaves();
    void cancelLeavesUntakenEnginesTicked();
};

void TestRun::startNeedsASavedProject() {
    test::TestHome home;
    test::LoopbackServer server;
    home.writeDatabase(runDatabase(server));
    test::ScriptedMessages messages;
    AppWindows windows(home.path());
    windows.mainWindow().StartM->trigger();
    QCOMPARE(messages.shown.size(), size_t{1});
    QCOMPARE(messages.shown[0].text, std::string("Please save a profile first."));
    QVERIFY(!windows.runCheck().isVisible());
}

void TestRun::missingRequiredFieldsBlockTheRun() {
    test::TestHome home;
    test::LoopbackServer server;
    home.writeDatabase(runDatabase(server));
    std::filesystem::create_directories(home.path() / "Projects");
    test::ScriptedMessages messages(MessageAnswer::Yes);
    AppWindows windows(home.path());
    TForm1& main = windows.mainWindow();
    ProjectState project = completeProject();
    project.profile[ProfileField::Key7] = "";
    main.applyProjectState(project);
    QVERIFY(main.saveProjectAs("Site"));
    messages.shown.clear();
    main.StartM->trigger();
    TForm8& check = windows.runCheck();
    QVERIFY(check.isVisible());
    QCOMPARE(check.ActionButton->text(), QStringLiteral("Submit"));
    QVERIFY(!check.ActionButton->isEnabled());
    QCOMPARE(check.Grid->item(12, 1)->text(), QStringLiteral("--Fill In--")); // Key Word 7
    QCOMPARE(messages.shown.size(), size_t{1});
    QCOMPARE(messages.shown[0].text, std::string("Please fill in the required fields(\"--Fill In--\")"));
    QCOMPARE(server.requests().size(), size_t{0});
}

void TestRun::runRecordsEveryResultAndSaves() {
    test::TestHome home;
    test::LoopbackServer server([](test::Exchange& ex) {
        ex.request().target.rfind("/missing", 0) == 0 ? ex.respond("404 Not Found") : ex.respond("200 OK");
    });
    home.writeDatabase(runDatabase(server));
    std::filesystem::create_directories(home.path() / "Projects");
    test::ScriptedMessages messages(MessageAnswer::Yes);
    AppWindows windows(home.path());
    TForm1& main = windows.mainWindow();
    main.applyProjectState(completeProject());
    QVERIFY(main.saveProjectAs("Site"));
    main.StartM->trigger();
    QVERIFY(windows.runCheck().ActionButton->isEnabled());
    windows.runCheck().ActionButton->click();
    QVERIFY(!main.StartM->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(main.StartM->isEnabled(), 20000); // Done has run
    QVERIFY(!windows.submitting().isVisible());

    const std::string today = formatDate(lodestar::today());
    Lines passed = readLinesFile(home.path() / "PS.txt");
    std::sort(passed.begin(), passed.end());
    QCOMPARE(passed, (Lines{"Alpha", "Beta"}));
    QCOMPARE(readLinesFile(home.path() / "FA.txt"), (Lines{"Gamma", "404::Not Found"}));
    const ProjectState after = main.currentProjectState();
    QCOMPARE(after.checkedEngines, (Lines{"Gamma"})); // passes and the refusal are unticked
    QCOMPARE(main.Start->LogMemo->toPlainText(), toQ("Submitted On " + today + " :: S/F 2/1"));
    const auto row = [&](const std::string& engine) {
        for (const auto& r : main.reportTable().rows)
            if (r[0] == engine) return r;
        return ReportRow{};
    };
    QCOMPARE(row("Alpha"), (ReportRow{"Alpha", today, "1", "0", ""}));
    QCOMPARE(row("Gamma"), (ReportRow{"Gamma", today, "0", "1", "404::Not Found"}));
    QCOMPARE(row("Delta"), (ReportRow{"Delta", "", "0", "0", ""}));
    // Done saved the project: the dates and the log are in its file.
    const std::string saved = readFile(projectFilePath(home.path(), "Site"));
    QVERIFY(saved.find("Alpha\r\n" + today + "\r\n") != std::string::npos);
    QVERIFY(saved.find("Submitted On " + today) != std::string::npos);
    QVERIFY(readFile(projectDirectory(home.path(), "Site") / "ReportsList.ini").find(",404::Not Found\r\n") !=
            std::string::npos);
}

void TestRun::cancelLeavesUntakenEnginesTicked() {
    test::TestHome home;
    std::atomic<int> arrived{0};
    test::LoopbackServer server([&](test::Exchange& ex) {
        ++arrived;
        ex.waitForGate();
        ex.respond("200 OK");
    });
    home.writeDatabase(runDatabase(server));
    std::filesystem::create_directories(home.path() / "Projects");
    test::ScriptedMessages messages(MessageAnswer::Yes);
    AppWindows windows(home.path());
    TForm1& main = windows.mainWindow();
    main.applyProjectState(completeProject());
    QVERIFY(main.saveProjectAs("Site"));
    windows.options().ConnEdit->setValue(1); // one worker: it holds one engine when Cancel comes
    main.StartM->trigger();
    windows.runCheck().ActionButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(arrived.load(), 1, 10000);
    windows.submitting().CancelButton->click();
    QVERIFY(!windows.submitting().isVisible());
    server.openGate();
    QTRY_VERIFY_WITH_TIMEOUT(main.StartM->isEnabled(), 20000);
    QCOMPARE(arrived.load(), 1);
    // Alpha was held and passed; the others were never taken and keep their ticks.
    QCOMPARE(main.currentProjectState().checkedEngines, (Lines{"Beta", "Delta", "Gamma"}));
}

QTEST_MAIN(TestRun)
#include "test_run.moc"
