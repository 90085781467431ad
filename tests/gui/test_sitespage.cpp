// The sites page at work: the detail panel, "Visit Site", the site-specific categories, Auto Pick,
// and the Sites menu commands.
#include "mainwin/mainwindow.h"
#include "mainwin/sitespage.h"
#include "programfixture.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace lodestar;
using test::itemTexts;
using test::OpenedUrls;
using test::RunningProgram;

namespace {

// Five engines: one with every detail marker, three category sites (a "$CATF1$" list, a "$CATF2$"
// list of pairs, a list without "bank"), and one whose block is a single line.
Lines sitesDatabase() {
    // The header lists the five engine names up to its $END$, then an empty $MANUAL$ section, the
    // $CAT SITES$ list naming Shop, Pairs and Plain, and a $VERSION$ line. The page shows the
    // names sorted, as init checks, not in this order.
    Lines db{"Shop",        "Details", "Plain", "Pairs", "Tiny",  "$END$",     "$MANUAL$", "$END$",
             "$CAT SITES$", "Shop",    "Pairs", "Plain", "$END$", "$VERSION$", "7"};
    // Every block but Tiny's comes from test::engineBlock. Tiny's is written out as just its
    // opening and closing lines, so it is exactly two lines long.
    const std::vector<Lines> blocks{
        test::engineBlock("Shop",
                          {"$CATF1$", "Arts", "Banking", "Business", "Investment Banking", "Travel", "$END$"}),
        test::engineBlock("Details", {"$TYPE$",      "Business",   "$LAN$",
                                      "English",     "$ADULT$",    "$DAY$",
                                      "30",          "$CATEGORY$", "Business=>Banking",
                                      "Travel",      "$END$",      "$STCO$",
                                      "CA",          "NY",         "$END$",
                                      "$COUNTRYF1$", "Canada",     "CA",
                                      "France",      "FR",         "$END$",
                                      "$CCO$",       "Brazil",     "$END$"}),
        test::engineBlock("Plain", {"$CATF1$", "Arts", "Music", "$END$"}),
        test::engineBlock("Pairs", {"$CATF2$", "10", "Bank Loans", "20", "Travel", "30", "Banks", "$END$"}),
        {"$Tiny$", "$Tiny$END$"},
    };
    // The blocks go after the header in this order, so Tiny's two lines are the database's last
    // two. The "no block" row cuts them off with resize(size() - 2).
    for (const auto& block : blocks)
        db.insert(db.end(), block.begin(), block.end());
    return db;
}

// Exactly one item must match. The click lands on the centre of that item in the viewport, so
// selection goes through a mouse event as a user's would, not through setCurrentItem.
void clickItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

} // namespace

// Each slot runs against a fresh program built from sitesDatabase(), so changes one test makes to
// the state never reach the next.
class TestSitesPage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    // Destroying the program here means the next init starts again from the unchanged database.
    void cleanup() { program_.reset(); }

    void detailPanelShowsTheClickedEngine_data();
    void detailPanelShowsTheClickedEngine();
    void visitSiteOpensTheBlocksPages();
    void siteListShowsCategoriesAndClicksStoreAChoice();
    void autoPickTakesTheLastMatchOfEverySite_data();
    void autoPickTakesTheLastMatchOfEverySite();
    void treeBoxesTickOnClick();
    void sitesMenuCommands();

private:
    MainWindow& main() { return program_->main(); }
    SitesPage* sites() { return sitesPage(main()); }
    std::unique_ptr<RunningProgram> program_;
};

// Every test starts on the "Sites & Categories" page with the five engines listed.
void TestSitesPage::init() {
    program_ = std::make_unique<RunningProgram>(sitesDatabase());
    test::clickNavigation(main(), QStringLiteral("Sites & Categories"));
    QCOMPARE(itemTexts(sites()->CheckListBox1), QStringList({"Details", "Pairs", "Plain", "Shop", "Tiny"}));
    // Since nothing is chosen at start, each test's siteChoices are exactly the ones it sets.
    QCOMPARE(main().state().siteChoices, Lines{}); // no site has a category the user did not choose
}

void TestSitesPage::detailPanelShowsTheClickedEngine_data() {
    QTest::addColumn<QString>("engine");
    QTest::addColumn<bool>("dropBlock");
    // The eight values follow the order of the `shown` list built in the test body.
    QTest::addColumn<QStringList>("values"); // categories, type, language, adult, days, home, submit, last
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QStringList>("countries");
    QTest::addColumn<QString>("site"); // selected in the site list, empty for none
    // Details' two $CATEGORY$ lines join with a newline, and its "30" reads as "30 Days". Its
    // states come from $STCO$, and its countries are the names of the $COUNTRYF1$ pairs plus
    // $CCO$, sorted. Its date comes from the "DETAILS" entry of dateList, so the name matches
    // regardless of case.
    QTest::newRow("every marker") << "Details" << false << QStringList{"Business=>Banking\nTravel",
                                                                       "Business",
                                                                       "English",
                                                                       "No",
                                                                       "30 Days",
                                                                       "http://Details.example/",
                                                                       "http://Details.example/add",
                                                                       "2/3/2026"}
                                  << QStringList{"CA", "NY"} << QStringList{"Brazil", "Canada", "France"} << "";
    // Shop is a category site, so clicking it also selects Shop in the site list and fills the
    // category list with its five $CATF1$ entries.
    QTest::newRow("a category site")
        << "Shop" << false
        << QStringList{"", "", "", "Yes", "", "http://Shop.example/", "http://Shop.example/add", "1/1/2026"}
        << QStringList{} << QStringList{} << "Shop";
    // Tiny's block has only its two marker lines, so only Adult reads "Yes" and there is no date
    // for it in dateList.
    QTest::newRow("a block of one line") << "Tiny" << false << QStringList{"", "", "", "Yes", "", "", "", ""}
                                         << QStringList{} << QStringList{} << "";
    // With the block gone even Adult is empty, and currentBlock must equal whatever engineDb
    // returns for a missing engine.
    QTest::newRow("no block") << "Tiny" << true << QStringList{"", "", "", "", "", "", "", ""} << QStringList{}
                              << QStringList{} << "";
}

void TestSitesPage::detailPanelShowsTheClickedEngine() {
    QFETCH(QString, engine);
    QFETCH(bool, dropBlock);
    QFETCH(QStringList, values);
    QFETCH(QStringList, states);
    QFETCH(QStringList, countries);
    QFETCH(QString, site);
    if (dropBlock) {
        Lines db = sitesDatabase();
        // These two lines are Tiny's whole block, as sitesDatabase appends it last.
        db.resize(db.size() - 2);
        main().state().engineDb.setLines(db);
    }
    // dateList holds name and date in pairs.
    main().state().dateList = {"Shop", "1/1/2026", "DETAILS", "2/3/2026"};
    // Something shown before must not linger.
    clickItem(sites()->CheckListBox1, QStringLiteral("Details"));
    // Resetting the flag lets the next check see only the second click's change.
    main().state().changed = false;

    clickItem(sites()->CheckListBox1, engine);
    QVERIFY(main().state().changed);
    QCOMPARE(main().state().currentBlock, main().state().engineDb.engineBlock(fromQ(engine)));
    const QStringList shown{
        sites()->CategoryMemo->toPlainText(), sites()->TypeLabel->text(),      sites()->LanLabel->text(),
        sites()->AdultLabel->text(),          sites()->DayLabel->text(),       sites()->HomePageEdit->text(),
        sites()->SubmitPageEdit->text(),      sites()->LastSubmitLabel->text()};
    QCOMPARE(shown, values);
    QCOMPARE(itemTexts(sites()->StateList), states);
    QCOMPARE(itemTexts(sites()->CountryList), countries);
    // currentItem is null when nothing is selected, which compares as an empty site.
    const QListWidgetItem* selected = sites()->SiteList->currentItem();
    QCOMPARE(selected ? selected->text() : QString(), site);
    QCOMPARE(sites()->CategoryList->count(), site.isEmpty() ? 0 : 5);
}

void TestSitesPage::visitSiteOpensTheBlocksPages() {
    OpenedUrls opened;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &opened, "open");
    // No URL may be opened here. Tiny's empty pages open nothing either, so only Plain's two pages
    // reach the handler.
    sites()->HomeVisitButton->click(); // no engine shown yet
    clickItem(sites()->CheckListBox1, QStringLiteral("Plain"));
    sites()->HomeVisitButton->click();
    sites()->SubmitVisitButton->click();
    clickItem(sites()->CheckListBox1, QStringLiteral("Tiny"));
    sites()->HomeVisitButton->click();
    sites()->SubmitVisitButton->click();
    // Unregistering keeps later tests from routing http links to this local object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(opened.urls, QList<QUrl>({QUrl("http://Plain.example/"), QUrl("http://Plain.example/add")}));
}

void TestSitesPage::siteListShowsCategoriesAndClicksStoreAChoice() {
    // siteChoices holds pairs of site name and chosen row; Plain's 7 lies beyond its two
    // categories.
    main().state().siteChoices = {"Pairs", "2", "Plain", "7"};
    clickItem(sites()->CheckListBox1, QStringLiteral("Details"));
    main().state().changed = false;

    // A site's click selects its engine and shows the engine's details with the site's categories.
    clickItem(sites()->SiteList, QStringLiteral("Pairs"));
    QCOMPARE(sites()->CheckListBox1->currentItem()->text(), QStringLiteral("Pairs"));
    QCOMPARE(sites()->HomePageEdit->text(), QStringLiteral("http://Pairs.example/"));
    QCOMPARE(sites()->TypeLabel->text(), QString());
    // The list shows only the names from Pairs' value and name pairs. The stored 2 selects row 2,
    // "Banks".
    QCOMPARE(itemTexts(sites()->CategoryList), QStringList({"Bank Loans", "Travel", "Banks"}));
    QCOMPARE(sites()->CategoryList->currentRow(), 2);
    QVERIFY(main().state().changed); // showing the engine's details counts
    // Showing a site leaves the stored choices as they were.
    QCOMPARE(main().state().siteChoices, Lines({"Pairs", "2", "Plain", "7"}));

    clickItem(sites()->CategoryList, QStringLiteral("Travel"));
    // Travel is row 1, so Pairs' pair now holds "1".
    QCOMPARE(main().state().siteChoices, Lines({"Pairs", "1", "Plain", "7"}));

    // A stored position beyond the list selects nothing.
    clickItem(sites()->SiteList, QStringLiteral("Plain"));
    QCOMPARE(itemTexts(sites()->CategoryList), QStringList({"Arts", "Music"}));
    QCOMPARE(sites()->CategoryList->currentRow(), -1);

    // Nor does a site without a choice, as a new engine is, until the user picks one.
    clickItem(sites()->SiteList, QStringLiteral("Shop"));
    QCOMPARE(sites()->CategoryList->count(), 5);
    QCOMPARE(sites()->CategoryList->currentRow(), -1);
    QVERIFY(sites()->CategoryList->selectedItems().isEmpty());
    clickItem(sites()->CategoryList, QStringLiteral("Arts"));
    // A site that had no pair gets a new one appended at the end.
    QCOMPARE(main().state().siteChoices, Lines({"Pairs", "1", "Plain", "7", "Shop", "0"}));
}

// For each category site Auto Pick keeps the last row containing the text, matched regardless of
// case. For "bank", Shop's Arts, Banking, Business, Investment Banking, Travel give rows 1 and 3,
// so 3. Pairs' Bank Loans and Banks give 0 and 2, so 2. Plain has no match and keeps its 1.
void TestSitesPage::autoPickTakesTheLastMatchOfEverySite_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<QStringList>("choices");
    QTest::newRow("bank, button") << "bank" << false << QStringList{"Pairs", "2", "Plain", "1", "Shop", "3"};
    QTest::newRow("BANK, Enter") << "BANK" << true << QStringList{"Pairs", "2", "Plain", "1", "Shop", "3"};
    QTest::newRow("travel") << "travel" << false << QStringList{"Pairs", "1", "Plain", "1", "Shop", "4"};
    QTest::newRow("empty text matches nothing")
        << "" << false << QStringList{"Pairs", "0", "Plain", "1", "Shop", "0"};
}

void TestSitesPage::autoPickTakesTheLastMatchOfEverySite() {
    QFETCH(QString, text);
    QFETCH(bool, enter);
    QFETCH(QStringList, choices);
    // Plain's 1 stays in every row because none of the texts appears in Arts or Music.
    main().state().siteChoices = {"Pairs", "0", "Plain", "1", "Shop", "0"};
    QComboBox* box = sites()->AutoPickCombo;
    const int entries = box->count();
    box->setEditText(text);
    if (enter)
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    else
        sites()->AutoPickButton->click();

    QCOMPARE(toQ(main().state().siteChoices), choices);
    // Shop comes last of the category sites, so the page ends up showing Shop.
    QCOMPARE(sites()->SiteList->currentItem()->text(), QStringLiteral("Shop")); // the last site
    QCOMPARE(sites()->CheckListBox1->currentItem()->text(), QStringLiteral("Shop"));
    // choices[5] is the row stored for Shop.
    QCOMPARE(sites()->CategoryList->currentRow(), choices[5].toInt());
    QCOMPARE(box->count(), entries); // Enter adds nothing to the box
    QCOMPARE(box->currentText(), text);
}

void TestSitesPage::treeBoxesTickOnClick() {
    QTreeWidget* tree = sites()->CategoryTree;
    sites()->CategoryTabs->setCurrentWidget(tree);
    // The third top-level node of the category tree.
    QTreeWidgetItem* node = tree->topLevelItem(2);
    // The tick box sits at the start of the node's row.
    const QRect row = tree->visualItemRect(node);
    // The x position aims half an indicator width plus 3 pixels from the row's left edge, inside
    // the check box. A click on the node's text elsewhere is not meant to toggle it.
    const QPoint box(row.left() + tree->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 3, row.center().y());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(node->checkState(0), Qt::Checked);
    QVERIFY(main().state().changed);
    // A second click at the same point must clear the tick again.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, box);
    QCOMPARE(node->checkState(0), Qt::Unchecked);
}

void TestSitesPage::sitesMenuCommands() {
    main().state().dateList = {"Details", "1/1/2026", "Shop", "2/2/2026"};
    clickItem(sites()->CheckListBox1, QStringLiteral("Plain"));
    action(main(), "ClearSelectedDateM")->trigger(); // Plain has no date: nothing changes
    QCOMPARE(main().state().dateList, Lines({"Details", "1/1/2026", "Shop", "2/2/2026"}));

    clickItem(sites()->CheckListBox1, QStringLiteral("Shop"));
    QCOMPARE(sites()->LastSubmitLabel->text(), QStringLiteral("2/2/2026"));
    action(main(), "ClearSelectedDateM")->trigger();
    // The whole pair for Shop goes, both its name and its date.
    QCOMPARE(main().state().dateList, Lines({"Details", "1/1/2026"}));
    QCOMPARE(sites()->LastSubmitLabel->text(), QString());

    clickItem(sites()->CheckListBox1, QStringLiteral("Details"));
    QCOMPARE(sites()->LastSubmitLabel->text(), QStringLiteral("1/1/2026"));
    action(main(), "ClearAllDatesM")->trigger();
    QVERIFY(main().state().dateList.empty());
    QCOMPARE(sites()->LastSubmitLabel->text(), QString());

    // Leaving the sites page first lets the next check prove that the menu command switches back
    // to it.
    test::clickNavigation(main(), QStringLiteral("Profiles"));
    action(main(), "ManualSitesM")->trigger();
    QCOMPARE(pages(main())->currentWidget(), static_cast<QWidget*>(sites()));
    QCOMPARE(sites()->EngineTabs->currentWidget(), static_cast<QWidget*>(sites()->ManualBrowser));
    QVERIFY(sites()->ManualBrowser->hasBrowser()); // shown, so the manual page is loading
}

// QTEST_MAIN builds the QApplication and runs each private slot, with init before it and cleanup
// after it.
QTEST_MAIN(TestSitesPage)
#include "test_sitespage.moc"
