// Start-up with an engine database that cannot be used: one message, empty lists, a usable window.
#include "app/appwindows.h"
#include "guitestsupport.h"
#include "mainwin/mainwindow.h"
#include "mainwin/profilepage.h"
#include "mainwin/reportpage.h"
#include "mainwin/sitespage.h"
#include "mainwin/startpage.h"
#include "tools/ui/databaseupdatewindow.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>

using namespace lodestar;

// Runs the whole start-up on a prepared home, once for each kind of missing or unusable database.
class TestRefusal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void refusedDatabaseLeavesWindowEmptyButUsable_data();
    void refusedDatabaseLeavesWindowEmptyButUsable();
};

// DB.ini is refused in three ways: it is too short to be whole cipher blocks, it is absent, or it
// is enciphered but its engine list is never closed by $END$.
void TestRefusal::refusedDatabaseLeavesWindowEmptyButUsable_data() {
    QTest::addColumn<bool>("present");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("enciphered");
    QTest::newRow("13 bytes, not a whole cipher block") << true << QByteArray("not a databas") << false;
    QTest::newRow("missing") << false << QByteArray() << false;
    QTest::newRow("engine list never closed") << true << QByteArray("Alpha\r\nBeta\r\n") << true;
}

void TestRefusal::refusedDatabaseLeavesWindowEmptyButUsable() {
    QFETCH(bool, present);
    QFETCH(QByteArray, content);
    QFETCH(bool, enciphered);
    test::TestHome home;
    // Enciphered content goes through writeDatabase and the plain row is written as raw bytes. The
    // missing row writes nothing.
    if (present && enciphered)
        home.writeDatabase(splitLines(content.toStdString()));
    else if (present)
        home.writeFile("DB.ini", content.toStdString());
    // Without a database the rest of the start-up is skipped, the project list included.
    home.writeFile("General.ini", "$Projects$\r\nMy Site\r\n$END$\r\n");
    // Records every message shown from here on.
    test::ScriptedMessages messages;

    AppWindows windows(home.path());
    MainWindow& main = windows.mainWindow();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    // There must be exactly one error naming DB.ini, and every list filled from the database, and
    // the project list, stays empty.
    QCOMPARE(messages.shown.size(), size_t{1});
    QCOMPARE(messages.shown[0].kind, MessageKind::Error);
    QVERIFY2(messages.shown[0].text.find("DB.ini") != std::string::npos, messages.shown[0].text.c_str());
    QVERIFY(main.state().engineDb.empty());
    QCOMPARE(sitesPage(main)->CheckListBox1->count(), 0);
    QCOMPARE(sitesPage(main)->SiteList->count(), 0);
    QCOMPARE(startPage(main)->ProjectList->count(), 0);
    QCOMPARE(reportPage(main)->Grid1->model()->rowCount(), 0);
    QVERIFY(main.state().siteChoices.empty());
    QVERIFY(startPage(main)->WelcomeMemo->toPlainText().isEmpty());
    // The database update window shows Unknown for a version it could not read.
    QCOMPARE(windows.databaseUpdate().SiteDbVersionLabel->text(), QStringLiteral("Unknown"));

    // The window goes on working, and closing an unsaved project asks nothing.
    action(main, "CheckAllM")->trigger();
    test::clickNavigation(main, QStringLiteral("Site Info"));
    QCOMPARE(pages(main)->currentWidget(), static_cast<QWidget*>(profilePage(main)));
    // Marking the state changed sets up the case in which a saved project would be asked about.
    // Here the window must close once, with the message count still at one.
    main.state().changed = true;
    QSignalSpy closed(&main, &MainWindow::closed);
    action(main, "ExitM")->trigger();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(messages.shown.size(), size_t{1});
}

QTEST_MAIN(TestRefusal)
#include "test_refusal.moc"
