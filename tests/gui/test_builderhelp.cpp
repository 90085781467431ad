// The Engine Builder's help: F1 and its Help menu open the guide at its Engine Builder section, and each
// entry of the program value drop-down says what it is filled with, as the guide's table of
// placeholders does.
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/fieldgrid.h"
#include "builder/valuechoices.h"
#include "core/files.h"
#include "programfixture.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace lodestar;
using test::child;
using test::RunningProgram;

class TestBuilderHelp : public QObject {
    Q_OBJECT
private slots:
    // Keeps the application running when the last window closes, so later slots still run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void helpOpensTheBuilderSection();
    void everyValueChoiceSaysWhatFillsIt();
};

void TestBuilderHelp::helpOpensTheBuilderSection() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    // File URLs go to OpenedUrls's "open" slot, which records them instead of opening a browser.
    test::OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    // The expected target: Help.html in the program's home, at the engine-builder anchor.
    QUrl section = QUrl::fromLocalFile(toQ((program.home.path() / "Help.html").string()));
    section.setFragment(QStringLiteral("engine-builder"));

    QMenu* help = nullptr;
    // The Help menu is found by its text, including the "&" that marks its shortcut key.
    for (QAction* menu : builder.menuBar()->actions())
        if (menu->text() == QStringLiteral("&Help")) help = menu->menu();
    QVERIFY(help);
    // The menu has a single entry, and triggering it must open exactly the section.
    QCOMPARE(help->actions().size(), 1);
    help->actions().first()->trigger();
    QCOMPARE(opened.urls, QList<QUrl>{section});

    // F1 reaches the builder only while it is the active window.
    builder.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&builder));
    QTest::keyClick(&builder, Qt::Key_F1);
    QCOMPARE(opened.urls, (QList<QUrl>{section, section}));
    // The handler is removed so no later code sends file URLs to this test's recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    // The guide has the section, and the markers a block may hold are explained there.
    const std::string guide = readFile(LODESTAR_HELP_HTML);
    // The guide read from LODESTAR_HELP_HTML must have the heading with the same anchor that F1
    // opens.
    QVERIFY(guide.find("<h2 id=\"engine-builder\">Engine Builder</h2>") != std::string::npos);
    for (const char* marker : {"$PASSED$", "$FAILED$", "$FRESH$", "$LOGIN$", "$CHARSET$", "$REF$", "$INDEXNOW$"})
        QVERIFY2(guide.find(std::string("<tr><td><code>") + marker + "</code>") != std::string::npos, marker);
}

void TestBuilderHelp::everyValueChoiceSaysWhatFillsIt() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    auto* grid = child<FieldGrid>(builder, "Grid1");
    grid->setCurrentCell(0, 1);
    // Editing a cell in the second column opens the drop-down editor being checked.
    grid->editItem(grid->item(0, 1));
    auto* combo = grid->findChild<QComboBox*>(QStringLiteral("ProgramValueCombo"));
    QVERIFY(combo);
    const std::string guide = readFile(LODESTAR_HELP_HTML);
    const auto& choices = valueChoices();
    // The counts must match, and the entries must follow the order of valueChoices().
    QCOMPARE(combo->count(), static_cast<int>(choices.size()));
    for (int i = 0; i < combo->count(); ++i) {
        const ValueChoice& choice = choices[static_cast<size_t>(i)];
        QCOMPARE(combo->itemText(i), toQ(choice.placeholder));
        QCOMPARE(combo->itemData(i, Qt::ToolTipRole).toString(), toQ(choice.filledWith));
        // The guide's table says the same.
        const std::string row =
            "<tr><td><code>" + choice.placeholder + "</code></td><td>" + choice.filledWith + "</td></tr>";
        QVERIFY2(guide.find(row) != std::string::npos, row.c_str());
    }
}

QTEST_MAIN(TestBuilderHelp)
#include "test_builderhelp.moc"
