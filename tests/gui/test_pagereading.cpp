// The Engine Builder reading the form its browser shows without sending it: Fill Attributes Only
// against a local directory with a token, a session cookie and categories 101-107 (proposals, "Fresh
// form values", the categories without the button), a page of several forms, a login and a Latin-1
// page, and a captured form whose placeholders come back, a limited one asking for its limits.
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/fieldgrid.h"
#include "builder/ui/limitswindow.h"
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/text.h"
#include "programfixture.h"
#include "support/loopbackserver.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>

#include <atomic>

using namespace lodestar;
using test::child;

namespace {

constexpr int kLoadTimeout = 30000; // the first page also starts Chromium

// A directory's submit page: a token that changes with every load, a honeypot hidden by its style
// sheet, a category select, a named submit button and an anchor after the form.
std::string directoryPage(int load) {
    return R"(<!DOCTYPE html><html><head><meta charset="utf-8"><title>Suggest a site</title>
<style>.trap { display: none }</style></head><body><h1>Suggest a site</h1>
<form method="post" action="/submit.php">
<input type="hidden" name="csrf_token" value="tok-)" +
           std::to_string(load) + R"(">
<label for="u">Website address</label> <input id="u" type="url" name="site_url"><br>
<label for="t">Site title</label> <input id="t" name="site_name"><br>
<label for="d">Description</label> <textarea id="d" name="descr" maxlength="250"></textarea><br>
<label for="e">Your e-mail</label> <input id="e" type="email" name="contact"><br>
<label for="k">Keywords</label> <input id="k" name="tags" maxlength="100"><br>
<label for="c">Category</label> <select id="c" name="cat">
<option value="101">Arts &amp; Culture</option><option value="102">Business</option>
<option value="103">Computers</option><option value="104">Health</option>
<option value="105">Recreation</option><option value="106">Science</option><option value="107">Sports</option>
</select>
<div class="trap"><label for="h">Leave this empty</label> <input id="h" name="website2"></div>
<input type="submit" name="go" value="Add">
</form>
<p><a name="business">Business</a> listings are checked by hand.</p>
</body></html>)";
}

// The directory: its submit page with a session cookie, and the form's action.
struct Directory {
    std::atomic<int> loads{0};
    test::LoopbackServer server{[this](test::Exchange& exchange) {
        if (exchange.request().target == "/add") {
            const int load = ++loads;
            return exchange.respond("200 OK", directoryPage(load),
                                    {"Content-Type: text/html; charset=utf-8",
                                     "Set-Cookie: session=s" + std::to_string(load) + "; Path=/"});
        }
        // The form is taken with the token of the visit whose cookie it brings.
        const test::HttpRequest& request = exchange.request();
        const std::string cookie = request.header("Cookie").value_or("");
        const auto at = cookie.find("session=s");
        const std::string visit = at == std::string::npos ? "none" : cookie.substr(at + 9);
        // Read as a server reads a form: "-" may come as "%2D".
        std::string body = request.body;
        replaceAll(body, "%2D", "-");
        if (body.find("csrf_token=tok-" + visit + "&") == std::string::npos)
            return exchange.respond("403 Forbidden", "<p>Your form has expired.</p>");
        exchange.respond("200 OK", "<html><body>Thank you</body></html>", {"Content-Type: text/html"});
    }};

    std::vector<std::string> posts() const {
        std::vector<std::string> out;
        for (const auto& request : server.requests())
            if (request.method != "GET") out.push_back(request.method + " " + request.target);
        return out;
    }
};

// The program value of the grid row with this server value.
QString valueOf(FieldGrid* grid, const char* name) {
    for (const auto& row : grid->rows())
        if (row.serverValue == name) return toQ(row.programValue);
    return QStringLiteral("<no row %1>").arg(QLatin1String(name));
}

QWebEnginePage* sourcePage(EngineBuilderWindow& builder) {
    return child<LazyBrowser>(builder, "SourceBrowser")->browser()->page();
}

// Runs a script in the Source sheet's page and waits for it to have run.
void runScript(EngineBuilderWindow& builder, const QString& script) {
    bool ran = false;
    sourcePage(builder)->runJavaScript(script + QStringLiteral(";true"), [&ran](const QVariant&) { ran = true; });
    QTRY_VERIFY_WITH_TIMEOUT(ran, kLoadTimeout);
}

// Loads `url` in the Source sheet's browser as Retrieve does.
void retrieve(EngineBuilderWindow& builder, const std::string& url) {
    child<QLineEdit>(builder, "SubmitEdit")->setText(toQ(url));
    child<QPushButton>(builder, "RetrieveButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(builder.statusBar()->currentMessage(), QStringLiteral("     Page Loaded"),
                              kLoadTimeout);
}

} // namespace

class TestPageReading : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void fillAttributesOnlyLearnsWithoutSending();
    void capturedPlaceholdersComeBack();
    void severalFormsArePicked();
    void loginAndCharacterSet();
};

void TestPageReading::fillAttributesOnlyLearnsWithoutSending() {
    Directory directory;
    test::RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    auto* grid = child<FieldGrid>(builder, "Grid1");

    // Without a page shown there is nothing to read.
    child<QPushButton>(builder, "FillOnlyButton")->click();
    QCOMPARE(program.messages.shown.back().text,
             std::string("Retrieve the submit page first: the form is read from the page shown below."));
    program.messages.shown.clear();

    const std::string page = directory.server.url("/add");
    retrieve(builder, page);
    // What a person typed counts: a placeholder typed into the page is taken as it stands.
    runScript(builder, QStringLiteral("document.forms[0].site_name.value = '$URLTITLE$'"));
    child<QAction>(builder, "FillAttributesOnlyM")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(grid->proposalCount() > 0, kLoadTimeout);

    // Nothing was sent: the page was loaded twice, by the browser and for its token.
    QCOMPARE(directory.posts(), std::vector<std::string>{});
    QCOMPARE(directory.loads.load(), 2);
    QCOMPARE(child<QTabWidget>(builder, "Sheets")->currentWidget(), child<QWidget>(builder, "AttributesSheet"));
    QVERIFY(child<QCheckBox>(builder, "FreshCheck")->isChecked());
    QCOMPARE(child<QLineEdit>(builder, "CharsetEdit")->text(), QString());
    QCOMPARE(child<QComboBox>(builder, "MethodCombo")->currentText(), QStringLiteral("POST"));
    QCOMPARE(child<QLineEdit>(builder, "CgiEdit")->text(), toQ(directory.server.url("/submit.php")));
    QCOMPARE(child<QLineEdit>(builder, "RefererEdit")->text(), toQ(page));
    QVERIFY(child<QWidget>(builder, "FormChoice")->isHidden()); // one form: nothing to pick
    QVERIFY(builder.statusBar()->currentMessage().startsWith(QStringLiteral("Form read, nothing sent:")));

    // Proposals shown as such, the typed placeholder and the hidden token as they stand.
    QVERIFY(grid->isProposed(1));
    QCOMPARE(valueOf(grid, "site_url"), QStringLiteral("$URL$"));
    QCOMPARE(valueOf(grid, "site_name"), QStringLiteral("$URLTITLE$"));
    QCOMPARE(valueOf(grid, "csrf_token"), QStringLiteral("tok-1"));
    QCOMPARE(valueOf(grid, "website2"), QString()); // the honeypot stays empty
    child<QPushButton>(builder, "AcceptProposalsButton")->click();
    QCOMPARE(grid->proposalCount(), 0);
    QCOMPARE(valueOf(grid, "site_url"), QStringLiteral("$URL$"));
    QVERIFY(valueOf(grid, "descr").startsWith(QStringLiteral("$DESCCW-250-")));
    QCOMPARE(valueOf(grid, "contact"), QStringLiteral("$EMAIL$"));
    QVERIFY(valueOf(grid, "tags").startsWith(QStringLiteral("$KEYF1CW-")));
    QCOMPARE(valueOf(grid, "cat"), QStringLiteral("$CATF2$"));
    QCOMPARE(valueOf(grid, "website2"), QString());

    // The categories: the select's options alone, texts decoded; no button, no anchor.
    QStringList pairs;
    for (int value = 101; value <= 107; ++value)
        pairs << QString::number(value);
    const QStringList texts = {"Arts & Culture", "Business", "Computers", "Health",
                               "Recreation",     "Science",  "Sports"};
    QStringList expected;
    for (int i = 0; i < pairs.size(); ++i)
        expected << pairs[i] << texts[i];
    QCOMPARE(child<QPlainTextEdit>(builder, "ValuesMemo")->toPlainText(), expected.join(QLatin1Char('\n')));
    // The page read is in the page source box, where the harvest can read it again.
    QVERIFY(child<QPlainTextEdit>(builder, "SourceMemo")->toPlainText().contains(QStringLiteral("tok-1")));

    // Stored as the run reads it.
    child<QLineEdit>(builder, "NameEdit")->setText(QStringLiteral("Directory"));
    child<QAction>(builder, "AddSiteM")->trigger();
    QCOMPARE(program.messages.shown.size(), size_t{0});
    const Lines block = builder.database().engineBlock("Directory");
    QVERIFY(std::find(block.begin(), block.end(), "$FRESH$") != block.end());
    QVERIFY(std::find(block.begin(), block.end(), "$CATF2$") != block.end());
    QCOMPARE(directory.posts(), std::vector<std::string>{});

    // Installed in one step, then a project's run sends the form with a fresh token and category 102.
    child<QAction>(builder, "AddToProgramM")->trigger();
    const std::filesystem::path home = program.home.path();
    test::saveSite(home, "Site", {"Directory"}, {"Directory"}, [](ProjectState& state) {
        state.siteChoices = {"Directory", "1"};
    });
    const auto submit = test::runCli({"--home", home.string(), "submit", "Site"}, home);
    QCOMPARE(submit.status, 0);
    QVERIFY2(submit.out == "1 passed, 0 failed, 0 refused\n", (submit.out + submit.err).c_str());
    QCOMPARE(directory.posts(), std::vector<std::string>{"POST /submit.php"});
    const std::string sent = directory.server.requests().back().body;
    QVERIFY2(sent.find("cat=102") != std::string::npos, sent.c_str());
    QVERIFY2(sent.find("site_url=http%3A%2F%2Fwww%2Esite%2Ecom%2F") != std::string::npos, sent.c_str());
}

void TestPageReading::capturedPlaceholdersComeBack() {
    Directory directory;
    test::RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    auto* grid = child<FieldGrid>(builder, "Grid1");
    LimitsWindow& limits = program.windows->limits();
    retrieve(builder, directory.server.url("/add"));

    // (A script's answer comes after the page's reading asked for when it was loaded.)
    runScript(builder, QStringLiteral("const f = document.forms[0]; f.site_url.value = '$URL$';"
                                      "f.site_name.value = 'My Site'; f.descr.value = '$DESCCW$'"));
    runScript(builder, QStringLiteral("document.forms[0].submit()"));
    // Sent, as before; the placeholders typed come back, the limited one asks for its limits.
    QTRY_COMPARE_WITH_TIMEOUT(directory.posts(), std::vector<std::string>{"POST /submit.php"}, kLoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(limits.isVisible(), kLoadTimeout);
    QCOMPARE(limits.windowTitle(), QStringLiteral("Limit $DESCCW$"));
    QCOMPARE(valueOf(grid, "site_url"), QStringLiteral("$URL$"));
    QVERIFY(!grid->isProposed(0));
    // A value typed that is no placeholder gets the page's proposal; the token keeps its value.
    QCOMPARE(valueOf(grid, "site_name"), QStringLiteral("$URLTITLE$"));
    QVERIFY(grid->proposalCount() > 0);
    QCOMPARE(valueOf(grid, "csrf_token"), QStringLiteral("tok-1"));
    QVERIFY(child<QCheckBox>(builder, "FreshCheck")->isChecked());

    auto* chars = child<QLineEdit>(limits, "CharsEdit");
    chars->setText(QStringLiteral("200"));
    child<QLineEdit>(limits, "WordsEdit")->setText(QStringLiteral("25"));
    child<QPushButton>(limits, "DoneButton")->click();
    QCOMPARE(valueOf(grid, "descr"), QStringLiteral("$DESCCW-200-25$"));
    QVERIFY(!limits.isVisible());
}

void TestPageReading::severalFormsArePicked() {
    const std::string page = R"(<html><body>
<form action="/search"><input name="q"></form>
<form method="post" action="/add"><input name="url"><input name="title"><input name="mail" type="email"></form>
</body></html>)";
    test::LoopbackServer server(
        [&page](test::Exchange& exchange) { exchange.respond("200 OK", page, {"Content-Type: text/html"}); });
    test::RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    auto* grid = child<FieldGrid>(builder, "Grid1");
    retrieve(builder, server.url("/two"));
    child<QPushButton>(builder, "FillOnlyButton")->click();
    QTRY_VERIFY_WITH_TIMEOUT(grid->proposalCount() > 0, kLoadTimeout);
    const size_t requests = server.requests().size();

    // The form with most fields is read first; the other is offered beside it.
    QVERIFY(child<QWidget>(builder, "FormChoice")->isVisible());
    auto* forms = child<QComboBox>(builder, "FormCombo");
    QCOMPARE(forms->count(), 2);
    QCOMPARE(forms->itemText(0), QStringLiteral("Form 2 (3 fields, to /add)"));
    QCOMPARE(forms->itemText(1), QStringLiteral("Form 1 (1 field, to /search)"));
    QCOMPARE(valueOf(grid, "mail"), QStringLiteral("$EMAIL$"));
    QCOMPARE(child<QLineEdit>(builder, "CgiEdit")->text(), toQ(server.url("/add")));

    // Another form is read from the same page, without loading it again.
    forms->setCurrentIndex(1);
    QCOMPARE(grid->rows().front().serverValue, std::string("q"));
    QCOMPARE(child<QComboBox>(builder, "MethodCombo")->currentText(), QStringLiteral("GET"));
    QCOMPARE(child<QLineEdit>(builder, "CgiEdit")->text(), toQ(server.url("/search")));
    QCOMPARE(server.requests().size(), requests);
}

void TestPageReading::loginAndCharacterSet() {
    // A Latin-1 directory that shows its form only to members; others are sent to its login page.
    const std::string form = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                             "charset=iso-8859-1\"></head><body><form method=\"post\" action=\"/add\">"
                             "<label>Adresse du site</label> <input name=\"adresse\"> "
                             "<label>Ann\xE9"
                             "e</label> <input name=\"annee\"></form></body></html>";
    const std::string login = "<html><body><form method=\"post\" action=\"/login\"><input type=\"hidden\" "
                              "name=\"next\" value=\"/add\">User <input name=\"user\"> Password <input "
                              "type=\"password\" name=\"pass\"></form></body></html>";
    test::LoopbackServer server([&](test::Exchange& exchange) {
        const auto cookie = exchange.request().header("Cookie");
        if (exchange.request().target == "/add") {
            if (cookie && cookie->find("member=yes") != std::string::npos)
                return exchange.respond("200 OK", form, {"Content-Type: text/html"});
            return exchange.redirect("/login");
        }
        exchange.respond("200 OK", login, {"Content-Type: text/html"});
    });
    test::RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();

    // Capture Login reads the login page the browser was sent to, without sending it.
    retrieve(builder, server.url("/add"));
    child<QPushButton>(builder, "CaptureLoginButton")->click();
    auto* loginPage = child<QLineEdit>(builder, "LoginPageEdit");
    QTRY_COMPARE_WITH_TIMEOUT(loginPage->text(), toQ(server.url("/login")), kLoadTimeout);
    const QString data = child<QLineEdit>(builder, "LoginDataEdit")->text();
    QVERIFY2(data.contains(QStringLiteral("user=$USER$")) && data.contains(QStringLiteral("pass=$PASS$")),
             qPrintable(data));

    // A member's browser shows the form; the page loaded again by the program, a stranger, is the
    // login page: Login is offered, with the page's character set.
    loginPage->clear();
    child<QLineEdit>(builder, "LoginDataEdit")->clear();
    runScript(builder, QStringLiteral("document.cookie = 'member=yes; path=/'"));
    retrieve(builder, server.url("/add"));
    child<QPushButton>(builder, "FillOnlyButton")->click();
    auto* charset = child<QLineEdit>(builder, "CharsetEdit");
    QTRY_COMPARE_WITH_TIMEOUT(charset->text(), QStringLiteral("iso-8859-1"), kLoadTimeout);
    QCOMPARE(loginPage->text(), toQ(server.url("/login")));
    QVERIFY(builder.statusBar()->currentMessage().contains(QStringLiteral("asks to log in")));
    for (const auto& request : server.requests())
        QCOMPARE(request.method, std::string("GET"));

    child<QLineEdit>(builder, "NameEdit")->setText(QStringLiteral("Members"));
    child<QPushButton>(builder, "AcceptProposalsButton")->click();
    child<QAction>(builder, "AddSiteM")->trigger();
    const Lines block = builder.database().engineBlock("Members");
    const auto at = std::find(block.begin(), block.end(), "$LOGIN$");
    QVERIFY(at != block.end());
    QCOMPARE(*(at + 1), server.url("/login"));
    QVERIFY(std::find(block.begin(), block.end(), "iso-8859-1") != block.end());
}

QTEST_MAIN(TestPageReading)
#include "test_pagereading.moc"
