// A whole engine learned and used, as the README's walkthrough shows it: the Engine Builder retrieves a
// submit page, captures its form as the user sends it, harvests its categories, stores the engine and
// saves the engine DB project; the command line enciphers that into a home's DB.ini and submits a
// project to the new engine, whose server receives what its form sends.
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/fieldgrid.h"
#include "builder/ui/saveenginedbwindow.h"
#include "builderprobe.h"
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "programfixture.h"
#include "support/loopbackserver.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEnginePage>

using namespace lodestar;
using test::child;
using test::gridRows;

namespace {

constexpr int kLoadTimeout = 30000; // the first page also starts Chromium

// The engine's submit page; its form goes to `action`.
std::string submitPage(const std::string& action) {
    return "<!DOCTYPE html><html><head><title>Add your site</title></head><body>\n"
           "<form method=\"post\" action=\"" +
           action +
           "\">\n"
           "URL: <input name=\"url\"><br>\nTitle: <input name=\"title\"><br>\n"
           "Category: <select name=\"cat\">\n<option value=\"1\">Arts</option>\n"
           "<option value=\"2\">Science</option>\n</select>\n</form></body></html>";
}

} // namespace

class TestLearnEngine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void learnedEngineIsUsedByARun();
};

void TestLearnEngine::learnedEngineIsUsedByARun() {
    // The engine's server: its submit page, and the action that takes the form.
    std::string page;
    test::LoopbackServer server([&page](test::Exchange& exchange) {
        if (exchange.request().target == "/submit")
            return exchange.respond("200 OK", page, {"Content-Type: text/html"});
        exchange.respond("200 OK", "<html><body>Thank you</body></html>", {"Content-Type: text/html"});
    });
    page = submitPage(server.url("/cgi-bin/add"));

    test::RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    child<QLineEdit>(builder, "NameEdit")->setText(QStringLiteral("Learned Search"));
    child<QLineEdit>(builder, "HomeEdit")->setText(toQ(server.url("/")));
    child<QLineEdit>(builder, "SubmitEdit")->setText(toQ(server.url("/submit")));

    // Retrieve the page and send its form filled with the program's values.
    child<QPushButton>(builder, "RetrieveButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(builder.statusBar()->currentMessage(), QStringLiteral("     Page Loaded"),
                              kLoadTimeout);
    child<LazyBrowser>(builder, "SourceBrowser")
        ->browser()
        ->page()
        ->runJavaScript(QStringLiteral("const f = document.forms[0]; f.url.value = '$URL$';"
                                       "f.title.value = '$URLTITLE$'; f.cat.value = '2'; f.submit();"));
    auto* grid = child<FieldGrid>(builder, "Grid1");
    // The placeholders come back as typed; the page it was sent from proposes its category field.
    QTRY_COMPARE_WITH_TIMEOUT(gridRows(grid), (QStringList{"url|$URL$", "title|$URLTITLE$", "cat|$CATF2$", "|"}),
                              kLoadTimeout);
    QCOMPARE(child<QComboBox>(builder, "MethodCombo")->currentText(), QStringLiteral("POST"));
    QCOMPARE(child<QLineEdit>(builder, "CgiEdit")->text(), toQ(server.url("/cgi-bin/add")));
    // The user takes the category values alone.
    grid->setProgramValue(2, "$CATF1$");

    // Harvest the category values from the page.
    auto* sheets = child<QTabWidget>(builder, "Sheets");
    sheets->setCurrentIndex(2);
    QVERIFY(child<QRadioButton>(builder, "Catf1Radio")->isChecked());
    child<QPushButton>(builder, "GetCategoriesButton")->click();
    QTRY_COMPARE(child<QPlainTextEdit>(builder, "HarvestMemo")->toPlainText(), QStringLiteral("1\n2"));
    child<QPushButton>(builder, "MoveButton")->click();
    QCOMPARE(child<QPlainTextEdit>(builder, "ValuesMemo")->toPlainText(), QStringLiteral("1\n2"));

    // Store it and save the engine DB project.
    child<QAction>(builder, "AddSiteM")->trigger();
    QCOMPARE(test::itemTexts(child<QListWidget>(builder, "EngineList")), QStringList{"Learned Search"});
    child<QAction>(builder, "SaveDBAsM")->trigger();
    SaveEngineDbWindow& save = builder.saveWindow();
    child<QLineEdit>(save, "SaveNameEdit")->setText(QStringLiteral("Learned"));
    QTest::keyClick(child<QLineEdit>(save, "SaveNameEdit"), Qt::Key_Return);
    const auto project = program.home.path() / "Engine DB" / "Learned.ini";
    QVERIFY(std::filesystem::exists(project));

    // A home that runs with it: enciphered into DB.ini, a project that ticks the engine and chooses "2".
    QTemporaryDir other;
    const std::filesystem::path home = other.path().toStdString();
    const auto encrypt = test::runCli({"db", "encrypt", project.string(), (home / "DB.ini").string()}, home);
    QCOMPARE(encrypt.status, 0);
    test::saveSite(home, "Site", {"Learned Search"}, {"Learned Search"}, [](ProjectState& state) {
        state.siteChoices = {"Learned Search", "1"};
    });
    const size_t before = server.requests().size();
    const auto submit = test::runCli({"--home", home.string(), "submit", "Site"}, home);
    QCOMPARE(submit.status, 0);
    QCOMPARE(submit.out, std::string("1 passed, 0 failed, 0 refused\n"));

    const auto requests = server.requests();
    QCOMPARE(requests.size(), before + 1);
    QCOMPARE(requests.back().method, std::string("POST"));
    QCOMPARE(requests.back().target, std::string("/cgi-bin/add"));
    QCOMPARE(requests.back().body, std::string("url=http%3A%2F%2Fwww%2Esite%2Ecom%2F&title=My+Site&cat=2"));
}

QTEST_MAIN(TestLearnEngine)
#include "test_learnengine.moc"
