// "Import Sitemap..." runs on a worker: the window handles events while a slow server keeps the import
// waiting, shows its progress, takes the pages when it ends, and Cancel ends it with nothing changed.
#include "data/sitepages.h"
#include "mainwin/mainwindow.h"
#include "mainwin/profilepage.h"
#include "programfixture.h"
#include "support/loopbackserver.h"

#include <QApplication>
#include <QInputDialog>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace lodestar;
using test::RunningProgram;

class TestSitemapImport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void theWindowAnswersWhileASlowServerIsRead();
    void cancelEndsTheImportAndChangesNothing();
};

namespace {

std::string urlset(const std::vector<std::string>& locs) {
    std::string xml = "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">";
    for (const auto& loc : locs)
        xml += "<url><loc>" + loc + "</loc></url>";
    return xml + "</urlset>";
}

// Presses "Import Sitemap..." and answers its question with `source`.
void importFrom(ProfilePage& page, const std::string& source) {
    QTimer::singleShot(0, [source] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->setTextValue(QString::fromStdString(source));
        dialog->accept();
    });
    page.ImportSitemapButton->click();
}

} // namespace

void TestSitemapImport::theWindowAnswersWhileASlowServerIsRead() {
    std::uint16_t port = 0;
    test::LoopbackServer server([&port](test::Exchange& ex) {
        // The index comes at once, its sitemap only when the test lets it.
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        if (ex.request().target == "/index.xml")
            return ex.respond("200 OK", "<sitemapindex><sitemap><loc>" + base +
                                            "/slow.xml</loc></sitemap>"
                                            "</sitemapindex>");
        if (!ex.waitForGate()) return;
        ex.respond("200 OK", urlset({base + "/a", base + "/b"}));
    });
    port = server.port();
    RunningProgram program;
    test::clickNavigation(program.main(), QStringLiteral("Site Info"));
    ProfilePage& page = *profilePage(program.main());
    page.URLEdit->setText(QString::fromStdString(server.url("/")));
    importFrom(page, server.url("/index.xml"));
    QVERIFY(server.waitForRequests(2));
    // The import waits on the server; the window goes on handling events and input.
    bool handled = false;
    QTimer::singleShot(0, [&handled] { handled = true; });
    QTRY_VERIFY(handled);
    QTest::keyClicks(page.URLTitleEdit, "typed meanwhile");
    QCOMPARE(page.URLTitleEdit->text(), QStringLiteral("typed meanwhile"));
    QVERIFY(page.ImportProgress->isVisible());
    QVERIFY(page.CancelImportButton->isVisible());
    QVERIFY(!page.ImportSitemapButton->isVisible());
    QTRY_COMPARE(page.ImportProgress->maximum(), 1); // the index names one sitemap
    QCOMPARE(page.ImportProgress->value(), 0);

    server.openGate();
    // Each tagged with the sitemap it came from, whose next import tells which were removed.
    const std::string from = "\t\tfrom=" + sitemapTag(server.url("/index.xml"));
    QTRY_COMPARE(page.PagesMemo->toPlainText(),
                 QString::fromStdString(server.url("/a") + from + "\n" + server.url("/b") + from + "\n"));
    QTRY_VERIFY(page.ImportSitemapButton->isVisible());
    QVERIFY(!page.ImportProgress->isVisible());
    QCOMPARE(program.messages.shown.back().text, std::string("2 pages imported."));
}

void TestSitemapImport::cancelEndsTheImportAndChangesNothing() {
    test::LoopbackServer server([](test::Exchange& ex) { ex.hang(); });
    RunningProgram program;
    test::clickNavigation(program.main(), QStringLiteral("Site Info"));
    ProfilePage& page = *profilePage(program.main());
    page.URLEdit->setText(QString::fromStdString(server.url("/")));
    page.PagesMemo->setPlainText(QStringLiteral("http://127.0.0.1/kept\n"));
    const size_t messages = program.messages.shown.size();
    importFrom(page, server.url("/sitemap.xml"));
    QVERIFY(server.waitForRequests(1));
    QTRY_VERIFY(page.CancelImportButton->isVisible());
    page.CancelImportButton->click();
    QTRY_VERIFY(page.ImportSitemapButton->isVisible());
    QVERIFY(!page.CancelImportButton->isVisible());
    QCOMPARE(page.PagesMemo->toPlainText(), QStringLiteral("http://127.0.0.1/kept\n"));
    QCOMPARE(program.messages.shown.size(), messages); // a cancel is no failure to report
}

QTEST_MAIN(TestSitemapImport)
#include "test_sitemapimport.moc"
