// The embedded browser: every navigation is announced, a POST form's with the exact body sent, and
// the windows that hold a browser create it on first show and load their page each time they are shown.
#include "app/appwindows.h"
#include "guitestsupport.h"
#include "localhttpserver.h"
#include "mainwin/aboutwindow.h"
#include "mainwin/mainwindow.h"
#include "mainwin/sitespage.h"
#include "mainwin/supportwindow.h"
#include "tools/ui/databaseupdatewindow.h"
#include "widgets/formsubmission.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QWebEnginePage>

#include <functional>

using namespace lodestar;

namespace {

constexpr int kLoadTimeout = 30000; // the first page also starts Chromium

// A POST form whose submit handler fills "stamp", whose fields hold spaces, "&", non-ASCII letters
// and a line break, and whose submit button has a name and value; also a GET form and a plain
// link.
const QByteArray kFormPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>form</title></head><body>
<form id="post" method="post" action="/post" onsubmit="document.getElementById('stamp').value = 'set by page'">
<input name="full name" value="Anna &amp; Bob Müller">
<input name="city" value="Évry &amp; Paris">
<textarea name="note">line one
line two</textarea>
<input type="hidden" id="stamp" name="stamp" value="">
<button id="go" type="submit" name="action" value="send it">Send</button>
</form>
<form id="get" method="get" action="/find"><input name="q" value="a b&amp;c"></form>
<a id="next" href="/next">next</a>
</body></html>)";
// Served for every target a test goes to, so each navigation ends in a finished load.
const QByteArray kAnswerPage = "<!DOCTYPE html><html><body>thanks</body></html>";

// One step fed to the matcher: N a plain navigation, F a form navigation, P / G a POST / GET form
// report, L the end of a load.
struct Step {
    // One of N, F, P, G or L; the switch treats any letter other than N, F, P and G as L.
    char kind;
    const char* url;
    // Used only by P and G steps.
    const char* body;
};
struct MatcherCase {
    const char* name;
    std::vector<Step> steps;
    QStringList announced; // "url" without a body, "url|body" with one
};

const std::vector<MatcherCase>& matcherCases() {
    // Built once and returned by reference, so a _data row's index and the test body reach the
    // same case. In the "newest report wins" case only a=2 pairs with the first navigation, and
    // the second goes out without a body at the end of the load.
    static const std::vector<MatcherCase> cases{
        {"report before its POST navigation",
         {{'P', "http://h/post", "a=1"}, {'F', "http://h/post", ""}},
         {"http://h/post|a=1"}},
        {"POST navigation before its report",
         {{'F', "http://h/post", ""}, {'P', "http://h/post", "a=1"}},
         {"http://h/post|a=1"}},
        {"empty POST form still has a body",
         {{'F', "http://h/post", ""}, {'P', "http://h/post", ""}},
         {"http://h/post|"}},
        {"GET form, report first",
         {{'G', "http://h/find", "q=x"}, {'F', "http://h/find?q=x", ""}},
         {"http://h/find?q=x"}},
        {"GET form, navigation first",
         {{'F', "http://h/find?q=x", ""}, {'G', "http://h/find", "q=x"}},
         {"http://h/find?q=x"}},
        {"link", {{'N', "http://h/next", ""}}, {"http://h/next"}},
        {"form navigation without report, released by the next navigation",
         {{'F', "http://h/post", ""}, {'N', "http://h/next", ""}},
         {"http://h/post", "http://h/next"}},
        {"form navigation without report, released at the end of the load",
         {{'F', "http://h/post", ""}, {'L', "", ""}},
         {"http://h/post"}},
        {"newest report wins, older ones are dropped",
         {{'P', "http://h/post", "a=1"},
          {'P', "http://h/post", "a=2"},
          {'F', "http://h/post", ""},
          {'F', "http://h/post", ""},
          {'L', "", ""}},
         {"http://h/post|a=2", "http://h/post"}},
        {"report for another address does not pair",
         {{'P', "http://h/other", "x=1"}, {'F', "http://h/post", ""}, {'L', "", ""}},
         {"http://h/post"}},
    };
    return cases;
}

// A window or tab that holds a browser, how to bring it up and put it away again, and the page it loads.
struct PageCase {
    const char* name;
    QByteArray path;
    std::function<void(AppWindows&)> show;
    std::function<void(AppWindows&)> hide;
    std::function<QWidget*(AppWindows&)> holder;
};

const std::vector<PageCase>& pageCases() {
    // Two cases reach the same database update window and /news, one from the Update menu and one
    // from the About window's button.
    static const std::vector<PageCase> cases{
        {"Support Form", "/support", [](AppWindows& w) { action(w.mainWindow(), "SupportFormM")->trigger(); },
         [](AppWindows& w) { w.support().close(); }, [](AppWindows& w) -> QWidget* { return &w.support(); }},
        {"Update", "/news", [](AppWindows& w) { action(w.mainWindow(), "UpdateM")->trigger(); },
         [](AppWindows& w) { w.databaseUpdate().close(); },
         [](AppWindows& w) -> QWidget* { return &w.databaseUpdate(); }},
        {"Check For Program Updates", "/news",
         [](AppWindows& w) {
             w.about().show();
             w.about().findChild<QPushButton*>(QStringLiteral("UpdatesButton"))->click();
         },
         [](AppWindows& w) { w.databaseUpdate().close(); },
         [](AppWindows& w) -> QWidget* { return &w.databaseUpdate(); }},
        {"Manual tab", "/manual",
         [](AppWindows& w) {
             test::clickNavigation(w.mainWindow(), QStringLiteral("Sites & Categories"));
             // Selecting the manual browser's tab is what shows it; the hide step goes back to the
             // first tab.
             sitesPage(w.mainWindow())->EngineTabs->setCurrentWidget(sitesPage(w.mainWindow())->ManualBrowser);
         },
         [](AppWindows& w) { sitesPage(w.mainWindow())->EngineTabs->setCurrentIndex(0); },
         [](AppWindows& w) -> QWidget* { return sitesPage(w.mainWindow())->ManualBrowser; }},
    };
    return cases;
}

struct LoadedFormPage {
    test::LocalHttpServer server;
    WebBrowser browser;
    // Made at construction, before Navigate, so the form page's own load is counted.
    QSignalSpy loads{&browser, &WebBrowser::downloadComplete};

    LoadedFormPage() {
        server.setPage("/form", kFormPage);
        // Registered before navigating, so every target on the form page answers 200.
        for (const char* path : {"/post", "/find", "/next"})
            server.setPage(path, kAnswerPage);
        browser.resize(640, 480);
        browser.show();
        browser.Navigate(server.url(QStringLiteral("/form")));
    }
};

} // namespace

class TestBrowser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void matcherPairsReportsAndNavigations_data();
    void matcherPairsReportsAndNavigations();
    void postFormAnnouncesTheBodySent_data();
    void postFormAnnouncesTheBodySent();
    void otherNavigationsHaveNoBody_data();
    void otherNavigationsHaveNoBody();
    void windowsLoadTheirPageEachTimeShown_data();
    void windowsLoadTheirPageEachTimeShown();
};

void TestBrowser::matcherPairsReportsAndNavigations_data() {
    QTest::addColumn<int>("index");
    // Each row carries an index into matcherCases and takes its name from that case.
    for (size_t i = 0; i < matcherCases().size(); ++i)
        QTest::newRow(matcherCases()[i].name) << static_cast<int>(i);
}

void TestBrowser::matcherPairsReportsAndNavigations() {
    QFETCH(int, index);
    const auto& c = matcherCases()[static_cast<size_t>(index)];
    FormSubmissionMatcher matcher;
    QStringList announced;
    for (const auto& step : c.steps) {
        const QUrl url(QString::fromLatin1(step.url));
        QList<BrowserNavigation> out;
        switch (step.kind) {
        case 'N':
        case 'F':
            // The bool marks a form navigation (F) here, and for P and G below it marks a POST
            // form.
            out = matcher.navigationRequested(url, step.kind == 'F');
            break;
        case 'P':
        case 'G':
            out = matcher.formReported(url, step.kind == 'P', QByteArray(step.body));
            break;
        default:
            // Here, L marks the end of a load, which releases a form navigation still waiting for
            // its report.
            out = matcher.loadFinished();
        }
        for (const auto& n : out)
            announced << (n.hasBody ? n.url + QLatin1Char('|') + QString::fromLatin1(n.body) : n.url);
    }
    QCOMPARE(announced, c.announced);
}

void TestBrowser::postFormAnnouncesTheBodySent_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QByteArray>("pageField"); // what the page's submit handler adds, if it runs
    // submit() skips the page's onsubmit handler, so stamp stays empty; requestSubmit() and the
    // button click run it, and the click also sends the button's name and value.
    QTest::newRow("form.submit()") << "document.getElementById('post').submit()" << QByteArray("stamp=");
    QTest::newRow("form.requestSubmit()")
        << "document.getElementById('post').requestSubmit()" << QByteArray("stamp=set+by+page");
    QTest::newRow("submit button clicked")
        << "document.getElementById('go').click()" << QByteArray("stamp=set+by+page&action=send+it");
}

void TestBrowser::postFormAnnouncesTheBodySent() {
    QFETCH(QString, script);
    QFETCH(QByteArray, pageField);
    LoadedFormPage page;
    // The first load is the form page itself; the second comes after the script submits.
    QTRY_COMPARE_WITH_TIMEOUT(page.loads.count(), 1, kLoadTimeout);
    // Made after the first load, so only the navigation the script causes is counted.
    QSignalSpy navigations(&page.browser, &WebBrowser::beforeNavigate);

    page.browser.page()->runJavaScript(script);
    QTRY_COMPARE_WITH_TIMEOUT(page.loads.count(), 2, kLoadTimeout);
    // Exactly one request reached /post, and it was a POST.
    const auto posts = page.server.requestsFor("/post");
    QCOMPARE(posts.size(), 1);
    QCOMPARE(posts[0].method, QByteArray("POST"));

    QCOMPARE(navigations.count(), 1);
    const auto args = navigations.first();
    QCOMPARE(args[0].toString(), page.server.url(QStringLiteral("/post")));
    // The arguments are url, body and hasBody; the announced body must match byte for byte what
    // the server received.
    QVERIFY(args[2].toBool());
    QCOMPARE(args[1].toByteArray(), posts[0].body);
    // Spaces, "&", non-ASCII letters and line breaks all arrive encoded, fields joined in form order.
    QCOMPARE(posts[0].body, "full+name=Anna+%26+Bob+M%C3%BCller&city=%C3%89vry+%26+Paris&"
                            "note=line+one%0D%0Aline+two&" +
                                pageField);
}

void TestBrowser::otherNavigationsHaveNoBody_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("target");
    QTest::newRow("link followed") << "document.getElementById('next').click()"
                                   << "/next";
    // A GET form puts its fields in the query, with "+" for a space and %26 for "&", and announces
    // no body.
    QTest::newRow("GET form sent") << "document.getElementById('get').submit()"
                                   << "/find?q=a+b%26c";
}

void TestBrowser::otherNavigationsHaveNoBody() {
    QFETCH(QString, script);
    QFETCH(QString, target);
    LoadedFormPage page;
    QTRY_COMPARE_WITH_TIMEOUT(page.loads.count(), 1, kLoadTimeout);
    QSignalSpy navigations(&page.browser, &WebBrowser::beforeNavigate);

    page.browser.page()->runJavaScript(script);
    QTRY_COMPARE_WITH_TIMEOUT(page.loads.count(), 2, kLoadTimeout);
    QCOMPARE(navigations.count(), 1);
    const auto args = navigations.first();
    QCOMPARE(args[0].toString(), page.server.url(target));
    // No body, and the hasBody flag is false.
    QVERIFY(args[1].toByteArray().isEmpty());
    QVERIFY(!args[2].toBool());
}

void TestBrowser::windowsLoadTheirPageEachTimeShown_data() {
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < pageCases().size(); ++i)
        QTest::newRow(pageCases()[i].name) << static_cast<int>(i);
}

void TestBrowser::windowsLoadTheirPageEachTimeShown() {
    QFETCH(int, index);
    const auto& c = pageCases()[static_cast<size_t>(index)];
    test::LocalHttpServer server;
    // All three pages are registered whichever case runs.
    for (const char* path : {"/support", "/news", "/manual"})
        server.setPage(path, kAnswerPage);
    test::TestHome home;
    home.writeDatabase(test::sampleDatabase());
    // Maker.ini points the support, news and manual addresses at this server before AppWindows
    // reads it.
    home.writeFile("Maker.ini",
                   fromQ(QStringLiteral("SupportForm=%1\r\nSupportMail=help@norvane.test\r\n"
                                        "News=%2\r\nManual=%3\r\n")
                             .arg(server.url("/support"), server.url("/news"), server.url("/manual"))));
    test::ScriptedMessages messages;
    AppWindows windows(home.path());
    windows.mainWindow().show();
    QWidget* holder = c.holder(windows);
    // No browser yet: it is created on first show.
    QVERIFY(holder->findChildren<WebBrowser*>().isEmpty());

    c.show(windows);
    QVERIFY(holder->isVisible());
    // A request reaching the server shows that the browser loaded its page.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor(c.path).size(), 1, kLoadTimeout);
    QCOMPARE(holder->findChildren<WebBrowser*>().size(), 1);
    // Only the support window has this frame; its title shows the mail address from Maker.ini.
    if (holder == &windows.support())
        QCOMPARE(holder->findChild<QGroupBox*>(QStringLiteral("SupportFrame"))->title(),
                 QStringLiteral("Sends to help@norvane.test"));

    // Hidden and shown again, the holder makes a second request and still has one browser, so the
    // browser is kept and reloads.
    c.hide(windows);
    c.show(windows);
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor(c.path).size(), 2, kLoadTimeout);
    QCOMPARE(holder->findChildren<WebBrowser*>().size(), 1);
    // No message was shown at any step.
    QCOMPARE(messages.shown.size(), size_t{0});
}

QTEST_MAIN(TestBrowser)
#include "test_browser.moc"
