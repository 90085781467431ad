// Pictures of the main window's pages with a small project loaded, and of Verify Details, for the
// documentation. Writes mainwindow-<page>.png and verify-details.png into $LODESTAR_SCREENSHOT_DIR
// and does nothing when that is not set.
#include "core/datetext.h"
#include "data/reporttable.h"
#include "mainwin/mainwindow.h"
#include "mainwin/sitespage.h"
#include "mainwin/startpage.h"
#include "programfixture.h"
#include "tools/ui/runcheckwindow.h"
#include "widgets/qtext.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>

#include <cctype>

using namespace lodestar;

namespace {

// Returns the sample database as plain lines. First come the twelve engine names, closed by
// "$END$". Then come the $MANUAL$, $CAT SITES$ (three engines) and $VERSION$ sections. Last comes
// one block per engine, in the same order as the names.
Lines screenshotDatabase() {
    const Lines engines{"Acorn Search",    "Bluebird Directory", "Canyon Links",   "Driftwood Index",
                        "Ember Web Guide", "Fernleaf Finder",    "Granite Pages",  "Harbor Search",
                        "Island Links",    "Juniper Directory",  "Kestrel Search", "Lantern Listings"};
    // Copying the names first and appending "$END$" right after them closes the name list before
    // the other sections begin.
    Lines db = engines;
    db.insert(db.end(), {"$END$", "$MANUAL$", "$END$", "$CAT SITES$", "Bluebird Directory", "Juniper Directory",
                         "Lantern Listings", "$END$", "$VERSION$", "2026.03", "1.1.0.3"});
    // Each engine gets "$DAY$" "30" unless it is one of three named engines. Those engines get
    // their own lines in place of it. Only Bluebird's lines carry a $DAY$ entry, "14", so Juniper
    // and Lantern have none.
    for (const auto& name : engines) {
        Lines extra{"$DAY$", "30"};
        if (name == "Bluebird Directory")
            extra = {"$TYPE$",
                     "Business",
                     "$LAN$",
                     "English",
                     "$ADULT$",
                     "$DAY$",
                     "14",
                     "$CATEGORY$",
                     "Business",
                     "Business=>Food and Beverage",
                     "Consumer=>Food and Beverage",
                     "$END$",
                     "$STCO$",
                     "CA",
                     "OR",
                     "WA",
                     "$END$",
                     "$COUNTRYF1$",
                     "United States",
                     "us",
                     "Canada",
                     "ca",
                     "$END$",
                     "$CATF1$",
                     "Bakeries",
                     "Cafes and Coffee Houses",
                     "Catering",
                     "Food Delivery",
                     "Grocery",
                     "Restaurants",
                     "$END$"};
        else if (name == "Juniper Directory")
            extra = {"$CATF2$", "12", "Business and Economy", "15", "Food and Drink", "$END$"};
        else if (name == "Lantern Listings")
            extra = {"$CATF1$", "Local Business", "Shopping", "$END$"};
        // The site name is the engine name in lower case with its spaces dropped, e.g. "Bluebird
        // Directory" gives "bluebirddirectory". The cast to unsigned char keeps std::tolower
        // defined for bytes above 127.
        std::string site;
        for (const char c : name)
            if (c != ' ') site += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string home = "https://www." + site + ".example/";
        // Each block opens with "$name$" and closes with "$name$END$". Between them sit the home
        // address, two addresses built from it, the "url=$URL$" line and then the engine's extra
        // lines.
        Lines block{"$" + name + "$", home, home + "add-url", home + "cgi-bin/add", "url=$URL$"};
        block.insert(block.end(), extra.begin(), extra.end());
        block.push_back("$" + name + "$END$");
        db.insert(db.end(), block.begin(), block.end());
    }
    return db;
}

// Starts from the window's current state, so any field not set below keeps whatever the window
// already held.
ProjectState bakeryProject(const MainWindow& main) {
    ProjectState p = main.currentProjectState();
    auto& f = p.profile;
    f[ProfileField::URL] = "https://harborlights.example/";
    f[ProfileField::URLTitle] = "Harbor Lights Bakery, Portland";
    f[ProfileField::User] = "harbor1402";
    f[ProfileField::Pass] = "pass4172";
    const char* keys[] = {"bakery",     "sourdough", "pastries",      "cakes",       "portland", "bread",
                          "croissants", "cafe",      "wedding cakes", "gluten free", "catering", "coffee"};
    // keys holds twelve entries, so this loop relies on kKeywordCount being at most twelve.
    for (int i = 0; i < kKeywordCount; ++i)
        f[Profile::keyword(i)] = keys[i];
    f[ProfileField::Company] = "Harbor Lights Bakery";
    f[ProfileField::Title] = "Owner";
    f[ProfileField::First] = "Mara";
    f[ProfileField::Last] = "Lindqvist";
    f[ProfileField::Email] = "mara@harborlights.example";
    f[ProfileField::Street] = "418 Harbor Way";
    f[ProfileField::City] = "Portland";
    f[ProfileField::StateCo] = "OR";
    f[ProfileField::State] = "Oregon";
    f[ProfileField::Zip] = "97201";
    const char* phone[] = {"1", "503", "555", "0142", "12", "1", "503", "555", "0143", ""};
    // Fills ten consecutive profile slots starting at CCode. This relies on the phone fields
    // following CCode in ProfileField order. The tenth slot gets an empty string.
    for (int i = 0; i < 10; ++i)
        f.text[static_cast<size_t>(static_cast<int>(ProfileField::CCode) + i)] = phone[i];
    f.siteType = 0;
    f.description = {"Family bakery on the Portland waterfront since 1998.",
                     "Sourdough, pastries and wedding cakes baked fresh every morning."};
    p.checkedEngines = {"Acorn Search", "Bluebird Directory", "Driftwood Index", "Harbor Search",
                        "Kestrel Search"};
    p.siteChoices = {"Bluebird Directory", "0", "Juniper Directory", "1", "Lantern Listings", "0"};
    p.dateList = {"Bluebird Directory", "3/2/2026", "Canyon Links", "3/2/2026"};
    p.notes = {"Ask Bluebird to move us to Cafes once the coffee bar opens.", "Resubmit every two weeks."};
    p.log = {"Submitted On 3/2/2026 :: S/F 2/1", "Submitted On 2/16/2026 :: S/F 4/0"};
    p.lastModified = formatDate(Date{2026, 3, 2});
    // treeTicks is indexed in generalCategoryNodes order. The parent >= 0 test skips top-level
    // nodes, so only child nodes with either name are ticked.
    const auto& nodes = generalCategoryNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].parent >= 0 && (nodes[i].name == "Food and Beverage" || nodes[i].name == "Restaurants"))
            p.treeTicks[i] = true;
    return p;
}

} // namespace

class TestScreenshots : public QObject {
    Q_OBJECT
private slots:
    // Each test builds and destroys its own RunningProgram. Without this, closing those windows
    // could quit the application before later tests run.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void mainWindowPages();
    void verifyDetailsWithALongAddress();
};

void TestScreenshots::mainWindowPages() {
    const QString folder = qEnvironmentVariable("LODESTAR_SCREENSHOT_DIR");
    // Skipping when the variable is unset means ordinary test runs write no files. mkpath also
    // succeeds when the folder already exists.
    if (folder.isEmpty()) QSKIP("LODESTAR_SCREENSHOT_DIR is not set");
    QVERIFY(QDir().mkpath(folder));
    // The second argument supplies a General.ini listing two projects, so the start page has a
    // project list to show.
    test::RunningProgram program(screenshotDatabase(),
                                 {{"General.ini", "$Projects$\r\nHarbor Lights\r\nRiverside Books\r\n$END$\r\n"}});
    MainWindow& main = program.main();
    main.applyProjectState(bakeryProject(main));
    main.setWindowTitle(QStringLiteral("Lodestar :: Project- Harbor Lights"));
    // Selects the first project, "Harbor Lights", to match the title set just above.
    startPage(main)->ProjectList->setCurrentRow(0);
    Lines passed{"Bluebird Directory", "Canyon Links"};
    // Records two passed engines and one failure with its message, dated like the project, so the
    // Report page has rows to show.
    recordRunResults(main.reportTable(), passed, {"Ember Web Guide", "Server answered 503"}, "3/2/2026");
    main.showReportTable();

    const QList<QPair<QString, QString>> pages{
        {"Profiles", "start"}, {"Site Info", "profile"}, {"Sites & Categories", "sites"}, {"Report", "report"}};
    // Each pair is the navigation item to click and the name used in the PNG file name.
    for (const auto& [item, name] : pages) {
        test::clickNavigation(main, item);
        // On the sites page, a real mouse click on the Bluebird Directory entry selects it as a
        // user would, so its details are in the picture.
        if (name == QLatin1String("sites")) {
            auto* engines = sitesPage(main)->CheckListBox1;
            const auto found = engines->findItems(QStringLiteral("Bluebird Directory"), Qt::MatchExactly);
            QTest::mouseClick(engines->viewport(), Qt::LeftButton, {},
                              engines->visualItemRect(found.first()).center());
        }
        // Lets the page switch and the click finish painting before grab() captures the window.
        QApplication::processEvents();
        const QString file = QDir(folder).filePath(QStringLiteral("mainwindow-%1.png").arg(name));
        // save() picks the format from the ".png" extension. If it fails, the message names the
        // file that could not be written.
        QVERIFY2(main.grab().save(file), qPrintable(file));
    }
}

// "Verify Details" shows the whole of a long address and title: verify-details.png.
void TestScreenshots::verifyDetailsWithALongAddress() {
    const QString folder = qEnvironmentVariable("LODESTAR_SCREENSHOT_DIR");
    if (folder.isEmpty()) QSKIP("LODESTAR_SCREENSHOT_DIR is not set");
    QVERIFY(QDir().mkpath(folder));
    test::RunningProgram program(screenshotDatabase());
    // Only the profile is passed to the check window, so the project is never applied to the main
    // window here.
    ProjectState project = bakeryProject(program.main());
    project.profile[ProfileField::URL] =
        "https://harborlights.example/portland/waterfront/bakery/sourdough-pastries-and-wedding-cakes.html";
    project.profile[ProfileField::URLTitle] = "Harbor Lights Bakery, Portland: sourdough, pastries and wedding cakes";
    RunCheckWindow& check = program.windows->runCheck();
    // showFor receives the profile with the long address and title swapped in, which is what the
    // picture is meant to show.
    check.showFor(RunCheckWindow::Action::Submit, project.profile);
    QApplication::processEvents();
    const QString file = QDir(folder).filePath(QStringLiteral("verify-details.png"));
    QVERIFY2(check.grab().save(file), qPrintable(file));
}

// QTEST_MAIN supplies main(), which creates the QApplication and runs initTestCase before the two
// test slots.
QTEST_MAIN(TestScreenshots)
#include "test_screenshots.moc"
