// Pictures of the Engine Builder's sheets, its three engine DB project windows, the limits window and
// the Meta Tags window, for the documentation. Writes enginebuilder-<what>.png into
// $LODESTAR_SCREENSHOT_DIR and does nothing when that is not set. Under a window manager (see
// docs/enginebuilder-screenshots.sh) each picture holds the window with its frame.
#include "builder/builderdatabase.h"
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/fieldgrid.h"
#include "builder/ui/limitswindow.h"
#include "builder/ui/metatagswindow.h"
#include "builder/ui/newdatabasewindow.h"
#include "builder/ui/openenginedbwindow.h"
#include "builder/ui/saveenginedbwindow.h"
#include "core/files.h"
#include "mainwin/mainwindow.h"
#include "programfixture.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace lodestar;
using test::child;

namespace {

// A small engine database as a maker keeps it, with one engine worth showing in full.
Lines builderProject() {
    // The project is built through BuilderDatabase itself, so both project files below hold lines
    // in the form the builder stores. Five plain engines fill the engine list around the one shown
    // in full.
    BuilderDatabase db;
    // The New Database window is later typed with these same two strings, so its picture agrees
    // with this project.
    db.reset("2026.03", "1.1.0.3");
    for (const char* name :
         {"Acorn Search", "Canyon Links", "Driftwood Index", "Ember Web Guide", "Fernleaf Finder"}) {
        EngineEditor e;
        e.engineName = name;
        e.homeUrl = "https://www.example.com/";
        e.submitUrl = e.homeUrl + "add-url";
        e.submitCgi = e.homeUrl + "cgi-bin/add";
        e.rows = {{"url", "$URL$"}, {}};
        e.days = "30";
        db.store(e);
    }
    EngineEditor e;
    e.engineName = "Bluebird Directory";
    e.homeUrl = "https://www.bluebirddirectory.example/";
    e.submitUrl = e.homeUrl + "suggest";
    e.submitCgi = e.homeUrl + "cgi-bin/suggest.pl";
    // The grid rows keep this order, so "desc" is row 3 counting from 0; the limits picture below
    // selects that row with setCurrentCell(3, 1).
    e.rows = {{"site", "$URL$"},
              {"title", "$URLTITLE$"},
              {"email", "$EMAIL$"},
              {"desc", "$DESCCW-200-25$"},
              {"keywords", "$KEYF1CW-100-10$"},
              {"cat", "$CATF2$"},
              {"agree", "yes"},
              {}};
    // The values alternate a value and its shown name, the same three pairs the harvest memo shows
    // on the categories sheet.
    e.categoryValues = {"12", "Business and Economy", "15", "Food and Drink", "21", "Local Services"};
    e.days = "14";
    e.businessOnly = true;
    e.titleLimit = "60";
    // Ticks are indexed by position in generalCategoryNodes. "Business" is ticked only where it is
    // a top-level node (parent < 0), while "Food and Beverage" is ticked at any level.
    const auto& nodes = generalCategoryNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == "Food and Beverage" || (nodes[i].parent < 0 && nodes[i].name == "Business"))
            e.categoryTicks[i] = true;
    e.countryNames = {"US   United States", "usa", "CA   Canada", "can"};
    e.stateCodes = {"CA", "OR", "WA"};
    e.countryLimits = {"US   United States", "CA   Canada"};
    e.referer = e.homeUrl;
    db.store(e);
    // builderProject is called once for each of the two project files, so both files get the same
    // lines.
    return db.lines();
}

} // namespace

class TestBuilderScreenshots : public QObject {
    Q_OBJECT
private slots:
    // Keeps the application running while the builder and its child windows are closed one after
    // another.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void builderWindows();

private:
    // Writes one window's picture as enginebuilder-<name>.png into folder_. The test fails, naming
    // the file, if the image cannot be written.
    void save(QWidget* window, const char* name);
    // Set at the start of builderWindows; save relies on it being set first.
    QString folder_;
};

void TestBuilderScreenshots::save(QWidget* window, const char* name) {
    const QString file = QDir(folder_).filePath(QStringLiteral("enginebuilder-%1.png").arg(QLatin1String(name)));
    QVERIFY2(test::windowShot(window).save(file), qPrintable(file));
}

void TestBuilderScreenshots::builderWindows() {
    folder_ = qEnvironmentVariable("LODESTAR_SCREENSHOT_DIR");
    if (folder_.isEmpty()) QSKIP("LODESTAR_SCREENSHOT_DIR is not set");
    // mkpath creates missing parent folders and also succeeds when the folder already exists.
    QVERIFY(QDir().mkpath(folder_));
    // Two project files give the Open window's list more than one entry to show.
    test::RunningProgram program(test::sampleDatabase(),
                                 {{"Engine DB/Directories.ini", joinLines(builderProject())},
                                  {"Engine DB/Search engines.ini", joinLines(builderProject())}});
    program.main().hide();
    EngineBuilderWindow& builder = program.openEngineBuilder();

    // The window is taken first, then shown by LoadDBM and filled in, so its picture has a name
    // typed and the first project selected.
    OpenEngineDbWindow& open = builder.openWindow();
    child<QAction>(builder, "LoadDBM")->trigger();
    open.NameEdit->setText(QStringLiteral("Directories.ini"));
    open.ProjectsList->setCurrentRow(0);
    save(&open, "open");
    // After Directories.ini is loaded, the click lands on the centre of the Bluebird entry as a
    // user's would, and the sheets fill with that engine.
    open.OpenButton->click();
    auto* list = child<QListWidget>(builder, "EngineList");
    const auto found = list->findItems(QStringLiteral("Bluebird Directory"), Qt::MatchExactly);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    // Rows 0, 2 and 4 of the six engines are checked, so the picture shows checked and unchecked
    // entries side by side.
    for (int i = 0; i < list->count(); ++i)
        if (i % 2 == 0) list->item(i)->setCheckState(Qt::Checked);

    auto* sheets = child<QTabWidget>(builder, "Sheets");
    // One name per sheet in tab order; names[i] names the picture of sheet i.
    const char* names[] = {"source", "attributes", "categories", "options", "verification"};
    for (int i = 0; i < sheets->count(); ++i) {
        sheets->setCurrentIndex(i);
        // The categories sheet (index 2) gets a sample form in the source memo and, in the harvest
        // memo, its options listed as value then name.
        if (i == 2) {
            child<QPlainTextEdit>(builder, "SourceMemo")
                ->setPlainText(QStringLiteral("<form action=\"/cgi-bin/suggest.pl\" method=\"post\">\n"
                                              "  <input name=\"site\" size=\"40\">\n"
                                              "  <select name=\"cat\">\n"
                                              "    <option value=\"12\">Business and Economy</option>\n"
                                              "    <option value=\"15\">Food and Drink</option>\n"
                                              "    <option value=\"21\">Local Services</option>\n"
                                              "  </select>\n</form>"));
            child<QPlainTextEdit>(builder, "HarvestMemo")
                ->setPlainText(QStringLiteral("12\nBusiness and Economy\n15\nFood and Drink\n21\nLocal Services"));
        }
        // The first top-level branch of the category tree is opened so that its ticked categories
        // show.
        if (i == 3) {
            auto* tree = child<QTreeWidget>(builder, "CategoryTree");
            tree->expandItem(tree->topLevelItem(0));
        }
        save(&builder, names[i]);
    }

    sheets->setCurrentIndex(1);
    auto* grid = child<FieldGrid>(builder, "Grid1");
    // Row 3 is the "desc" field. It gets the bare token, and the limits window is opened for that
    // token and filled with 200 characters and 25 words.
    grid->setProgramValue(3, "$DESCCW$");
    grid->setCurrentCell(3, 1);
    LimitsWindow& limits = program.windows->limits();
    limits.showFor(QStringLiteral("$DESCCW$"));
    child<QLineEdit>(limits, "CharsEdit")->setText(QStringLiteral("200"));
    child<QLineEdit>(limits, "WordsEdit")->setText(QStringLiteral("25"));
    save(&limits, "limits");
    limits.close();

    // The engine stored again: the title marks the database as changed and not saved yet. The window
    // manager draws the new title in its own time: the picture waits for the title bar to change.
    const auto titleBar = [&builder] {
        const QPixmap shot = test::windowShot(&builder);
        return shot.copy(0, 0, shot.width(), builder.geometry().y() - builder.frameGeometry().y()).toImage();
    };
    // This is taken before the store, so the wait below can see the title bar change.
    const QImage before = titleBar();
    child<QAction>(builder, "AddSiteM")->trigger();
    QVERIFY(builder.isWindowModified());
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QVERIFY(QTest::qWaitFor([&] { return titleBar() != before; }, 5000));
    save(&builder, "unsaved");

    NewDatabaseWindow& newDb = builder.newDatabaseWindow();
    child<QAction>(builder, "NewDBM")->trigger();
    child<QLineEdit>(newDb, "NewNameEdit")->setText(QStringLiteral("Directories"));
    child<QLineEdit>(newDb, "ProgramVersionEdit")->setText(QStringLiteral("1.1.0.3"));
    child<QLineEdit>(newDb, "DatabaseVersionEdit")->setText(QStringLiteral("2026.03"));
    save(&newDb, "newdatabase");
    newDb.close();

    SaveEngineDbWindow& saveWindow = builder.saveWindow();
    child<QAction>(builder, "SaveDBAsM")->trigger();
    child<QLineEdit>(saveWindow, "SaveNameEdit")->setText(QStringLiteral("Directories 2026"));
    save(&saveWindow, "save");
    saveWindow.close();
    // The builder is closed before the Meta Tags picture, which is taken from the main window.
    builder.close();

    MainWindow& main = program.main();
    // This is a copy of the project. The eight keywords and two description lines reach the
    // program only through applyProjectState below.
    ProjectState project = main.currentProjectState();
    const char* keys[] = {"bakery", "sourdough", "pastries", "cakes", "portland", "bread", "croissants", "cafe"};
    // The loop runs over the eight entries of keys, setting the profile key that Profile::keyword
    // gives for each index.
    for (int i = 0; i < 8; ++i)
        project.profile[Profile::keyword(i)] = keys[i];
    project.profile.description = {"Family bakery on the Portland waterfront since 1998.",
                                   "Sourdough, pastries and wedding cakes baked fresh every morning."};
    main.applyProjectState(project);
    action(main, "TagGeneratorM")->trigger();
    MetaTagsWindow& metaTags = program.windows->metaTags();
    // Generating fills the window from the profile applied above, before its picture is taken.
    child<QPushButton>(metaTags, "GenerateButton")->click();
    save(&metaTags, "metatags");
}

QTEST_MAIN(TestBuilderScreenshots)
#include "test_builderscreenshots.moc"
