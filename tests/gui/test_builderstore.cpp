// What the Engine Builder stores: a Latin-1 engine DB project goes through loading, Add Site, DB Info,
// Remove and Save DB with every byte it did not change, a Latin-1 page's categories keep their characters, and
// Category Values that no field uses are kept in the editor and said to be left out.
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/newdatabasewindow.h"
#include "builder/ui/openenginedbwindow.h"
#include "localhttpserver.h"
#include "programfixture.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace lodestar;
using test::child;
using test::RunningProgram;

namespace {

// A block begins "$name$" and ends "$name$END$". Several lines hold single Latin-1 bytes that are
// not valid UTF-8. Strings such as "Fran\xE7" "ais" are split because a hex escape takes every hex
// digit after it, so \xE7a would be read as one escape.
const Lines kCafe{"$Caf\xE9$",
                  "http://cafe.example/",
                  "http://cafe.example/ajout",
                  "http://cafe.example/cgi",
                  "url=$URL$&titre=Le+Caf\xE9&cat=$CATF2$",
                  "$CATF2$",
                  "1",
                  "Caf\xE9 cr\xE8me",
                  "2",
                  "Th\xE9",
                  "$END$",
                  "$DAY$",
                  "14",
                  "$ADULT$",
                  "$COUNTRYF1$",
                  "FR   France",
                  "R\xE9publique",
                  "$END$",
                  "$LAN$",
                  "Fran\xE7"
                  "ais",
                  "$REF$",
                  "http://cafe.example/r\xE9"
                  "f",
                  "$PASSED$",
                  "Merci, votre site est enregistr\xE9",
                  "$END$",
                  "$LOGIN$",
                  "http://cafe.example/login",
                  "user=$USER$&pays=\xC9tats",
                  "$END$",
                  "$CHARSET$",
                  "ISO-8859-1",
                  "$POST$",
                  "$Caf\xE9$END$"};
// The only non-ASCII byte is in the post line at index 4, which the edit test below replaces.
const Lines kAlpha{"$Alpha$",
                   "http://alpha.example/",
                   "http://alpha.example/add",
                   "http://alpha.example/cgi",
                   "url=$URL$&ville=Z\xFCrich",
                   "$DAY$",
                   "30",
                   "$ADULT$",
                   "$POST$",
                   "$Alpha$END$"};

// The project as a file of its own: Café heads the name list and its block ends the file, where storing
// it puts them, and the version line is Latin-1 too.
Lines latinProject() {
    // In order: the engine-name list closed by $END$, an empty $MANUAL$ section, the $CAT SITES$
    // list, and the $VERSION$ section; the Alpha block and then the Café block follow.
    Lines lines{"Caf\xE9",     "Alpha",   "$END$", "$MANUAL$",  "$END$",
                "$CAT SITES$", "Caf\xE9", "$END$", "$VERSION$", "Ausgabe f\xFCr Caf\xE9s",
                "1.0"};
    lines.insert(lines.end(), kAlpha.begin(), kAlpha.end());
    lines.insert(lines.end(), kCafe.begin(), kCafe.end());
    return lines;
}

// Every line, the last one included, ends in CRLF, the exact bytes a saved file is compared
// against.
std::string fileOf(const Lines& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Returns null unless exactly one entry has this text, so a duplicate name fails the checks that
// use it just as a missing one does.
QListWidgetItem* engineEntry(EngineBuilderWindow& builder, const QString& shown) {
    auto* list = child<QListWidget>(builder, "EngineList");
    const auto found = list->findItems(shown, Qt::MatchExactly);
    return found.size() == 1 ? found.first() : nullptr;
}

// QVERIFY returns from this helper only: a missing entry fails the test, but the caller goes on
// running.
void clickEngine(EngineBuilderWindow& builder, const QString& shown) {
    auto* list = child<QListWidget>(builder, "EngineList");
    QListWidgetItem* entry = engineEntry(builder, shown);
    QVERIFY(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry).center());
}

void loadDb(EngineBuilderWindow& builder, const QString& name) {
    child<QAction>(builder, "LoadDBM")->trigger();
    OpenEngineDbWindow& window = builder.openWindow();
    child<QLineEdit>(window, "NameEdit")->setText(name);
    child<QPushButton>(window, "OpenButton")->click();
}

// The page declares iso-8859-1 and its option names are single Latin-1 bytes, so the harvest must
// decode them into the same characters.
const QByteArray kLatinCategoryPage = "<html><head><meta charset=\"iso-8859-1\"></head><body>"
                                      "<form action=\"/add\" method=\"post\"><select name=\"cat\">"
                                      "<option value=\"1\">Caf\xE9 cr\xE8me</option>"
                                      "<option value=\"2\">Th\xE9</option>"
                                      "</select></form></body></html>";

} // namespace

class TestBuilderStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void latinProjectKeepsEveryByte();
    void latinPageKeepsItsCategories();
    void categoryValuesNoFieldUsesAreKeptAndSaid();
};

void TestBuilderStore::latinProjectKeepsEveryByte() {
    // Built once, so every save below can be compared with the very same bytes.
    const std::string original = fileOf(latinProject());
    RunningProgram program(test::sampleDatabase(), {{"Engine DB/latin.ini", original}});
    EngineBuilderWindow& builder = program.openEngineBuilder();
    loadDb(builder, QStringLiteral("latin.ini"));
    const QString cafe = QStringLiteral("Caf\u00e9");
    QVERIFY(engineEntry(builder, cafe));

    // Loaded, shown with its characters, stored and saved: the file is as it was, byte for byte.
    clickEngine(builder, cafe);
    QCOMPARE(child<QLineEdit>(builder, "NameEdit")->text(), cafe);
    // Row 1 of the grid is the second pair of the post line, so the value shows that the Latin-1
    // byte was decoded.
    QCOMPARE(child<QTableWidget>(builder, "Grid1")->item(1, 1)->text(), QStringLiteral("Le+Caf\u00e9"));
    QCOMPARE(child<QComboBox>(builder, "LanguageCombo")->currentText(), QStringLiteral("Fran\u00e7ais"));
    QCOMPARE(child<QLineEdit>(builder, "LoginDataEdit")->text(), QStringLiteral("user=$USER$&pays=\u00c9tats"));
    // This stores the unchanged engine back; the entry must still be listed under the same name.
    child<QAction>(builder, "AddSiteM")->trigger();
    QVERIFY(engineEntry(builder, cafe));
    child<QAction>(builder, "SaveDBM")->trigger();
    QCOMPARE(program.fileText("Engine DB/latin.ini"), original);
    // DB Info shows the version line with its characters, and OK keeps its bytes.
    child<QAction>(builder, "DBInfoM")->trigger();
    NewDatabaseWindow& info = builder.newDatabaseWindow();
    QCOMPARE(child<QLineEdit>(info, "DatabaseVersionEdit")->text(), QStringLiteral("Ausgabe f\u00fcr Caf\u00e9s"));
    child<QPushButton>(info, "OkButton")->click();
    child<QAction>(builder, "SaveDBM")->trigger();
    QCOMPARE(program.fileText("Engine DB/latin.ini"), original);

    // Another engine stored after an edit of one field: its name and block move, the edited line is
    // Latin-1 like the rest, and every other line is untouched.
    clickEngine(builder, QStringLiteral("Alpha"));
    child<QTableWidget>(builder, "Grid1")->item(1, 1)->setText(QStringLiteral("Z\u00fcrich-Nord"));
    child<QAction>(builder, "AddSiteM")->trigger();
    child<QAction>(builder, "SaveDBM")->trigger();
    Lines expected = latinProject();
    // Storing puts an engine's name at the head of the name list, so "Alpha" and "Café" trade
    // places at indices 0 and 1.
    std::swap(expected[0], expected[1]);
    const auto alpha = std::find(expected.begin(), expected.end(), "$Alpha$");
    // The block is copied before the erase, because the erase invalidates alpha and moves the
    // lines it points to.
    Lines block(alpha, alpha + static_cast<std::ptrdiff_t>(kAlpha.size()));
    // Index 4 of the block is the post line, now carrying the edited value as Latin-1 bytes.
    block[4] = "url=$URL$&ville=Z\xFCrich-Nord";
    expected.erase(alpha, alpha + static_cast<std::ptrdiff_t>(kAlpha.size()));
    expected.insert(expected.end(), block.begin(), block.end());
    QCOMPARE(program.fileText("Engine DB/latin.ini"), fileOf(expected));

    // The engine whose name is no UTF-8 is removed: its name, category-site entry and block go alone.
    engineEntry(builder, cafe)->setSelected(true);
    child<QAction>(builder, "RemoveM")->trigger();
    QVERIFY(!engineEntry(builder, cafe));
    child<QAction>(builder, "SaveDBM")->trigger();
    Lines left = expected;
    // std::search finds Café's whole block as one run. std::erase then drops every line equal to
    // the bare name, which covers its name-list entry and its $CAT SITES$ entry; lines such as
    // "$Caf\xE9$" differ and stay.
    const auto gone = std::search(left.begin(), left.end(), kCafe.begin(), kCafe.end());
    left.erase(gone, gone + static_cast<std::ptrdiff_t>(kCafe.size()));
    std::erase(left, "Caf\xE9");
    QCOMPARE(program.fileText("Engine DB/latin.ini"), fileOf(left));
}

void TestBuilderStore::latinPageKeepsItsCategories() {
    test::LocalHttpServer server;
    server.setPage("/submit", kLatinCategoryPage);
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    EngineEditor e;
    e.engineName = "Kaffee";
    // The submit URL points at the local server, so Get Categories fetches kLatinCategoryPage.
    e.submitUrl = fromQ(server.url(QStringLiteral("/submit")));
    e.rows = {{"cat", "$CATF2$"}, {}};
    builder.showEditor(e);
    child<QTabWidget>(builder, "Sheets")->setCurrentIndex(2);
    child<QPushButton>(builder, "GetCategoriesButton")->click();
    auto* harvest = child<QPlainTextEdit>(builder, "HarvestMemo");
    // QTRY_COMPARE polls until the harvest memo holds the decoded pairs or its timeout passes.
    QTRY_COMPARE(harvest->toPlainText(), QStringLiteral("1\nCaf\u00e9 cr\u00e8me\n2\nTh\u00e9"));
    child<QPushButton>(builder, "MoveButton")->click();
    child<QAction>(builder, "AddSiteM")->trigger();
    const Lines block = builder.database().engineBlock("Kaffee");
    // The stored section must hold the same Latin-1 bytes as the page, value and name alternating.
    const Lines section{"$CATF2$", "1", "Caf\xE9 cr\xE8me", "2", "Th\xE9", "$END$"};
    QVERIFY(std::search(block.begin(), block.end(), section.begin(), section.end()) != block.end());
}

void TestBuilderStore::categoryValuesNoFieldUsesAreKeptAndSaid() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    EngineEditor e;
    e.engineName = "Kiosk";
    // The "cat" field has the literal value "102" rather than $CATF1$ or $CATF2$, so no field uses
    // the four Category Values lines.
    e.rows = {{"url", "$URL$"}, {"cat", "102"}, {}};
    e.harvest = {"101", "Arts", "102", "Business"};
    e.categoryValues = e.harvest;
    builder.showEditor(e);
    child<QAction>(builder, "AddSiteM")->trigger();

    // The status message either starts with the store report or consists of the notice alone;
    // either way it must end with the notice.
    const QString said = builder.statusBar()->currentMessage();
    QVERIFY2(said.startsWith(QStringLiteral("Stored Kiosk")) || said.startsWith(QStringLiteral("Its ")),
             qPrintable(said));
    QVERIFY2(said.endsWith(QStringLiteral("Its Category Values (4 lines) were not stored: no field of the grid "
                                          "has the value $CATF1$ or $CATF2$. They stay in the editor.")),
             qPrintable(said));
    const Lines block = builder.database().engineBlock("Kiosk");
    // No $CATF2$ section is written, while the editor still holds both lists unchanged.
    QVERIFY(std::find(block.begin(), block.end(), "$CATF2$") == block.end());
    QCOMPARE(builder.editor().categoryValues, e.categoryValues);
    QCOMPARE(builder.editor().harvest, e.harvest);

    // The field given the section's value: stored with them, and nothing more said of them.
    child<QTableWidget>(builder, "Grid1")->item(1, 1)->setText(QStringLiteral("$CATF2$"));
    child<QAction>(builder, "AddSiteM")->trigger();
    QVERIFY(!builder.statusBar()->currentMessage().contains(QStringLiteral("not stored")));
    const Lines stored = builder.database().engineBlock("Kiosk");
    const Lines section{"$CATF2$", "101", "Arts", "102", "Business", "$END$"};
    QVERIFY(std::search(stored.begin(), stored.end(), section.begin(), section.end()) != stored.end());
}

QTEST_MAIN(TestBuilderStore)
#include "test_builderstore.moc"
