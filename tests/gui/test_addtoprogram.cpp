// The Engine Builder's "Add to Program": the builder's engines go into the program's DB.ini, and the main
// window lists them at once while the open project keeps its ticks and category choices.
#include "builder/ui/enginebuilderwindow.h"
#include "core/files.h"
#include "data/enginedb.h"
#include "data/projectstore.h"
#include "mainwin/mainwindow.h"
#include "mainwin/sitespage.h"
#include "programfixture.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QTest>

using namespace lodestar;
using test::child;
using test::RunningProgram;

namespace {

EngineEditor engine(const std::string& name, const std::string& home, const std::vector<FieldRow>& rows) {
    EngineEditor e;
    e.engineName = name;
    e.homeUrl = home;
    e.submitUrl = home + "add";
    e.submitCgi = home + "cgi";
    e.rows = rows;
    e.rows.emplace_back();
    return e;
}

void store(EngineBuilderWindow& builder, const EngineEditor& e) {
    // Loads the editor into the builder and stores it through the Add Site action, so each call
    // adds one engine to the builder's database.
    builder.showEditor(e);
    child<QAction>(builder, "AddSiteM")->trigger();
}

std::vector<std::string> texts(const test::ScriptedMessages& messages) {
    std::vector<std::string> shown;
    for (const auto& message : messages.shown)
        shown.push_back(message.text);
    return shown;
}

void clickItem(QListWidget* list, const QString& text) {
    // Requires exactly one exact match, so a missing or duplicate entry fails here instead of a
    // wrong row being clicked.
    const auto found = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // Clicks the centre of the item's rectangle on the viewport, so selection goes through the
    // list's own mouse handling.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

} // namespace

class TestAddToProgram : public QObject {
    Q_OBJECT
private slots:
    // Keeps the application running while windows open and close between tests.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void addsTheBuildersEnginesAndTheProjectKeepsItsChoices();
    void nothingToAddAndARefusalChangeNothing();
};

void TestAddToProgram::addsTheBuildersEnginesAndTheProjectKeepsItsChoices() {
    RunningProgram program;
    MainWindow& main = program.main();
    SitesPage* sites = sitesPage(main);
    // Ticks two engines and chooses Business for gamma, giving siteChoices of gamma and 1; the
    // rest of the test expects both to survive the database change.
    main.setEngineTicked("Alpha", true);
    main.setEngineTicked("gamma", true);
    test::clickNavigation(main, QStringLiteral("Sites & Categories"));
    clickItem(sites->SiteList, QStringLiteral("gamma"));
    clickItem(sites->CategoryList, QStringLiteral("Business"));
    QCOMPARE(main.state().siteChoices, (Lines{"gamma", "1"}));
    // Saving first names the project for the later Save, and the DB.ini read right after is what
    // the backup must equal.
    program.saveAs(QStringLiteral("Trip"));
    const std::string before = program.fileText("DB.ini");

    EngineBuilderWindow& builder = program.openEngineBuilder();
    store(builder, engine("Learned", "http://l/", {{"u", "$URL$"}}));
    EngineEditor pick = engine("Pick", "http://p/", {{"u", "$URL$"}, {"c", "$CATF2$"}});
    pick.categoryValues = {"101", "Arts", "102", "News"};
    store(builder, pick);
    // The name differs from the sample's Alpha only in case; the expected message counts it as a
    // replacement that keeps the name Alpha.
    store(builder, engine("ALPHA", "http://a2/", {{"v", "$URL$"}})); // Alpha, replaced
    // Drops earlier messages so only those from Add to Program are compared.
    program.messages.shown.clear();
    child<QAction>(builder, "AddToProgramM")->trigger();

    QCOMPARE(texts(program.messages),
             std::vector<std::string>{"Added to the program: Pick, Learned.\nReplaced in the program: Alpha.\n"
                                      "The engine database as it was is kept as DB.ini.bak."});
    QCOMPARE(program.fileText("DB.ini.bak"), before);
    // The main window lists the new engines at once, the project's ticks and choice as they were.
    QCOMPARE(main.engineListNames(), (Lines{"Alpha", "beta", "Delta", "gamma", "Learned", "Pick"}));
    QCOMPARE(test::itemTexts(sites->SiteList), (QStringList{"Delta", "gamma", "Pick"}));
    QCOMPARE(main.currentProjectState().checkedEngines, (Lines{"Alpha", "gamma"}));
    QCOMPARE(main.state().siteChoices, (Lines{"gamma", "1"}));
    // Index 1 of an engine's block is its home URL, so Alpha now holds the replacement's address.
    QCOMPARE(main.state().engineDb.engineBlock("Alpha").at(1), std::string("http://a2/"));
    // The new category engine shows its categories with none chosen.
    clickItem(sites->SiteList, QStringLiteral("Pick"));
    QCOMPARE(test::itemTexts(sites->CategoryList), (QStringList{"Arts", "News"}));
    QVERIFY(sites->CategoryList->selectedItems().isEmpty());
    clickItem(sites->SiteList, QStringLiteral("gamma"));
    // Row 1 is the Business category chosen earlier for gamma, so the choice survived the reload.
    QCOMPARE(sites->CategoryList->currentRow(), 1);

    // Saved, the project keeps them too.
    action(main, "SaveM")->trigger();
    // Reads the project back from disk with a freshly loaded database, apart from the running
    // window's state.
    EngineDatabase db;
    db.load(program.home.path());
    const OpenedProject saved = openProject(program.home.path(), "Trip", projectContext(db), ProjectState{});
    // An empty error means the project opened.
    QCOMPARE(saved.error, std::string());
    QCOMPARE(saved.state.checkedEngines, (Lines{"Alpha", "gamma"}));
    QCOMPARE(saved.state.siteChoices, (Lines{"gamma", "1"}));
}

void TestAddToProgram::nothingToAddAndARefusalChangeNothing() {
    RunningProgram program;
    const std::string before = program.fileText("DB.ini");
    EngineBuilderWindow& builder = program.openEngineBuilder();
    // Drops start-up messages so only the answer to this click is checked.
    program.messages.shown.clear();
    child<QAction>(builder, "AddToProgramM")->trigger();
    QCOMPARE(texts(program.messages),
             std::vector<std::string>{"The database has no engines to add: store one with Add Site first."});

    // A block holding another engine's start line ("$gamma$") hides nothing: blocks are found only
    // at their own start lines, so Alpha is replaced and gamma keeps its own block.
    store(builder, engine("Alpha", "$gamma$", {{"v", "$URL$"}}));
    program.messages.shown.clear();
    child<QAction>(builder, "AddToProgramM")->trigger();
    // Exactly one message that is not an error: the add went through.
    QCOMPARE(program.messages.shown.size(), size_t{1});
    QVERIFY(program.messages.shown[0].kind != MessageKind::Error);
    QVERIFY(program.fileText("DB.ini") != before);
    // The same four names as before: Alpha was replaced rather than added, and gamma is still
    // listed.
    QCOMPARE(program.main().engineListNames(), (Lines{"Alpha", "beta", "Delta", "gamma"}));
}

QTEST_MAIN(TestAddToProgram)
#include "test_addtoprogram.moc"
