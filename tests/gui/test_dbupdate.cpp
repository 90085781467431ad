// The Database Update window against a loopback update server: Connect, Download Now, the Progress
// window and its Cancel, refused downloads, and the main window's reload after an install.
#include "app/appwindows.h"
#include "core/files.h"
#include "data/enginedb.h"
#include "guitestsupport.h"
#include "mainwin/mainwindow.h"
#include "support/loopbackserver.h"
#include "tools/dbupdatecore.h"
#include "tools/ui/databaseupdatewindow.h"
#include "tools/ui/downloadprogresswindow.h"
#include "widgets/qtext.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace lodestar;

namespace {

// Builds a database as lines: the engine names, `$END$`, a `$CAT SITES$` section with the sites,
// `$END$`, `$VERSION$` and the version, then one block per engine with the same five category
// lines. For example, `database({"Alpha","Beta"},{"Beta"},"V0")` begins Alpha, Beta, `$END$`,
// `$CAT SITES$`, Beta, `$END$`, `$VERSION$`, V0, followed by Alpha's block and then Beta's.
Lines database(const Lines& engines, const Lines& sites, const std::string& version) {
    Lines db = engines;
    db.push_back("$END$");
    db.push_back("$CAT SITES$");
    db.insert(db.end(), sites.begin(), sites.end());
    for (const auto& line : {"$END$", "$VERSION$"})
        db.push_back(line);
    db.push_back(version);
    for (const auto& name : engines) {
        const Lines block =
            test::engineBlock(name, {"$CATF1$", "Arts", "Business", "Computers", "Travel", "$END$"});
        db.insert(db.end(), block.begin(), block.end());
    }
    return db;
}

// `kInUse` is what the home starts with. `kDatabaseA` adds the engine Gamma. `kDatabaseB` adds
// Delta both as an engine and as a site. The version lines V0, VA and VB let the tests read from
// the version label which database is installed.
const Lines kInUse = database({"Alpha", "Beta"}, {"Beta"}, "V0");
const Lines kDatabaseA = database({"Alpha", "Beta", "Gamma"}, {"Beta"}, "VA");
const Lines kDatabaseB = database({"Alpha", "Beta", "Delta"}, {"Beta", "Delta"}, "VB");

// Databases are served in the same form that DB.ini holds, so the tests can compare DB.ini with
// this result byte for byte.
std::string enciphered(const Lines& db) {
    return encipherDatabase(joinLines(db));
}

// The update server: the list at /list (a body of the test's choosing; none answers 404), the
// databases and the downloads that go wrong.
class UpdateServer {
public:
    // The body answered at /list. While it is empty, /list falls through to 404, which
    // `failedListSaysWhy` relies on.
    std::string list;
    // When set, /list is never answered, so the window's list timer fires while the request is
    // still pending.
    bool hangList = false;
    // Declared after `list` and `hangList`, so both are initialised before the handler can read
    // them through `this`.
    test::LoopbackServer server{[this](test::Exchange& ex) { answer(ex); }};

    std::string url(const std::string& path) const { return server.url(path); }
    // Every request target other than /list, in the order the server received them. This includes
    // downloads that failed or were aborted, so tests can see exactly which downloads were asked
    // for.
    Lines downloads() const {
        Lines targets;
        for (const auto& request : server.requests())
            if (request.target != "/list") targets.push_back(request.target);
        return targets;
    }

private:
    // Routes by target. /short sends only the first 40 characters of B's enciphered body, and
    // /garbage sends 52000 bytes that are no database. /hang never answers, and any other path,
    // such as /gone, gets 404.
    void answer(test::Exchange& ex) {
        const std::string& target = ex.request().target;
        if (target == "/list" && hangList)
            ex.hang();
        else if (target == "/list" && !list.empty())
            ex.respond("200 OK", list);
        else if (target == "/a")
            ex.respond("200 OK", enciphered(kDatabaseA));
        else if (target == "/b")
            ex.respond("200 OK", enciphered(kDatabaseB));
        else if (target == "/short")
            ex.respond("200 OK", enciphered(kDatabaseB).substr(0, 40));
        else if (target == "/garbage")
            ex.respond("200 OK", std::string(52000, 'x'));
        else if (target == "/hang")
            ex.hang();
        else
            ex.respond("404 Not Found");
    }
};

// The program on a home whose Maker.ini points at the update server.
struct UpdateProgram {
    // Writes the in-use database and a Maker.ini whose UpdateList points at this server's /list
    // before the windows are created, so the program starts on them.
    explicit UpdateProgram(const UpdateServer& server) {
        home.writeDatabase(kInUse);
        home.writeFile("Maker.ini", "UpdateList=" + server.url("/list") + "\r\nNews=about:blank\r\n");
        windows = std::make_unique<AppWindows>(home.path());
        windows->mainWindow().show();
    }
    MainWindow& main() { return windows->mainWindow(); }
    DatabaseUpdateWindow& window() { return windows->databaseUpdate(); }
    // Reads DB.ini as raw bytes, so tests can compare it directly with `enciphered()` or with an
    // earlier read.
    std::string databaseFile() const { return readFile(home.path() / "DB.ini"); }

    // Clicks Connect and waits up to 10 s for the window to stop being busy. It returns false on
    // timeout, so callers wrap it in `QVERIFY`.
    bool connect() {
        window().ConnectButton->click();
        return QTest::qWaitFor([&] { return !window().busy(); }, 10000);
    }
    // Sets every entry's tick to whether its text is in `ticked`, so entries left out end up
    // unticked even if ticked before. It then clicks Download Now and waits up to 20 s for all
    // downloads to finish.
    bool download(const QStringList& ticked) {
        for (int i = 0; i < window().UpdateList->count(); ++i) {
            QListWidgetItem* item = window().UpdateList->item(i);
            item->setCheckState(ticked.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        }
        window().DownloadButton->click();
        return QTest::qWaitFor([&] { return !window().busy(); }, 20000);
    }
    // The texts of every message shown so far, in the order shown.
    std::vector<std::string> texts() const {
        std::vector<std::string> shown;
        for (const auto& message : messages.shown)
            shown.push_back(message.text);
        return shown;
    }

    // Members are destroyed in reverse order, so the windows close before the scripted messages
    // and the home directory go away.
    test::TestHome home;
    test::ScriptedMessages messages;
    std::unique_ptr<AppWindows> windows;
};

} // namespace

class TestDatabaseUpdate : public QObject {
    Q_OBJECT
private slots:
    void connectListsTheNamesAndOnlyTickedOnesDownload();
    void bothTickedInstallInOrderAndTheLastIsInUse();
    void failedDownloadsLeaveTheDatabaseAsItWas();
    void cancelAbortsTheDownload();
    void failedListSaysWhy();
    void pendingListSaysTimedOutAgainAndAgain();
    void closingDuringDownloadsAbortsEveryOne();
};

void TestDatabaseUpdate::connectListsTheNamesAndOnlyTickedOnesDownload() {
    UpdateServer server;
    // Extra is followed by a bare `\n` rather than `\r\n`, and Lonely has no URL line after it;
    // all three names are still expected in the list.
    server.list = "Main\r\n" + server.url("/a") + "\r\nExtra\n" + server.url("/b") + "\r\nLonely\r\n";
    UpdateProgram program(server);
    MainWindow& main = program.main();
    // Site choices and the Alpha tick are set before the install so the test can check that the
    // reload keeps them.
    main.state().siteChoices = {"Beta", "3"};
    main.setEngineTicked("Alpha", true);
    program.window().UserEdit->setText(QStringLiteral("me"));
    program.window().PassEdit->setText(QStringLiteral("pw"));
    // Download Now stays disabled until a list has been fetched.
    QVERIFY(!program.window().DownloadButton->isEnabled());

    QVERIFY(program.connect());
    QCOMPARE(test::itemTexts(program.window().UpdateList), (QStringList{"Main", "Extra", "Lonely"}));
    QVERIFY(program.window().DownloadButton->isEnabled());
    // The list request carries a Basic Authorization header built from the User and Pass fields
    // filled in above.
    QCOMPARE(server.server.requests().at(0).header("Authorization"), std::optional<std::string>("Basic bWU6cHc="));

    QVERIFY(program.download({"Extra", "Lonely"})); // a name without a URL line downloads nothing
    QCOMPARE(server.downloads(), (Lines{"/b"}));
    QCOMPARE(program.databaseFile(), enciphered(kDatabaseB));
    QCOMPARE(main.engineListNames(), (Lines{"Alpha", "Beta", "Delta"}));
    QCOMPARE(main.currentProjectState().checkedEngines, Lines{"Alpha"}); // the project keeps its ticks
    QCOMPARE(main.state().siteChoices, (Lines{"Beta", "3"}));            // Delta, new, has no choice yet
    QCOMPARE(program.window().SiteDbVersionLabel->text(), QStringLiteral("VB"));
    // Each installed database shows one `kCheckNewSites` message, and nothing else is shown.
    QCOMPARE(program.texts(), std::vector<std::string>{kCheckNewSites});
    // After the download, the bar keeps the size of the last body as its maximum, returns to 0,
    // and the Progress window is hidden.
    QCOMPARE(program.windows->updatesProgress().ProgressBar->maximum(),
             static_cast<int>(enciphered(kDatabaseB).size()));
    QCOMPARE(program.windows->updatesProgress().ProgressBar->value(), 0);
    QVERIFY(!program.windows->updatesProgress().isVisible());
}

void TestDatabaseUpdate::bothTickedInstallInOrderAndTheLastIsInUse() {
    UpdateServer server;
    server.list = "Main\r\n" + server.url("/a") + "\r\nExtra\r\n" + server.url("/b") + "\r\n";
    UpdateProgram program(server);
    QVERIFY(program.connect());
    QVERIFY(program.download({"Main", "Extra"}));
    QCOMPARE(server.downloads(), (Lines{"/a", "/b"}));
    QCOMPARE(program.databaseFile(), enciphered(kDatabaseB));
    QCOMPARE(program.main().engineListNames(), (Lines{"Alpha", "Beta", "Delta"}));
    QCOMPARE(program.texts(), (std::vector<std::string>{kCheckNewSites, kCheckNewSites}));
}

// Three kinds of failure: a truncated body, a 404, and a body that is no database. Each is
// requested, each shows a message starting with `kDownloadFailed`, and DB.ini, the engine list and
// the V0 label are left unchanged.
void TestDatabaseUpdate::failedDownloadsLeaveTheDatabaseAsItWas() {
    UpdateServer server;
    server.list = "Short\r\n" + server.url("/short") + "\r\nGone\r\n" + server.url("/gone") + "\r\nGarbage\r\n" +
                  server.url("/garbage") + "\r\n";
    UpdateProgram program(server);
    const std::string before = program.databaseFile();
    QVERIFY(program.connect());
    QVERIFY(program.download({"Short", "Gone", "Garbage"}));
    QCOMPARE(server.downloads(), (Lines{"/short", "/gone", "/garbage"}));
    QCOMPARE(program.databaseFile(), before);
    QCOMPARE(program.main().engineListNames(), (Lines{"Alpha", "Beta"}));
    QCOMPARE(program.window().SiteDbVersionLabel->text(), QStringLiteral("V0"));
    const auto texts = program.texts();
    QCOMPARE(texts.size(), size_t{3});
    for (const auto& text : texts)
        QVERIFY2(text.rfind(kDownloadFailed, 0) == 0, text.c_str());
    // The second message belongs to /gone, whose reason comes from the HTTP status text.
    QCOMPARE(texts[1], std::string("Reason Failed: Not Found"));
    // Content-Length: 52000 of the last download gave the bar its maximum.
    QCOMPARE(program.windows->updatesProgress().ProgressBar->maximum(), 52000);
}

void TestDatabaseUpdate::cancelAbortsTheDownload() {
    UpdateServer server;
    server.list = "Slow\r\n" + server.url("/hang") + "\r\n";
    UpdateProgram program(server);
    const std::string before = program.databaseFile();
    QVERIFY(program.connect());
    DownloadProgressWindow& progress = program.windows->updatesProgress();
    // With nothing ticked, no request is sent at all. The return value is ignored because nothing
    // is there to wait for.
    program.download({}); // nothing ticked: nothing asked for
    QCOMPARE(server.downloads(), Lines{});
    program.window().UpdateList->item(0)->setCheckState(Qt::Checked);
    program.window().DownloadButton->click();
    // Waits until the Progress window is up and the single /hang request has arrived, so Cancel
    // hits a download that is really in progress.
    QTRY_VERIFY_WITH_TIMEOUT(progress.isVisible() && server.downloads().size() == 1, 10000);
    progress.CancelButton->click();
    // Cancel ends the download as a failure: one `kDownloadFailed` message, the Progress window
    // hidden, and DB.ini untouched.
    QTRY_VERIFY_WITH_TIMEOUT(!program.window().busy(), 10000);
    QVERIFY(!progress.isVisible());
    QCOMPARE(program.texts().size(), size_t{1});
    QVERIFY(program.texts()[0].rfind(kDownloadFailed, 0) == 0);
    QCOMPARE(program.databaseFile(), before);
}

// `list` is left empty, so /list answers 404. The reason is shown, the list stays empty, and
// Download Now stays disabled.
void TestDatabaseUpdate::failedListSaysWhy() {
    UpdateServer server;
    UpdateProgram program(server);
    QVERIFY(program.connect());
    QCOMPARE(program.texts(), std::vector<std::string>{"Failed: Not Found"});
    QCOMPARE(program.window().UpdateList->count(), 0);
    QVERIFY(!program.window().DownloadButton->isEnabled());
}

void TestDatabaseUpdate::pendingListSaysTimedOutAgainAndAgain() {
    UpdateServer server;
    server.hangList = true;
    UpdateProgram program(server);
    // Shortening the list timer to 20 ms makes the timed-out message repeat quickly while /list
    // hangs.
    program.window().setListTimerInterval(std::chrono::milliseconds(20));
    program.window().ConnectButton->click();
    QTRY_VERIFY_WITH_TIMEOUT(program.texts().size() >= 2, 10000);
    for (const auto& text : program.texts())
        QCOMPARE(text, std::string(kListTimedOut));
    QVERIFY(program.window().busy()); // the timer does not cut the request short
    QCOMPARE(program.window().UpdateList->count(), 0);
    // Destroying the windows while /list is still pending must not block on the hanging request.
    program.windows.reset(); // closing the program aborts the pending request instead of waiting on it
}

void TestDatabaseUpdate::closingDuringDownloadsAbortsEveryOne() {
    UpdateServer server;
    // Both entries point at /hang. Downloads run one after another, so only one request is seen
    // before the windows close.
    server.list = "One\r\n" + server.url("/hang") + "\r\nTwo\r\n" + server.url("/hang") + "\r\n";
    UpdateProgram program(server);
    const std::string before = program.databaseFile();
    QVERIFY(program.connect());
    for (int i = 0; i < 2; ++i)
        program.window().UpdateList->item(i)->setCheckState(Qt::Checked);
    program.window().DownloadButton->click();
    // Waits for the first download only; the second is started only once the first one ends.
    QTRY_VERIFY_WITH_TIMEOUT(server.downloads().size() == 1, 10000);
    // The first abort ends the first download; the second one starts afresh and must be aborted too.
    program.windows.reset();
    // Neither download finished, so DB.ini is unchanged.
    QCOMPARE(program.databaseFile(), before);
}

QTEST_MAIN(TestDatabaseUpdate)
#include "test_dbupdate.moc"
