// The Engine Builder's test run against servers on 127.0.0.1: the files each ticked engine leaves in the
// project's capture folder and its row in the Submit Verification sheet's list, the category chosen there,
// Cancel Submission, the refusals before a run starts, the single-site check window, and "Yes" and "No"
// learning what an engine's answer says.
#include "builder/ui/answertextdialog.h"
#include "builder/ui/enginebuilderwindow.h"
#include "mainwin/mainwindow.h"
#include "mainwin/sitespage.h"
#include "programfixture.h"
#include "submit/engineblock.h"
#include "submit/ui/windowrun.h"
#include "support/loopbackserver.h"
#include "tools/ui/optionswindow.h"
#include "tools/ui/sitecheckwindow.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>

#include <atomic>
#include <filesystem>

using namespace lodestar;
using test::child;

using test::LoopbackServer;
using test::RunningProgram;

namespace {

const char* const kQuestion = "Your current open profile will be used for submitting. Continue?";

// The main database: the sample's engines, "Cats" with its own categories in pairs, and "Hang", whose
// action waits on `hang` for ever.
Lines mainDatabase(const std::string& hang = "http://127.0.0.1:9/") {
    Lines db{"Cats",        "Hang", "Alpha", "$END$",     "$MANUAL$", "$END$",
             "$CAT SITES$", "Cats", "$END$", "$VERSION$", "DBV-1",    "1.1.0.3"};
    for (const auto& block :
         {test::engineBlock("Cats", {"$CATF2$", "1", "Arts", "2", "Science", "$END$", "$POST$"}),
          Lines{"$Hang$", "h", "s", hang, "url=$URL$", "$POST$", "$Hang$END$"},
          test::engineBlock("Alpha", {"$POST$"})})
        db.insert(db.end(), block.begin(), block.end());
    return db;
}

// An engine of the builder's making, stored with "Add Site" as the user does.
EngineEditor engine(const std::string& name, const std::string& cgi, const std::string& method = "POST",
                    const std::vector<FieldRow>& rows = {{"url", "$URL$"}, {}}) {
    EngineEditor e;
    e.engineName = name;
    e.homeUrl = "http://home/";
    e.submitUrl = "http://home/add";
    e.submitCgi = cgi;
    e.method = method;
    e.rows = rows;
    e.adultOk = true;
    return e;
}

// The directory's submit page, `message` above its form.
std::string directoryPage(const std::string& message) {
    std::string options;
    for (int value = 101; value <= 107; ++value)
        options += "<option value=" + std::to_string(value) + ">Category " + std::to_string(value) + "</option>";
    return "<html><head><title>Example Directory</title></head><body><h1>Add your site</h1>" + message +
           "<form method=post action=/cgi><p>URL <input name=url></p><p>Category <select name=cat>" + options +
           "</select></p><input type=submit value=Add></form></body></html>";
}

void addEngines(EngineBuilderWindow& builder, const std::vector<EngineEditor>& engines) {
    for (const auto& e : engines) {
        builder.showEditor(e);
        child<QAction>(builder, "AddSiteM")->trigger();
    }
}

// What the engines' servers were sent: the requests of the tests, without the icon the sheet's browser
// asks the engine's server for when it shows an answer.
std::vector<test::HttpRequest> sent(const LoopbackServer& server) {
    std::vector<test::HttpRequest> requests = server.requests();
    std::erase_if(requests, [](const test::HttpRequest& r) { return r.target == "/favicon.ico"; });
    return requests;
}

// The rows of the Submit Verification sheet's list: engine, result, status and reason.
QStringList resultRows(EngineBuilderWindow& builder) {
    auto* list = child<QTreeWidget>(builder, "TestResultList");
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        rows << QStringList{item->text(0), item->text(1), item->text(2), item->text(3)}.join(QLatin1Char('|'));
    }
    return rows;
}

// Chooses the category a test of `engine` sends, as the person does on the Submit Verification sheet.
void chooseCategory(EngineBuilderWindow& builder, const QString& engine, int position) {
    auto* list = child<QListWidget>(builder, "EngineList");
    list->setCurrentItem(list->findItems(engine, Qt::MatchExactly).value(0));
    auto* combo = child<QComboBox>(builder, "TestCategoryCombo");
    QVERIFY(combo->isEnabled());
    combo->setCurrentIndex(position);
    emit combo->activated(position);
}

void tick(EngineBuilderWindow& builder, const QStringList& names) {
    auto* list = child<QListWidget>(builder, "EngineList");
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(names.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
}

// The program with a saved project "Site" whose profile is complete, the builder open.
struct TestRunProgram {
    explicit TestRunProgram(const Lines& db = mainDatabase(), bool adult = false)
        : program(db) {
        ProjectState state = test::completeProject("http://www.site.com/", {});
        state.profile.adult = adult;
        state.siteChoices = {"Cats", "1"};
        program.main().applyProjectState(state);
        program.saveAs(QStringLiteral("Site"));
        builder = &program.openEngineBuilder();
        program.messages.shown.clear();
    }
    std::filesystem::path saved() const { return program.home.path() / "Projects" / "Site" / "Saved"; }
    QStringList savedFiles() const {
        QStringList names;
        if (!std::filesystem::exists(saved())) return names;
        for (const auto& entry : std::filesystem::directory_iterator(saved()))
            names << QString::fromStdString(entry.path().filename().string());
        names.sort();
        return names;
    }
    std::string savedText(const std::string& name) const {
        return program.fileText("Projects/Site/Saved/" + name);
    }
    std::string closing() { return "Pages Saved to: " + program.main().state().projectDir + "Saved/"; }
    QStringList messages() const {
        QStringList texts;
        for (const auto& m : program.messages.shown)
            texts << toQ(m.text);
        return texts;
    }

    RunningProgram program;
    EngineBuilderWindow* builder = nullptr;
};

} // namespace

class TestTestRun : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void tickedEnginesLeaveTheirFiles();
    void timeOutAndCancelEndWithTheFailureLine();
    void refusedBeforeAnythingIsSent();
    void siteCheckAndYes();
    void successIsLearnedFromTheAnswer();
};

void TestTestRun::tickedEnginesLeaveTheirFiles() {
    LoopbackServer server([](test::Exchange& exchange) {
        if (exchange.request().target == "/post")
            return exchange.sendRaw("HTTP/1.1 200 OK\r\nContent-Length: 15\r\nConnection: close\r\n\r\n"
                                    "one\r\ntwo\r\nthree");
        exchange.respond("200 OK", "got it");
    });
    TestRunProgram run(mainDatabase(), true);
    EngineBuilderWindow& builder = *run.builder;
    EngineEditor adult = engine("AdultOnly", server.url("/adult"));
    adult.adultOk = false;
    EngineEditor cats = engine("Cats", server.url("/cats"), "POST", {{"cat", "$CATF2$"}, {}});
    cats.categoryValues = {"1", "Arts", "2", "Science"};
    addEngines(builder, {engine("Poster", server.url("/post")),
                         engine("Getter", server.url("/get"), "GET", {{"a", "1"}, {}}), adult, cats,
                         engine("Unticked", server.url("/unticked")), engine("../evil", server.url("/evil"))});
    tick(builder, {"Poster", "Getter", "AdultOnly", "Cats", "../evil"});
    QVERIFY(!child<QAction>(builder, "CancelSubmissionM")->isEnabled());
    QVERIFY(!child<QPushButton>(builder, "YesButton")->isEnabled());

    // Cats sends a category of its own, and none is chosen for its tests yet: the test asks for one
    // before anything is sent, whatever the main window has chosen for it.
    child<QAction>(builder, "SubmitSaveM")->trigger();
    QCOMPARE(run.messages(), QStringList{"Choose the category a test of Cats sends: \"Category of Cats\" on the "
                                         "Submit Verification sheet."});
    QVERIFY(!std::filesystem::exists(run.saved()));
    auto* combo = child<QComboBox>(builder, "TestCategoryCombo");
    QVERIFY(combo->isVisible());
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("Science"));
    QCOMPARE(combo->currentIndex(), -1); // no choice made for the person
    chooseCategory(builder, QStringLiteral("Cats"), 0);
    run.program.messages.shown.clear();

    child<QAction>(builder, "SubmitSaveM")->trigger();
    QTRY_COMPARE(run.messages(), (QStringList{kQuestion, toQ(run.closing())}));
    QCOMPARE(run.program.messages.shown[0].kind, MessageKind::Warning);
    QCOMPARE(run.program.messages.shown[0].buttons, MessageButtons::YesNo);
    QCOMPARE(run.program.messages.shown[1].kind, MessageKind::Information);

    QCOMPARE(run.savedFiles(), (QStringList{"AdultOnly.html", "Cats.html", "Cats.txt", "Getter.html", "Getter.txt",
                                            "Poster.html", "Poster.txt", "___evil.html", "___evil.txt"}));
    // Two header lines and three body lines; the request file ends with the block's last marker line.
    QCOMPARE(run.savedText("Poster.html"),
             std::string("Hdr> Content-Length: 15\r\nHdr> Connection: close\r\none\r\ntwo\r\nthree\r\n"));
    QCOMPARE(run.savedText("Poster.txt"),
             "Poster\r\nhttp://home/\r\nhttp://home/add\r\n" + server.url("/post") +
                 "\r\nurl=http%3A%2F%2Fwww%2Esite%2Ecom%2F\r\n$DAY$\r\n\r\n$POST$\r\n");
    QCOMPARE(run.savedText("AdultOnly.html"), std::string("AdultOnly\r\nDid Not Meet Rules\r\n"));
    std::map<std::string, std::string> bodies;
    for (const auto& request : sent(server))
        bodies[request.target] = request.body;
    QCOMPARE(bodies.size(), size_t{4});
    QCOMPARE(bodies.count("/get?a=1"), size_t{1});
    QCOMPARE(bodies["/cats"], std::string("cat=1")); // "Arts", chosen in the builder; the main window has Science
    QCOMPARE(bodies.count("/evil"), size_t{1});
    // The hostile name wrote nothing outside the capture folder.
    QVERIFY(!std::filesystem::exists(run.saved().parent_path() / "evil.txt"));
    QVERIFY(!std::filesystem::exists(run.saved().parent_path() / "evil.html"));
    QVERIFY(!run.program.main().state().changed);
    QCOMPARE(resultRows(builder),
             (QStringList{"../evil|Sent|200|Passed", "AdultOnly|Refused||it takes no adult sites",
                          "Cats|Sent|200|Passed", "Getter|Sent|200|Passed", "Poster|Sent|200|Passed"}));

    QVERIFY(child<QPushButton>(builder, "YesButton")->isEnabled());
    QVERIFY(child<QAction>(builder, "CancelSubmissionM")->isEnabled()); // until it is chosen
    QVERIFY(child<QAction>(builder, "SubmitSaveM")->isEnabled());
}

void TestTestRun::timeOutAndCancelEndWithTheFailureLine() {
    LoopbackServer server([](test::Exchange& exchange) {
        if (exchange.request().target == "/e1") return exchange.respond("200 OK", "first");
        exchange.hang();
    });
    TestRunProgram run;
    EngineBuilderWindow& builder = *run.builder;
    std::vector<EngineEditor> engines;
    for (const char* name : {"E1", "E2", "E3", "E4", "E5"})
        engines.push_back(engine(name, server.url("/") + QString::fromLatin1(name).toLower().toStdString()));
    addEngines(builder, engines);
    tick(builder, {"E1", "E2", "E3", "E4", "E5"});

    // Cancel while the second of five waits for its answer.
    run.program.windows->options().TimeEdit->setValue(0);
    child<QAction>(builder, "SubmitSaveM")->trigger();
    QTRY_COMPARE(sent(server).size(), size_t{2});
    // The sheet's Stop ends the test run as Cancel Submission does.
    auto* stop = child<QPushButton>(builder, "VerifyStopButton");
    QVERIFY(stop->isEnabled());
    stop->click();
    QVERIFY(!stop->isEnabled());
    QVERIFY(!child<QAction>(builder, "CancelSubmissionM")->isEnabled());
    QTRY_COMPARE(run.messages(), (QStringList{kQuestion, toQ(run.closing())}));
    QCOMPARE(run.savedFiles(), (QStringList{"E1.html", "E1.txt", "E2.html", "E2.txt"}));
    QCOMPARE(run.savedText("E1.html").substr(run.savedText("E1.html").size() - 7), std::string("first\r\n"));
    QCOMPARE(run.savedText("E2.html"), std::string("Failed : Connection aborted on request\r\n"));
    QCOMPARE(sent(server).size(), size_t{2});
    QCOMPARE(resultRows(builder),
             (QStringList{"E1|Sent|200|Passed", "E2|Failed|404|Connection aborted on request"}));
    // A failure is no answer to judge.
    QVERIFY(!child<QPushButton>(builder, "YesButton")->isEnabled());
    QVERIFY(!child<QPushButton>(builder, "NoButton")->isEnabled());

    // The options' time-out aborts a request that gets no answer.
    run.program.messages.shown.clear();
    run.program.windows->options().TimeEdit->setValue(1);
    tick(builder, {"E3"});
    child<QAction>(builder, "SubmitSaveM")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(run.messages(), (QStringList{kQuestion, toQ(run.closing())}), 20000);
    QCOMPARE(run.savedText("E3.html"), std::string("Failed : Connection aborted on request\r\n"));
}

void TestTestRun::refusedBeforeAnythingIsSent() {
    LoopbackServer server([](test::Exchange& exchange) { exchange.hang(); });
    {
        // No project saved: the message and nothing more.
        RunningProgram program(mainDatabase());
        EngineBuilderWindow& builder = program.openEngineBuilder();
        addEngines(builder, {engine("E1", server.url("/e1"))});
        tick(builder, {"E1"});
        program.messages.shown.clear();
        child<QAction>(builder, "SubmitSaveM")->trigger();
        QCOMPARE(program.messages.shown.size(), size_t{1});
        QCOMPARE(program.messages.shown[0].text, std::string("Please save a profile first."));
        QCOMPARE(program.messages.shown[0].kind, MessageKind::Information);
        QVERIFY(!child<QPushButton>(builder, "YesButton")->isEnabled());
    }
    // No to the question: nothing sent, nothing written.
    TestRunProgram run(mainDatabase(server.url("/hang")));
    EngineBuilderWindow& builder = *run.builder;
    addEngines(builder, {engine("E1", server.url("/e1"))});
    run.program.messages.shown.clear();
    // Nothing ticked: nothing to test, and the person is told so.
    child<QAction>(builder, "SubmitSaveM")->trigger();
    QCOMPARE(run.messages(), QStringList{"Tick the engines to test in the list of sites first."});
    run.program.messages.shown.clear();
    tick(builder, {"E1"});
    {
        test::ScriptedMessages no(test::ScriptedMessages::decline);
        child<QAction>(builder, "SubmitSaveM")->trigger();
        QCOMPARE(no.shown.size(), size_t{1});
        QCOMPARE(no.shown[0].text, std::string(kQuestion));
    }
    QVERIFY(!std::filesystem::exists(run.saved()));
    QVERIFY(!child<QAction>(builder, "CancelSubmissionM")->isEnabled());

    // A submission run of the main window is going on: the test run does not start.
    run.program.windows->options().TimeEdit->setValue(1);
    run.program.main().setEngineTicked("Hang", true);
    run.program.windows->run().start();
    QTRY_VERIFY(server.requests().size() == 1);
    QVERIFY(run.program.windows->run().running());
    child<QAction>(builder, "SubmitSaveM")->trigger();
    QCOMPARE(run.messages(),
             QStringList{"A submission run is going on. Test submissions can start when it has ended."});
    QVERIFY(!std::filesystem::exists(run.saved()));
    run.program.windows->run().cancel();
    QTRY_VERIFY(!run.program.windows->run().running());
    QCOMPARE(sent(server).size(), size_t{1});
}

void TestTestRun::siteCheckAndYes() {
    LoopbackServer server;
    TestRunProgram run;
    EngineBuilderWindow& builder = *run.builder;
    SiteCheckWindow& check = run.program.windows->siteCheck();
    auto* yes = child<QPushButton>(builder, "YesButton");
    auto* submit = child<QPushButton>(builder, "VerifySubmitButton");
    QVERIFY(submit->isEnabled());
    QVERIFY(!child<QPushButton>(builder, "VerifyStopButton")->isEnabled());
    EngineEditor alpha = engine("Alpha", server.url("/alpha"));
    alpha.submitUrl = server.url("/add");
    addEngines(builder, {alpha, engine("Own", server.url("/own"))});

    // Nothing to test yet: "Submit" says so instead of showing the details.
    submit->click();
    QVERIFY(!check.isVisible());
    QCOMPARE(run.messages(), QStringList{"Tick the engines to test in the list of sites first."});
    run.program.messages.shown.clear();
    tick(builder, {"Alpha"});
    submit->click();
    QVERIFY(check.isVisible());
    QCOMPARE(check.windowTitle(), QStringLiteral("Verify Details"));
    QVERIFY(check.windowFlags() & Qt::WindowStaysOnTopHint);
    QTableWidget* grid = check.Grid;
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Server Value"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Your Value"));
    QCOMPARE(grid->rowCount(), 33);
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("http://www.site.com/"));
    QCOMPARE(grid->item(2, 0)->text(), QStringLiteral("Category"));
    QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("Business")); // the main window's category box
    QCOMPARE(grid->item(32, 0)->text(), QStringLiteral("Fax"));
    QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 21);
    QVERIFY(grid->editTriggers() != QAbstractItemView::NoEditTriggers);
    QCOMPARE(check.DescriptionMemo->toPlainText(), QString());
    QCOMPARE(check.TimeoutEdit->text(), QString());
    check.CancelButton->click();
    QVERIFY(!check.isVisible());
    QVERIFY(!yes->isEnabled()); // nothing tested yet
    QVERIFY(sent(server).empty());

    // OK of the check sends the test at once: the person has just seen what it sends.
    const auto row = [&](const std::string& name) {
        for (const auto& r : run.program.main().reportTable().rows)
            if (r[kEngineColumn] == name) return r;
        return ReportRow{};
    };
    QCOMPARE(row("Alpha")[kSubmittedColumn], std::string("0"));
    submit->click();
    check.OkButton->click();
    QVERIFY(!check.isVisible());
    QTRY_COMPARE(run.messages(), QStringList{toQ(run.closing())});
    QCOMPARE(sent(server).size(), size_t{1});
    QVERIFY(yes->isEnabled());

    // "Yes" counts the test as one pass of the project, however often it is clicked.
    auto* dialog = child<AnswerTextDialog>(builder, "AnswerTextDialog");
    for (int click = 0; click < 3; ++click) {
        yes->click();
        QTRY_VERIFY(dialog->isVisible());
        dialog->CancelButton->click();
    }
    QCOMPARE(row("Alpha")[kSubmittedColumn], std::string("1"));
    QCOMPARE(row("Alpha")[kDateColumn], formatDate(today()));
    QCOMPARE(builder.statusBar()->currentMessage(),
             QStringLiteral("Alpha was counted as passed for this test already."));
    QVERIFY(run.program.main().state().changed);
    // Another test is another pass.
    child<QAction>(builder, "SubmitSaveM")->trigger();
    QTRY_COMPARE(run.program.messages.shown.size(), size_t{3});
    yes->click();
    QCOMPARE(row("Alpha")[kSubmittedColumn], std::string("2"));
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(builder.statusBar()->currentMessage(),
             QStringLiteral("Alpha was added as a Passed site on the Report Grid."));
    dialog->CancelButton->click();

    tick(builder, {"Own"});
    child<QAction>(builder, "SubmitSaveM")->trigger();
    QTRY_COMPARE(run.program.messages.shown.size(), size_t{5});
    yes->click();
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(builder.statusBar()->currentMessage(),
             QStringLiteral("Own has no row on the Report Grid: the engine database in use does not hold it."));
    dialog->CancelButton->click();
}

void TestTestRun::successIsLearnedFromTheAnswer() {
    // A directory whose form sends a category of 101 to 107: it thanks for a site, and once the site is
    // listed it shows its form again with a message.
    std::atomic<bool> listed{false};
    LoopbackServer server([&listed](test::Exchange& exchange) {
        const std::vector<std::string> html{"Content-Type: text/html; charset=utf-8"};
        if (exchange.request().target == "/add") return exchange.respond("200 OK", directoryPage(""), html);
        if (listed)
            return exchange.respond("200 OK", directoryPage("<p>Error: that site is listed already.</p>"), html);
        exchange.respond("200 OK",
                         "<html><head><title>Example Directory</title></head><body><h1>Thank you for your "
                         "submission</h1><p>We look at every site within a week.</p></body></html>",
                         html);
    });
    TestRunProgram run;
    EngineBuilderWindow& builder = *run.builder;
    EngineEditor directory =
        engine("Directory", server.url("/cgi"), "POST", {{"url", "$URL$"}, {"cat", "$CATF2$"}, {}});
    directory.submitUrl = server.url("/add");
    for (int value = 101; value <= 107; ++value)
        directory.categoryValues.insert(directory.categoryValues.end(),
                                        {std::to_string(value), "Category " + std::to_string(value)});
    addEngines(builder, {directory});
    tick(builder, {"Directory"});
    // "Submit" asks for the category before it shows the details a test sends.
    child<QPushButton>(builder, "VerifySubmitButton")->click();
    QVERIFY(!run.program.windows->siteCheck().isVisible());
    QCOMPARE(run.messages(),
             QStringList{"Choose the category a test of Directory sends: \"Category of Directory\" "
                         "on the Submit Verification sheet."});
    chooseCategory(builder, QStringLiteral("Directory"), 1);
    const auto test = [&] {
        run.program.messages.shown.clear();
        child<QAction>(builder, "SubmitSaveM")->trigger();
        QTRY_COMPARE(run.messages(), (QStringList{kQuestion, toQ(run.closing())}));
    };
    test();
    QCOMPARE(sent(server).size(), size_t{1});
    QCOMPARE(sent(server)[0].body, std::string("url=http%3A%2F%2Fwww%2Esite%2Ecom%2F&cat=102"));
    QCOMPARE(resultRows(builder), QStringList{"Directory|Sent|200|Passed"});

    // The answer shows in the sheet's browser.
    WebBrowser* browser = child<LazyBrowser>(builder, "VerifyBrowser")->browser();
    QString shown;
    QTRY_VERIFY_WITH_TIMEOUT((browser->page()->toPlainText([&shown](const QString& text) { shown = text; }),
                              shown.contains(QStringLiteral("Thank you for your submission"))),
                             30000);

    // "Yes" proposes the heading, which the submit page lacks (the title both show), and stores it.
    auto* dialog = child<AnswerTextDialog>(builder, "AnswerTextDialog");
    child<QPushButton>(builder, "YesButton")->click();
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(sent(server).back().target, std::string("/add")); // compared with the submit page
    QCOMPARE(dialog->TextsEdit->toPlainText(), QStringLiteral("Thank you for your submission"));
    dialog->StoreButton->click();
    const Lines passed{"Thank you for your submission"};
    QCOMPARE(sectionLines(builder.database().engineBlock("Directory"), kPassedMarker), passed);
    QCOMPARE(sectionLines(builder.editor().sessionLines, kPassedMarker), passed); // kept by the next Add Site

    // Once listed, the answer lacks the text, and "No" proposes what it says instead.
    listed = true;
    test();
    QCOMPARE(resultRows(builder),
             QStringList{"Directory|Sent|200|Answer lacks \"Thank you for your submission\""});
    child<QPushButton>(builder, "NoButton")->click();
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->TextsEdit->toPlainText(), QStringLiteral("Error: that site is listed already."));
    dialog->StoreButton->click();
    QCOMPARE(sectionLines(builder.database().engineBlock("Directory"), kFailedMarker),
             Lines{"Error: that site is listed already."});
    test();
    QCOMPARE(resultRows(builder),
             QStringList{"Directory|Sent|200|Answer says \"Error: that site is listed already.\""});
}

QTEST_MAIN(TestTestRun)
#include "test_testrun.moc"
