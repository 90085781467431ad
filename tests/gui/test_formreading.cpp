// The Engine Builder learning a form from its submit page: the Source sheet's browser captures every
// form sent into the grid, method, "Submit CGI:" and "Referer", and the Categories sheet harvests the
// page's category options, downloaded (Get Categories) or as the page source box holds them.
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/fieldgrid.h"
#include "builderprobe.h"
#include "localhttpserver.h"
#include "programfixture.h"
#include "support/loopbackserver.h"
#include "tools/ui/optionswindow.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>

#include <filesystem>
#include <memory>

using namespace lodestar;
using test::child;
using test::gridRows;
using test::RunningProgram;
using test::statusText;

namespace {

constexpr int kLoadTimeout = 30000; // the first page also starts Chromium

const QByteArray kSubmitPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Add your site</title></head><body>
<form id="post" method="post" action="/cgi-bin/add">
<input name="url" value="$URL$"><input name="cat" value="3">
</form>
<form id="get" method="get" action="/find"><input name="a" value="1"><input name="b" value="2"></form>
<a id="link" href="/next">next</a>
</body></html>)";
const QByteArray kAnswer = "<!DOCTYPE html><html><body>thanks</body></html>";

const QByteArray kCategoryPage = R"(<html><body><form action="/add" method="post">
<input type=text name=url value="$URL$">
<select NAME=cat>
<option value=1>Arts &amp; Crafts</option>
<option value=2>Science</option>
</select>
</form></body></html>)";

void runScript(EngineBuilderWindow& builder, const QString& script) {
    child<LazyBrowser>(builder, "SourceBrowser")->browser()->page()->runJavaScript(script);
}

// Waits until the page shown holds the element: a "Page Loaded" may still be the end of the page
// before, cut short by the load Retrieve started.
void waitForElement(EngineBuilderWindow& builder, const char* id) {
    auto found = std::make_shared<bool>(false);
    QWebEnginePage* page = child<LazyBrowser>(builder, "SourceBrowser")->browser()->page();
    const QString script = QStringLiteral("document.getElementById('%1') !== null").arg(QLatin1String(id));
    const auto ask = [page, script, found] {
        page->runJavaScript(script, [found](const QVariant& result) { *found = *found || result.toBool(); });
        return *found;
    };
    QTRY_VERIFY_WITH_TIMEOUT(ask(), kLoadTimeout);
}

// Shows the page source box's menu and picks the entry with this object name.
void pickSourceMenu(EngineBuilderWindow& builder, const char* entry) {
    auto* memo = child<QPlainTextEdit>(builder, "SourceMemo");
    QTimer::singleShot(0, [entry] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* picked = menu->findChild<QAction*>(QString::fromLatin1(entry));
        menu->close();
        if (picked) picked->trigger();
    });
    emit memo->customContextMenuRequested(QPoint(4, 4));
}

// The builder on its Categories sheet with the grid's rows, "CATF1" or "CATF2" set from them.
EngineBuilderWindow& categoriesSheet(RunningProgram& program, const std::vector<FieldRow>& rows,
                                     const QString& submitUrl) {
    EngineBuilderWindow& builder = program.openEngineBuilder();
    child<FieldGrid>(builder, "Grid1")->setRows(rows);
    child<QLineEdit>(builder, "SubmitEdit")->setText(submitUrl);
    auto* sheets = child<QTabWidget>(builder, "Sheets");
    sheets->setCurrentIndex(0);
    sheets->setCurrentIndex(2);
    return builder;
}

} // namespace

class TestFormReading : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void browserCapturesEveryFormSent();
    void getCategoriesDownloadsAndHarvests();
    void getCategoriesFailures();
    void parseCurrentHtmlKeepsThePageSource();
};

void TestFormReading::browserCapturesEveryFormSent() {
    test::LocalHttpServer server;
    server.setPage("/submit", kSubmitPage);
    for (const char* path : {"/cgi-bin/add", "/find", "/next"})
        server.setPage(path, kAnswer);
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    auto* grid = child<FieldGrid>(builder, "Grid1");
    auto* method = child<QComboBox>(builder, "MethodCombo");
    auto* cgi = child<QLineEdit>(builder, "CgiEdit");
    auto* referer = child<QLineEdit>(builder, "RefererEdit");
    auto* submit = child<QLineEdit>(builder, "SubmitEdit");
    auto* retrieve = child<QPushButton>(builder, "RetrieveButton");
    QVERIFY(retrieve->isEnabled());
    QVERIFY(child<QPushButton>(builder, "StopButton")->isEnabled());
    QStringList retrieveMenu;
    for (const QAction* a : retrieve->actions())
        retrieveMenu << a->text();
    QCOMPARE(retrieveMenu, QStringList{"Fill Attributes Only[Don't Retrieve Page]"});

    // Retrieve only loads the page: the grid keeps its rows until a form sent replaces them.
    grid->setRows({{"old", "row"}, {}});
    const QString page = server.url(QStringLiteral("/submit"));
    submit->setText(page);
    retrieve->click();
    QCOMPARE(gridRows(grid), (QStringList{"old|row", "|"}));
    QCOMPARE(statusText(builder), QStringLiteral("     Going to Site"));
    QTRY_COMPARE_WITH_TIMEOUT(statusText(builder), QStringLiteral("     Page Loaded"), kLoadTimeout);
    QCOMPARE(referer->text(), page); // loading the page was a navigation too

    // A form sent with POST: its fields as sent, a placeholder typed into the page as that placeholder,
    // and the engine gets the form as the browser sends it.
    method->setCurrentIndex(1);
    referer->clear();
    runScript(builder, QStringLiteral("document.getElementById('post').submit()"));
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor("/cgi-bin/add").size(), 1, kLoadTimeout);
    // The page is loaded a second time before the learned rows come: a while on a busy machine.
    QTRY_COMPARE_WITH_TIMEOUT(gridRows(grid), (QStringList{"url|$URL$", "cat|3", "|"}), kLoadTimeout);
    QCOMPARE(server.requestsFor("/cgi-bin/add").first().body, QByteArray("url=%24URL%24&cat=3"));
    QCOMPARE(method->currentText(), QStringLiteral("POST"));
    QCOMPARE(cgi->text(), server.url(QStringLiteral("/cgi-bin/add")));
    QCOMPARE(referer->text(), page);

    // The page it was sent from was loaded a second time to learn from it (the trailing row is the
    // learned form's).
    QCOMPARE(server.requestsFor("/submit").size(), 2);

    // A form sent with GET.
    retrieve->click();
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor("/submit").size(), 3, kLoadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(statusText(builder), QStringLiteral("     Page Loaded"), kLoadTimeout);
    waitForElement(builder, "get");
    runScript(builder, QStringLiteral("document.getElementById('get').submit()"));
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor("/find").size(), 1, kLoadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(gridRows(grid), (QStringList{"a|1", "b|2", "|"}), kLoadTimeout);
    QCOMPARE(server.requestsFor("/find").first().path, QByteArray("/find?a=1&b=2"));
    QCOMPARE(method->currentText(), QStringLiteral("GET"));
    QCOMPARE(cgi->text(), server.url(QStringLiteral("/find")));

    // An ordinary link changes only "Referer".
    retrieve->click();
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor("/submit").size(), 5, kLoadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(statusText(builder), QStringLiteral("     Page Loaded"), kLoadTimeout);
    grid->setRows({{"kept", "row"}, {}});
    method->setCurrentIndex(0);
    cgi->setText(QStringLiteral("kept cgi"));
    referer->setText(QStringLiteral("old referer"));
    waitForElement(builder, "link");
    runScript(builder, QStringLiteral("document.getElementById('link').click()"));
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor("/next").size(), 1, kLoadTimeout);
    QTRY_COMPARE(referer->text(), page);
    QCOMPARE(gridRows(grid), (QStringList{"kept|row", "|"}));
    QCOMPARE(method->currentText(), QStringLiteral("POST"));
    QCOMPARE(cgi->text(), QStringLiteral("kept cgi"));

    // A submit page whose address holds "?" is taken for a GET submission.
    const QString withQuery = server.url(QStringLiteral("/submit?x=1&y=%24URL%24"));
    submit->setText(withQuery);
    QSignalSpy loaded(child<LazyBrowser>(builder, "SourceBrowser")->browser(), &WebBrowser::downloadComplete);
    retrieve->click();
    QTRY_COMPARE_WITH_TIMEOUT(gridRows(grid), (QStringList{"x|1", "y|$URL$"}), kLoadTimeout);
    QCOMPARE(method->currentText(), QStringLiteral("GET"));
    QCOMPARE(cgi->text(), page);
    QCOMPARE(referer->text(), withQuery);
    // Loaded, the status bar still says what was captured.
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), kLoadTimeout);
    QCOMPARE(statusText(builder), QStringLiteral("Captured 2 fields of the form sent to ") + page);
    // Each form captured over rows asked first (and was answered Yes); the link asked nothing.
    std::vector<std::string> asked;
    for (const auto& shown : program.messages.shown)
        asked.push_back(shown.text);
    QCOMPARE(asked, (std::vector<std::string>{"Replace the 1 field with the form just sent?",
                                              "Replace the 2 fields with the form just sent?",
                                              "Replace the 1 field with the form just sent?"}));
}

void TestFormReading::getCategoriesDownloadsAndHarvests() {
    test::LocalHttpServer server;
    server.setPage("/submit", kCategoryPage);
    RunningProgram program;
    const QString page = server.url(QStringLiteral("/submit"));
    const struct {
        std::string marker;
        QString harvest;
    } cases[] = {{"$CATF2$", "1\nArts & Crafts\n2\nScience"}, {"$CATF1$", "1\n2"}};
    for (const auto& c : cases) {
        EngineBuilderWindow& builder = categoriesSheet(program, {{"url", "$URL$"}, {"cat", c.marker}, {}}, page);
        auto* harvest = child<QPlainTextEdit>(builder, "HarvestMemo");
        harvest->setPlainText(QStringLiteral("old"));
        child<QPushButton>(builder, "GetCategoriesButton")->click();
        QCOMPARE(child<QLabel>(builder, "AttributeLabel")->text(), QStringLiteral("cat"));
        QTRY_COMPARE(harvest->toPlainText(), c.harvest);
        QCOMPARE(child<QPlainTextEdit>(builder, "SourceMemo")->toPlainText(), QString::fromUtf8(kCategoryPage));
        QCOMPARE(program.fileText("th.txt"), kCategoryPage.toStdString());
        // What the scanner read, and every attribute it looked at, one parse after the other.
        QVERIFY(program.fileText("html").find(R"(<select NAME="cat">)") != std::string::npos);
        QVERIFY(program.fileText("html").find("1A7N7D6amp;") != std::string::npos);
        QVERIFY(
            program.fileText("This.txt").starts_with("action=/add\r\nmethod=post\r\ntype=text\r\nname=url\r\n"));
    }
    QCOMPARE(server.requestsFor("/submit").size(), 2);
    const std::string trace = program.fileText("This.txt");
    QVERIFY(trace.find("action=/add", 1) != std::string::npos); // the second parse added to the first

    // Through the options' proxy.
    test::LocalHttpServer proxy;
    proxy.setPage("http://engine.invalid/submit", kCategoryPage);
    test::RunningProgram proxied(
        test::sampleDatabase(),
        {{"Options.ini", "Proxy=1\r\nServer=127.0.0.1\r\nPort=" + fromQ(proxy.url({}).section(':', 2)) +
                             "\r\nTime=40\r\nConn=20\r\nPerPage=50\r\n"}});
    EngineBuilderWindow& builder =
        categoriesSheet(proxied, {{"cat", "$CATF2$"}}, QStringLiteral("http://engine.invalid/submit"));
    child<QPushButton>(builder, "GetCategoriesButton")->click();
    QTRY_COMPARE(child<QPlainTextEdit>(builder, "HarvestMemo")->toPlainText(),
                 QStringLiteral("1\nArts & Crafts\n2\nScience"));
    QCOMPARE(proxy.requestsFor("http://engine.invalid/submit").size(), 1);
}

void TestFormReading::getCategoriesFailures() {
    test::LocalHttpServer server;
    server.setPage("/submit", kCategoryPage);
    RunningProgram program;
    program.messages.shown.clear();

    // No category field: the message, the page source box emptied and nothing downloaded.
    EngineBuilderWindow& builder =
        categoriesSheet(program, {{"url", "$URL$"}, {}}, server.url(QStringLiteral("/submit")));
    auto* source = child<QPlainTextEdit>(builder, "SourceMemo");
    auto* harvest = child<QPlainTextEdit>(builder, "HarvestMemo");
    source->setPlainText(QStringLiteral("<p>before</p>"));
    harvest->setPlainText(QStringLiteral("kept"));
    child<QPushButton>(builder, "GetCategoriesButton")->click();
    QCOMPARE(program.messages.shown.size(), size_t{1});
    QCOMPARE(program.messages.shown[0].text,
             std::string("No category attribute was found. Please insert $CATF1$ or $CATF2$ as a value."));
    QCOMPARE(program.messages.shown[0].kind, MessageKind::Information);
    QCOMPARE(source->toPlainText(), QString());
    QCOMPARE(harvest->toPlainText(), QStringLiteral("kept"));
    QTest::qWait(0);
    QCOMPARE(server.requestsFor("/submit").size(), 0);

    // A server that is not there: the error, an empty page source box, nothing harvested.
    categoriesSheet(program, {{"cat", "$CATF2$"}},
                    QStringLiteral("http://127.0.0.1:%1/submit").arg(test::LoopbackServer::closedPort()));
    source->setPlainText(QStringLiteral("<p>before</p>"));
    child<QPushButton>(builder, "GetCategoriesButton")->click();
    QTRY_COMPARE(program.messages.shown.size(), size_t{2});
    QCOMPARE(program.messages.shown[1].text, std::string("Please make sure connected to Internet"));
    QCOMPARE(program.messages.shown[1].kind, MessageKind::Error);
    QCOMPARE(source->toPlainText(), QString());
    QCOMPARE(harvest->toPlainText(), QString());
    QVERIFY(!std::filesystem::exists(program.home.path() / "th.txt"));

    // A server that never answers fails at the options' time-out; Get Categories can be chosen again.
    test::LoopbackServer silent([](test::Exchange& exchange) { exchange.hang(); });
    program.windows->options().TimeEdit->setValue(1);
    categoriesSheet(program, {{"cat", "$CATF2$"}}, toQ(silent.url("/submit")));
    auto* getCategories = child<QPushButton>(builder, "GetCategoriesButton");
    getCategories->click();
    QVERIFY(!getCategories->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(program.messages.shown.size(), size_t{3}, 20000);
    QCOMPARE(program.messages.shown[2].text, std::string("Please make sure connected to Internet"));
    QVERIFY(getCategories->isEnabled());
}

void TestFormReading::parseCurrentHtmlKeepsThePageSource() {
    RunningProgram program;
    program.messages.shown.clear();
    EngineBuilderWindow& builder = categoriesSheet(program, {{"cat", "$CATF2$"}, {}}, {});
    auto* source = child<QPlainTextEdit>(builder, "SourceMemo");
    const QString text = QString::fromUtf8(kCategoryPage) + QStringLiteral("\n<!-- é & more -->");
    source->setPlainText(text);
    pickSourceMenu(builder, "ParseCurrentHtmlM");
    QCOMPARE(child<QPlainTextEdit>(builder, "HarvestMemo")->toPlainText(),
             QStringLiteral("1\nArts & Crafts\n2\nScience"));
    QCOMPARE(source->toPlainText(), text);
    QCOMPARE(program.messages.shown.size(), size_t{0});

    // Without a category field the message is shown and the first row stands in for it.
    categoriesSheet(program, {{"url", "$URL$"}, {"cat", "x"}, {}}, {});
    pickSourceMenu(builder, "ParseCurrentHtmlM");
    QCOMPARE(program.messages.shown.size(), size_t{1});
    QCOMPARE(child<QLabel>(builder, "AttributeLabel")->text(), QStringLiteral("url"));
    QCOMPARE(child<QRadioButton>(builder, "Catf1Radio")->isChecked(), false);
    QCOMPARE(child<QPlainTextEdit>(builder, "HarvestMemo")->toPlainText(), QString()); // neither section set
    QCOMPARE(source->toPlainText(), text);

    // "Parse Type 1" is there and does nothing.
    child<QPlainTextEdit>(builder, "HarvestMemo")->setPlainText(QStringLiteral("kept"));
    pickSourceMenu(builder, "ParseType1M");
    QCOMPARE(child<QPlainTextEdit>(builder, "HarvestMemo")->toPlainText(), QStringLiteral("kept"));
    QCOMPARE(program.messages.shown.size(), size_t{1});
}

QTEST_MAIN(TestFormReading)
#include "test_formreading.moc"
