// The Meta Tags window: opened from the main window with copies of the profile's keywords and
// description, its live counts and the two tags "Generate" writes.
#include "builder/ui/metatagswindow.h"
#include "mainwin/mainwindow.h"
#include "programfixture.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace lodestar;
using test::child;
using test::RunningProgram;

namespace {

// Finds a keyword box by its object name, "KeyEdit" plus a number from 1 to 12, so box 1 holds
// profile keyword 0. It returns null when no such box exists, which callers either check with
// QVERIFY or dereference directly.
QLineEdit* keyEdit(MetaTagsWindow& window, int number) {
    return window.findChild<QLineEdit*>(QStringLiteral("KeyEdit%1").arg(number));
}

} // namespace

class TestMetaTags : public QObject {
    Q_OBJECT
private slots:
    // Keeps the application from quitting when the last window closes, so a test can open and
    // close windows freely.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void windowShape();
    void tagsFromTheProfile();
};

void TestMetaTags::windowShape() {
    RunningProgram program;
    // The window is built with the program and starts hidden; nothing has opened it yet.
    MetaTagsWindow& window = program.windows->metaTags();
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("Meta Tags"));
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    auto* pages = child<QTabWidget>(window, "Pages");
    QCOMPARE(pages->tabText(0), QStringLiteral("Keywords"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Description"));
    QCOMPARE(child<QLabel>(window, "StatusPanel2")->text(), QStringLiteral("Key Count"));
    // The expected text is matched exactly, including the two spaces.
    QCOMPARE(child<QLabel>(window, "StatusPanel3")->text(), QStringLiteral("Description  Count"));
    // Three rows of four keyword boxes, in order.
    for (int n = 1; n <= 12; ++n) {
        QLineEdit* edit = keyEdit(window, n);
        QVERIFY(edit);
        // Only boxes that continue a row are compared with their left neighbour. For n = 5 and 9,
        // (n - 1) % 4 is 0, so those boxes start new rows.
        if (n > 1 && (n - 1) % 4 != 0) QVERIFY(edit->x() > keyEdit(window, n - 1)->x());
        // Each box from 5 onwards must sit below the box four numbers earlier, which is the box
        // above it in the previous row.
        if (n > 4) QVERIFY(edit->y() > keyEdit(window, n - 4)->y());
    }
    // Both the menu entry and the tool button (one action) open it; "OK" closes it.
    action(program.main(), "TagGeneratorM")->trigger();
    QVERIFY(window.isVisible());
    child<QPushButton>(window, "OkButton")->click();
    QVERIFY(!window.isVisible());
}

void TestMetaTags::tagsFromTheProfile() {
    RunningProgram program;
    MainWindow& main = program.main();
    // Works on a copy of the state. Every keyword is cleared first so that only the two set below
    // are filled, and applyProjectState puts the copy back.
    ProjectState project = main.currentProjectState();
    for (int i = 0; i < kKeywordCount; ++i)
        project.profile[Profile::keyword(i)].clear();
    // Keywords 0 and 2 land in boxes 1 and 3, leaving box 2 empty between them.
    project.profile[Profile::keyword(0)] = "seo";
    project.profile[Profile::keyword(2)] = "tools";
    project.profile.description = {"Say \"hi\"."};
    main.applyProjectState(project);
    // The window is opened after the profile changes, so the boxes checked below show the applied
    // values.
    action(main, "TagGeneratorM")->trigger();
    MetaTagsWindow& window = program.windows->metaTags();

    QCOMPARE(keyEdit(window, 1)->text(), QStringLiteral("seo"));
    QCOMPARE(keyEdit(window, 3)->text(), QStringLiteral("tools"));
    auto* description = child<QPlainTextEdit>(window, "DescMemo");
    // The single description line comes back from the memo with a line break after it.
    QCOMPARE(description->toPlainText(), QStringLiteral("Say \"hi\".\n"));
    // 8 is 3 for "seo" plus 5 for "tools"; the empty box and the separators add nothing.
    QCOMPARE(child<QLabel>(window, "StatusPanel2")->text(), QStringLiteral("8 Keywords Characters"));
    // The line itself is 9 characters, and the count reports 2 more.
    QCOMPARE(child<QLabel>(window, "StatusPanel3")->text(), QStringLiteral("11 Description Characters"));

    auto* result = child<QPlainTextEdit>(window, "ResultMemo");
    child<QPushButton>(window, "GenerateButton")->click();
    // Empty boxes are skipped, and the rest are joined with ", ". The description goes in as the
    // memo holds it, its final line break included, inside the content value.
    QCOMPARE(result->toPlainText(), QStringLiteral("<meta name=\"keywords\" content=\"seo, tools\">\n"
                                                   "<meta name=\"description\" content=\"Say \"hi\".\n\">"));

    // The counts follow every edit; the result waits for "Generate". The profile keeps its own.
    QTest::keyClicks(keyEdit(window, 12), QStringLiteral("ab"));
    QCOMPARE(child<QLabel>(window, "StatusPanel2")->text(), QStringLiteral("10 Keywords Characters"));
    // The result memo still shows the earlier output until Generate is clicked again.
    QVERIFY(!result->toPlainText().contains(QStringLiteral("ab")));
    child<QPushButton>(window, "GenerateButton")->click();
    QVERIFY(
        result->toPlainText().startsWith(QStringLiteral("<meta name=\"keywords\" content=\"seo, tools, ab\">")));
    // Box 12 corresponds to profile keyword 11, which stays empty, so typing in the window never
    // writes back to the profile.
    QCOMPARE(main.currentProfile()[Profile::keyword(11)], "");

    // All boxes empty: an empty content value.
    for (int n = 1; n <= 12; ++n)
        keyEdit(window, n)->clear();
    child<QPushButton>(window, "GenerateButton")->click();
    // With every box empty the content is "", and the description line still follows.
    QVERIFY(result->toPlainText().startsWith(QStringLiteral("<meta name=\"keywords\" content=\"\">\n")));
}

QTEST_MAIN(TestMetaTags)
#include "test_metatags.moc"
