// The Engine Builder window: its shape, the field grid with its value drop-down and the limits
// window, the Categories and Options sheets, and storing, loading and removing engines through it.
#include "builder/limitmarkers.h"
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/fieldgrid.h"
#include "builder/ui/limitswindow.h"
#include "mainwin/mainwindow.h"
#include "programfixture.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace lodestar;
using test::child;
using test::RunningProgram;

namespace {

// Returns the action texts in menu order, with "-" for each separator, so comparisons also check
// where the separators sit.
QStringList menuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

// Opens the program value editor of a row and picks a choice from its list, as a user does.
QComboBox* pickValue(FieldGrid* grid, int row, const QString& value) {
    // Deletes editors from earlier edits that are still waiting for deferred deletion, so
    // `findChild` below finds the editor opened now and not a stale one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // editors closed before
    grid->setCurrentCell(row, 1);
    grid->editItem(grid->item(row, 1));
    auto* combo = grid->findChild<QComboBox*>(QStringLiteral("ProgramValueCombo"));
    // Returns `nullptr` when no value editor opened, so the caller's `QVERIFY` fails there.
    if (!combo) return nullptr;
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(view->model()->index(combo->findText(value), 0));
    // Return in the popup view commits the highlighted choice as a user's pick would. That goes
    // through the grid's own handling, which may open the limits window.
    QTest::keyClick(view, Qt::Key_Return);
    return combo;
}

// Returns the first entry whose text matches exactly, or `nullptr` when there is none.
QListWidgetItem* entry(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void clickEntry(QListWidget* list, const QString& text) {
    // Clicks the centre of the entry's rectangle in the viewport, so the list's mouse handling
    // runs rather than a direct selection call.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry(list, text)).center());
}

} // namespace

class TestEngineBuilder : public QObject {
    Q_OBJECT
private slots:
    // Builder and limits windows are hidden and shown during the tests, so the application must
    // not quit when the last visible window closes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void windowMenusAndSheets();
    void gridOffersTheValueChoicesAndRows();
    void limitsWindowWritesTheMarker();
    void gridShowsProposalsUntilAccepted();
    void categoriesSheetSwitchesTheSection();
    void optionsSheetBehaviours();
    void storeLoadAndRemoveThroughTheWindow();
    void refusedNamesAndClicksBesideTheEntries();
};

void TestEngineBuilder::windowMenusAndSheets() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.windows->engineBuilder();
    // The builder window exists from the start but stays hidden until it is opened.
    QVERIFY(!builder.isVisible());
    program.openEngineBuilder();
    QVERIFY(builder.isVisible());
    QCOMPARE(builder.windowTitle(), QStringLiteral("Engine Builder[*]"));
    QVERIFY(!builder.isWindowModified());
    // An ordinary window beside the main window, which the same work needs, and one that can be resized.
    QVERIFY(!(builder.windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(builder.minimumSize() != builder.maximumSize());
    // A fresh builder holds an empty database: no engines, an empty `$MANUAL$` section, no sites,
    // and an empty version followed by one empty line.
    QCOMPARE(builder.database().lines(),
             (Lines{"$END$", "$MANUAL$", "$END$", "$CAT SITES$", "$END$", "$VERSION$", "", ""}));
    QCOMPARE(child<QGroupBox>(builder, "SitesBox")->title(), QStringLiteral("Sites 0"));

    const auto menus = builder.menuBar()->actions();
    QCOMPARE(menus.size(), 4);
    QCOMPARE(menus[0]->text(), QStringLiteral("&File"));
    QCOMPARE(menuTexts(menus[0]->menu()),
             (QStringList{"New DB", "Load DB", "Save DB", "Save DB As", "Add to Program", "-", "Norvane Functions",
                          "-", "DB Info", "-", "Exit"}));
    const QMenu* norvane = child<QMenu>(builder, "NorvaneFunctionsM");
    QCOMPARE(menuTexts(norvane), (QStringList{"Open Encrypted", "Save Encrypted"}));
    // Both actions of the submenu are present but disabled.
    for (const QAction* a : norvane->actions())
        QVERIFY(!a->isEnabled());
    QCOMPARE(menus[1]->text(), QStringLiteral("&Submission"));
    QCOMPARE(menuTexts(menus[1]->menu()), (QStringList{"Submit and Save", "Cancel Submission"}));
    QCOMPARE(menus[2]->text(), QStringLiteral("S&ites"));
    QCOMPARE(menuTexts(menus[2]->menu()), (QStringList{"Check All", "Uncheck All"}));
    QCOMPARE(menus[3]->text(), QStringLiteral("&Help"));
    QCOMPARE(menuTexts(menus[3]->menu()), QStringList{"Engine Builder Help"});

    QStringList tools;
    for (const QAction* a : child<QToolBar>(builder, "ToolBar1")->actions())
        if (!a->isSeparator()) tools << a->text();
    // Separators are skipped, so only the four tool actions are compared, in order.
    QCOMPARE(tools, (QStringList{"New DB", "Load DB", "Save DB", "Add Site"}));
    QVERIFY(child<QAction>(builder, "AddSiteM")->isEnabled());
    // "New Site" is on the right-click menu of the "New DB" button, and there alone.
    auto* newButton = child<QToolButton>(builder, "NewDBButton");
    QStringList offered;
    // The context menu runs its own event loop, so the zero-delay timer fires inside it, records
    // the menu's texts and closes it. This lets the emit below return. If no popup is active,
    // `offered` stays empty and the comparison fails.
    QTimer::singleShot(0, [&offered] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            offered = menuTexts(menu);
            menu->close();
        }
    });
    // Emitting the signal directly stands in for a right-click on the New DB button.
    emit newButton->customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(offered, QStringList{"New Site"});

    auto* sheets = child<QTabWidget>(builder, "Sheets");
    QStringList captions;
    for (int i = 0; i < sheets->count(); ++i)
        captions << sheets->tabText(i);
    QCOMPARE(captions, (QStringList{"Source", "Attributes", "Categories", "Options", "Submit Verification"}));
    QStringList labels;
    // Collects every label's text. Only presence is checked below, not order or position.
    for (const QLabel* label : builder.findChildren<QLabel*>())
        labels << label->text();
    for (const char* caption :
         {"Engine Name:", "Home URL:", "Submit URL:", "Login page:", "Login data:", "Submit CGI:",
          "Character set:", "Attribute Name:", "None",
          "Days until Resubmit:", "Maximum Characters:", "Maximum Words:", "Was it successful?",
          "Fill out the Submit URL form with the program values.  See help for more information."})
        QVERIFY2(labels.contains(QString::fromUtf8(caption)), caption);
    QStringList groups;
    // Group box titles are checked the same way, by presence only, spelling included.
    for (const QGroupBox* box : builder.findChildren<QGroupBox*>())
        groups << box->title();
    for (const char* caption :
         {"Site", "Submit Form", "Category Values", "General Limit(Always Set)", "Limit to Type of Site",
          "Adult OK?", "Limit $TITLE$ Characters", "Limit $KEY1-A2$ Characters/Words", "Limit to Categoryies",
          "Change Country Name", "Limit to State Code", "Limit to Country", "Limit to Language(English for Any)",
          "Referer"})
        QVERIFY2(groups.contains(QString::fromUtf8(caption)), caption);
    QCOMPARE(child<QLabel>(builder, "SuccessLabel")->toolTip(),
             QStringLiteral("The submission passed: counted as a Passed site on the Report Grid once, and a text "
                            "of the answer proposed for \"Passed when\"."));
    // Yes and Stop stay disabled until a verification is running.
    QVERIFY(!child<QPushButton>(builder, "YesButton")->isEnabled());
    QVERIFY(!child<QPushButton>(builder, "VerifyStopButton")->isEnabled());

    // The browsers cost a Chromium each and come only when their sheet is first shown.
    QVERIFY(!child<LazyBrowser>(builder, "VerifyBrowser")->hasBrowser());

    // Exit only hides: what the window holds is there again when it is shown.
    child<QLineEdit>(builder, "NameEdit")->setText(QStringLiteral("Kept"));
    // Exit hides the window, and the text typed before is still there when it is opened again.
    child<QAction>(builder, "ExitM")->trigger();
    QVERIFY(!builder.isVisible());
    program.openEngineBuilder();
    QCOMPARE(child<QLineEdit>(builder, "NameEdit")->text(), QStringLiteral("Kept"));
}

void TestEngineBuilder::gridOffersTheValueChoicesAndRows() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    child<QTabWidget>(builder, "Sheets")->setCurrentIndex(1);
    auto* grid = child<FieldGrid>(builder, "Grid1");
    // A new grid starts with a single row.
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Server Value"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Program Value"));
    // The two columns share the width equally, give or take one pixel.
    QVERIFY(qAbs(grid->columnWidth(0) - grid->columnWidth(1)) <= 1); // an odd width leaves one pixel over
    auto* method = child<QComboBox>(builder, "MethodCombo");
    QCOMPARE(method->count(), 2);
    QCOMPARE(method->itemText(0), QStringLiteral("POST"));
    QCOMPARE(method->itemText(1), QStringLiteral("GET"));

    grid->setCurrentCell(0, 1);
    // Editing the Program Value column opens an editable combo named `ProgramValueCombo`.
    grid->editItem(grid->item(0, 1));
    auto* combo = grid->findChild<QComboBox*>(QStringLiteral("ProgramValueCombo"));
    QVERIFY(combo);
    QVERIFY(combo->isEditable());
    QStringList offered;
    for (int i = 0; i < combo->count(); ++i)
        offered << combo->itemText(i);
    // The choices are exactly `builderValueChoices()` in the same order, 53 of them.
    QCOMPARE(offered, toQ(builderValueChoices()));
    QCOMPARE(offered.size(), 53);
    // Typed text is a value too.
    combo->setEditText(QStringLiteral("literal text"));
    // `endEditing()` commits the typed text to the cell as it stands.
    grid->endEditing();
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("literal text"));

    // "Add Row" by its key, then "Delete Row" on the selected rows.
    grid->setFocus();
    // Each Ctrl+A adds one row, so two presses take the grid from 1 row to 3.
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(grid->rowCount(), 3);
    grid->item(0, 0)->setText(QStringLiteral("first"));
    grid->item(2, 0)->setText(QStringLiteral("last"));
    grid->clearSelection();
    grid->setCurrentCell(1, 0);
    grid->selectRow(1);
    // Delete Row removes only the selected row 1, leaving "first" and "last" as rows 0 and 1.
    child<QAction>(*grid, "DeleteRowM")->trigger();
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("first"));
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("last"));
}

void TestEngineBuilder::limitsWindowWritesTheMarker() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    child<QTabWidget>(builder, "Sheets")->setCurrentIndex(1);
    auto* grid = child<FieldGrid>(builder, "Grid1");
    LimitsWindow& limits = program.windows->limits();

    // A placeholder without limits does not ask.
    QVERIFY(pickValue(grid, 0, QStringLiteral("$URL$")));
    QVERIFY(!limits.isVisible());
    grid->endEditing();
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("$URL$"));

    // `$KEYF1CW$` takes limits, so picking it opens the limits window titled with the placeholder,
    // with 0 in the characters box and focus there.
    QVERIFY(pickValue(grid, 0, QStringLiteral("$KEYF1CW$")));
    QTRY_VERIFY(limits.isVisible());
    QCOMPARE(limits.windowTitle(), QStringLiteral("Limit $KEYF1CW$"));
    auto* chars = child<QLineEdit>(limits, "CharsEdit");
    auto* words = child<QLineEdit>(limits, "WordsEdit");
    QCOMPARE(chars->text(), QStringLiteral("0"));
    QTRY_COMPARE(QApplication::focusWidget(), chars);
    chars->clear();
    words->clear();
    QTest::keyClicks(chars, QStringLiteral("100"));
    // Return in the characters box moves focus to the words box. Return in the words box closes
    // the window and writes both numbers into the marker: 100 and 10 give `$KEYF1CW-100-10$`.
    QTest::keyClick(chars, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), words);
    QTest::keyClicks(words, QStringLiteral("10"));
    QTest::keyClick(words, Qt::Key_Return);
    QVERIFY(!limits.isVisible());
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("$KEYF1CW-100-10$"));
    // The boxes are empty the next time, and "Done" on a value that is no longer plain leaves it.
    QVERIFY(chars->text().isEmpty() && words->text().isEmpty());
    // The cell no longer holds a plain placeholder, so Done leaves its text unchanged.
    child<QPushButton>(limits, "DoneButton")->click();
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("$KEYF1CW-100-10$"));

    QVERIFY(pickValue(grid, 0, QStringLiteral("$DESCCW$")));
    QTRY_COMPARE(limits.windowTitle(), QStringLiteral("Limit $DESCCW$"));
    // Done with both boxes empty writes empty limits, so `$DESCCW$` becomes `$DESCCW--$`.
    child<QPushButton>(limits, "DoneButton")->click();
    QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("$DESCCW--$"));
}

void TestEngineBuilder::gridShowsProposalsUntilAccepted() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    child<QTabWidget>(builder, "Sheets")->setCurrentIndex(1);
    auto* grid = child<FieldGrid>(builder, "Grid1");
    auto* accept = child<QPushButton>(builder, "AcceptProposalsButton");
    QVERIFY(!accept->isEnabled());
    // The flag marks a row's value as a proposal. Three rows are proposed, so the count is 3 and
    // Accept is enabled. Proposed cells are italic with a tooltip; the row marked false is not.
    grid->setLearnedRows({{{"url", "$URL$"}, true},
                          {{"token", "a1"}, false},
                          {{"about", "$DESCCW-250-40$"}, true},
                          {{"mail", "$EMAIL$"}, true}});
    QCOMPARE(grid->proposalCount(), 3);
    QVERIFY(accept->isEnabled());
    QVERIFY(grid->item(0, 1)->font().italic());
    QVERIFY(!grid->item(1, 1)->font().italic());
    QVERIFY(grid->item(0, 1)->toolTip().startsWith(QStringLiteral("Proposed from the page")));

    // A value picked in a proposed cell is the person's; the others stay proposals.
    QVERIFY(pickValue(grid, 3, QStringLiteral("$URL$")));
    grid->endEditing();
    QCOMPARE(grid->item(3, 1)->text(), QStringLiteral("$URL$"));
    QVERIFY(!grid->isProposed(3));
    QVERIFY(!grid->item(3, 1)->font().italic());
    QCOMPARE(grid->proposalCount(), 2);

    // Add Site asks before it stores proposals; "No" stores nothing.
    child<QLineEdit>(builder, "NameEdit")->setText(QStringLiteral("Proposed"));
    {
        // The scripted answer declines the question, so Add Site stores nothing and both proposals
        // remain.
        test::ScriptedMessages no(test::ScriptedMessages::decline);
        child<QAction>(builder, "AddSiteM")->trigger();
        QCOMPARE(no.shown.size(), size_t{1});
        // The question counts the proposals that are still unaccepted, 2 here.
        QCOMPARE(no.shown[0].text, std::string("The grid holds 2 proposed values not accepted yet. Accept them "
                                               "and store the engine?"));
    }
    QCOMPARE(child<QListWidget>(builder, "EngineList")->count(), 0);
    QCOMPARE(grid->proposalCount(), 2);

    // Accept turns every proposal into a plain value: no italics, no tooltip, and the button is
    // disabled again.
    accept->click();
    QCOMPARE(grid->proposalCount(), 0);
    QVERIFY(!accept->isEnabled());
    QVERIFY(!grid->item(0, 1)->font().italic());
    QVERIFY(grid->item(0, 1)->toolTip().isEmpty());
    // With no proposals left, Add Site stores without asking, so no new message is shown.
    const size_t asked = program.messages.shown.size();
    child<QAction>(builder, "AddSiteM")->trigger();
    QCOMPARE(program.messages.shown.size(), asked);
    QCOMPARE(builder.database().engineBlock("Proposed").at(4),
             std::string("url=$URL$&token=a1&about=$DESCCW-250-40$&mail=$URL$"));
}

void TestEngineBuilder::categoriesSheetSwitchesTheSection() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    auto* sheets = child<QTabWidget>(builder, "Sheets");
    auto* grid = child<FieldGrid>(builder, "Grid1");
    auto* catf1 = child<QRadioButton>(builder, "Catf1Radio");
    auto* catf2 = child<QRadioButton>(builder, "Catf2Radio");
    // The rows hold `$CATF2$` in capitals and `$catf2$` in lower case, followed by an empty last
    // row.
    grid->setRows({{"u", "$URL$"}, {"c", "$CATF2$"}, {"d", "$catf2$"}, {}});

    // Showing the Categories sheet reads the grid: `$CATF2$` is there, so Catf2 is checked and
    // Catf1 is not.
    sheets->setCurrentIndex(2);
    QVERIFY(catf2->isChecked() && !catf1->isChecked());
    // Choosing a section rewrites only the capitalised markers; the lower-case `$catf2$` in row 2
    // is left as it is.
    QTest::mouseClick(catf1, Qt::LeftButton);
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("$CATF1$"));
    QCOMPARE(grid->item(2, 1)->text(), QStringLiteral("$catf2$"));
    QTest::mouseClick(catf2, Qt::LeftButton);
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("$CATF2$"));

    // Showing the sheet again follows the grid; a grid without either marker clears both buttons.
    sheets->setCurrentIndex(1);
    grid->setRows({{"c", "$CATF1$"}, {}});
    sheets->setCurrentIndex(2);
    QVERIFY(catf1->isChecked() && !catf2->isChecked());
    sheets->setCurrentIndex(1);
    grid->setRows({{"u", "$URL$"}, {}});
    sheets->setCurrentIndex(2);
    QVERIFY(!catf1->isChecked() && !catf2->isChecked());

    child<QPlainTextEdit>(builder, "HarvestMemo")->setPlainText(QStringLiteral("1\nArts\n2\nScience"));
    child<QPlainTextEdit>(builder, "ValuesMemo")->setPlainText(QStringLiteral("old"));
    // Move copies the harvested text into the values box, replacing what was there.
    child<QPushButton>(builder, "MoveButton")->click();
    QCOMPARE(child<QPlainTextEdit>(builder, "ValuesMemo")->toPlainText(), QStringLiteral("1\nArts\n2\nScience"));
}

void TestEngineBuilder::optionsSheetBehaviours() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    child<QTabWidget>(builder, "Sheets")->setCurrentIndex(3);
    auto* business = child<QCheckBox>(builder, "BusinessCheck");
    auto* personal = child<QCheckBox>(builder, "PersonalCheck");
    // Business and Personal exclude each other but can both be off. Clicking one unticks the
    // other, and clicking the ticked one again unticks it.
    business->click();
    personal->click();
    QVERIFY(personal->isChecked() && !business->isChecked());
    business->click();
    QVERIFY(business->isChecked() && !personal->isChecked());
    business->click();
    QVERIFY(!business->isChecked() && !personal->isChecked());

    // The language list has a fixed 136 entries and cannot be typed into. The country list has 239
    // entries, accepts typed text, and starts on the United States entry.
    QCOMPARE(child<QComboBox>(builder, "LanguageCombo")->count(), 136);
    QVERIFY(!child<QComboBox>(builder, "LanguageCombo")->isEditable());
    auto* countryCombo = child<QComboBox>(builder, "CountryCombo");
    QCOMPARE(countryCombo->count(), 239);
    QVERIFY(countryCombo->isEditable());
    QCOMPARE(countryCombo->currentText(), QStringLiteral("US   United States"));

    // State codes and countries: "Add" appends, "Remove" takes the selected entry.
    child<QLineEdit>(builder, "StateEdit")->setText(QStringLiteral("CA"));
    child<QPushButton>(builder, "StateAddButton")->click();
    child<QLineEdit>(builder, "StateEdit")->setText(QStringLiteral("OR"));
    child<QPushButton>(builder, "StateAddButton")->click();
    auto* states = child<QListWidget>(builder, "StateList");
    states->setCurrentRow(0);
    // Remove takes the selected row 0 ("CA") and leaves "OR".
    child<QAction>(builder, "StateListRemoveM")->trigger();
    QCOMPARE(test::itemTexts(states), QStringList{"OR"});
    countryCombo->setEditText(QStringLiteral("Typed Land"));
    // Typed text that matches no list entry is still added exactly as typed.
    child<QPushButton>(builder, "CountryAddButton")->click();
    QCOMPARE(test::itemTexts(child<QListWidget>(builder, "CountryList")), QStringList{"Typed Land"});

    // Change Country Name: pairs in, a pair out from either of its entries; a country typed without
    // its code is still the first of its pair.
    auto* nameCombo = child<QComboBox>(builder, "CountryNameCombo");
    auto* valueEdit = child<QLineEdit>(builder, "CountryValueEdit");
    auto* names = child<QListWidget>(builder, "CountryNameList");
    // Adds one country and its value as two consecutive entries, country first.
    const auto addPair = [&](const QString& country, const QString& value) {
        nameCombo->setEditText(country);
        valueEdit->setText(value);
        child<QPushButton>(builder, "CountryNameAddButton")->click();
    };
    addPair(QStringLiteral("US   United States"), QStringLiteral("usa"));
    addPair(QStringLiteral("Germany"), QStringLiteral("de"));
    addPair(QStringLiteral("FR   France"), QStringLiteral("fr"));
    QCOMPARE(test::itemTexts(names),
             (QStringList{"US   United States", "usa", "Germany", "de", "FR   France", "fr"}));
    QAction* remove = child<QAction>(builder, "CountryNameListRemoveM");
    names->setCurrentRow(3); // the value "de"
    // Removing the value "de" also removes its country, "Germany".
    remove->trigger();
    QCOMPARE(test::itemTexts(names), (QStringList{"US   United States", "usa", "FR   France", "fr"}));
    names->setCurrentRow(2); // the country entry "FR   France"
    // Removing a country entry also removes the value after it.
    remove->trigger();
    QCOMPARE(test::itemTexts(names), (QStringList{"US   United States", "usa"}));
    names->clearSelection();
    // With nothing selected, Remove leaves both entries in place.
    remove->trigger();
    QCOMPARE(names->count(), 2);

    // The drop-down and the text field share their row: the one in use is wide.
    QTest::mouseClick(valueEdit, Qt::LeftButton);
    // Clicking the text field makes it the wide one: 41 and 137 pixels, with the field 44 pixels
    // right of the combo (41 plus a 3-pixel gap).
    QCOMPARE(nameCombo->width(), 41);
    QCOMPARE(valueEdit->width(), 137);
    QCOMPARE(valueEdit->x() - nameCombo->x(), 44);
    nameCombo->showPopup();
    // Opening the popup swaps the widths, so the field starts 137 + 3 = 140 pixels right of the
    // combo.
    QCOMPARE(nameCombo->width(), 137);
    QCOMPARE(valueEdit->width(), 41);
    QCOMPARE(valueEdit->x() - nameCombo->x(), 140);
    nameCombo->hidePopup();
}

void TestEngineBuilder::storeLoadAndRemoveThroughTheWindow() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    auto* list = child<QListWidget>(builder, "EngineList");
    auto* grid = child<FieldGrid>(builder, "Grid1");
    QAction* addSite = child<QAction>(builder, "AddSiteM");
    QTest::keyClicks(child<QLineEdit>(builder, "NameEdit"), QStringLiteral("A"));
    QTest::keyClicks(child<QLineEdit>(builder, "HomeEdit"), QStringLiteral("H"));
    QTest::keyClicks(child<QLineEdit>(builder, "SubmitEdit"), QStringLiteral("P"));
    QTest::keyClicks(child<QLineEdit>(builder, "CgiEdit"), QStringLiteral("Q"));
    // The "note" row has no value and is left out of the stored CGI line, as is the empty last
    // row.
    grid->setRows({{"url", "$URL$"}, {"note", ""}, {"lang", "en"}, {}});
    QTest::keyClicks(child<QLineEdit>(builder, "DaysEdit"), QStringLiteral("45"));
    QVERIFY(child<QRadioButton>(builder, "AdultNoRadio")->isChecked());
    addSite->trigger();
    // After the A in the engine section and the empty sections come A's block: `$A$`, the home,
    // submit and CGI lines, the joined rows, `$DAY$` 45, `$ADULT$`, `$POST$` and `$A$END$`.
    Lines expected{"A",     "$END$", "$MANUAL$", "$END$",  "$CAT SITES$", "$END$", "$VERSION$",
                   "",      "",      "$A$",      "H",      "P",           "Q",     "url=$URL$&lang=en",
                   "$DAY$", "45",    "$ADULT$",  "$POST$", "$A$END$"};
    QCOMPARE(builder.database().lines(), expected);
    QCOMPARE(child<QGroupBox>(builder, "SitesBox")->title(), QStringLiteral("Sites 1"));

    // A second engine with every sheet filled, stored, then read back by a click on its entry.
    child<QAction>(builder, "NewSiteM")->trigger();
    QVERIFY(child<QLineEdit>(builder, "NameEdit")->text().isEmpty());
    QCOMPARE(grid->rowCount(), 1);
    EngineEditor full;
    full.engineName = "Zeta";
    full.homeUrl = "h";
    full.submitUrl = "s";
    full.submitCgi = "q";
    full.method = "GET";
    full.rows = {{"t", "$URLTITLE$"}, {"c", "$CATF1$"}, {"k", "$KEY1$"}, {}};
    full.categoryValues = {"Arts", "", "Sport"};
    full.days = "30";
    full.personalOnly = true;
    full.adultOk = true;
    full.titleLimit = "60";
    full.keywordCharLimit = "80";
    full.keywordWordLimit = "9";
    full.categoryTicks[5] = true;
    full.countryNames = {"US   United States", "usa"};
    full.stateCodes = {"CA"};
    full.countryLimits = {"CA   Canada"};
    full.language = "German";
    full.referer = "http://r/";
    // Session lines in the block's order and letter case; the sheets show some of them.
    full.sessionLines = {"$PASSED$", "Thank you", "$END$", "$fresh$",   "$LOGIN$",   "http://l/",
                         "u=$USER$", "extra",     "$END$", "$CHARSET$", "ISO-8859-1"};
    builder.showEditor(full);
    QVERIFY(child<QCheckBox>(builder, "FreshCheck")->isChecked());
    QCOMPARE(child<QLineEdit>(builder, "CharsetEdit")->text(), QStringLiteral("ISO-8859-1"));
    QCOMPARE(child<QLineEdit>(builder, "LoginPageEdit")->text(), QStringLiteral("http://l/"));
    QCOMPARE(child<QLineEdit>(builder, "LoginDataEdit")->text(), QStringLiteral("u=$USER$"));
    addSite->trigger();
    QCOMPARE(test::itemTexts(list), (QStringList{"A", "Zeta"}));
    // Both entries are ticked so that later steps can check which ticks survive a store.
    list->item(0)->setCheckState(Qt::Checked);
    list->item(1)->setCheckState(Qt::Checked);
    // The editor is cleared first, so everything shown after the click comes from Zeta's stored
    // block and must equal `full`.
    child<QAction>(builder, "NewSiteM")->trigger();
    clickEntry(list, QStringLiteral("Zeta"));
    QCOMPARE(builder.editor().engineName, "Zeta");
    EngineEditor shown = builder.editor();
    QCOMPARE(shown.rows, full.rows);
    QCOMPARE(shown, full);
    // What the sheets show is written back marker by marker; the lines they do not show stay.
    child<QCheckBox>(builder, "FreshCheck")->setChecked(false);
    child<QLineEdit>(builder, "CharsetEdit")->clear();
    child<QLineEdit>(builder, "LoginPageEdit")->setText(QStringLiteral("http://m/"));
    QCOMPARE(builder.editor().sessionLines,
             (Lines{"$PASSED$", "Thank you", "$END$", "$LOGIN$", "http://m/", "u=$USER$", "extra", "$END$"}));
    // With both login fields empty, the whole `$LOGIN$` section up to its `$END$`, "extra"
    // included, goes away. Fresh and the character set come back at the end.
    child<QLineEdit>(builder, "LoginPageEdit")->clear();
    child<QLineEdit>(builder, "LoginDataEdit")->clear();
    child<QCheckBox>(builder, "FreshCheck")->setChecked(true);
    child<QLineEdit>(builder, "CharsetEdit")->setText(QStringLiteral("windows-1252"));
    QCOMPARE(builder.editor().sessionLines,
             (Lines{"$PASSED$", "Thank you", "$END$", "$fresh$", "$CHARSET$", "windows-1252"}));

    // Storing again replaces the engine named, whatever is selected; its entry comes back unticked.
    clickEntry(list, QStringLiteral("A"));
    child<QLineEdit>(builder, "NameEdit")->setText(QStringLiteral("zeta"));
    addSite->trigger();
    QCOMPARE(test::itemTexts(list), (QStringList{"A", "zeta"}));
    QCOMPARE(entry(list, QStringLiteral("A"))->checkState(), Qt::Checked);
    QCOMPARE(entry(list, QStringLiteral("zeta"))->checkState(), Qt::Unchecked);
    const Lines& lines = builder.database().lines();
    QCOMPARE(std::count(lines.begin(), lines.end(), "$Zeta$"), 0);
    // The replaced engine's block is written last, ending in its own end marker.
    QCOMPARE(lines.back(), "$zeta$END$");

    // "Remove" takes the selected engine and nothing else; "Check All" and "Uncheck All".
    list->setCurrentRow(1);
    // Remove takes the selected zeta, leaving the count at 1 and the database exactly as it was
    // with only A stored.
    child<QAction>(builder, "RemoveM")->trigger();
    QCOMPARE(test::itemTexts(list), QStringList{"A"});
    QCOMPARE(child<QGroupBox>(builder, "SitesBox")->title(), QStringLiteral("Sites 1"));
    QCOMPARE(builder.database().lines(), expected); // A's lines as they were when A was stored alone
    QCOMPARE(entry(list, QStringLiteral("A"))->checkState(), Qt::Checked);
    child<QAction>(builder, "UncheckAllM")->trigger();
    QCOMPARE(entry(list, QStringLiteral("A"))->checkState(), Qt::Unchecked);
    child<QAction>(builder, "CheckAllM")->trigger();
    QCOMPARE(entry(list, QStringLiteral("A"))->checkState(), Qt::Checked);
}

void TestEngineBuilder::refusedNamesAndClicksBesideTheEntries() {
    RunningProgram program;
    EngineBuilderWindow& builder = program.openEngineBuilder();
    auto* list = child<QListWidget>(builder, "EngineList");
    const Lines empty = builder.database().lines();
    // An empty name and a name holding "$" are both refused: the database is unchanged and the
    // status bar says why. The last message checked belongs to the "$" name.
    for (const char* name : {"", "Cost$Less"}) {
        child<QLineEdit>(builder, "NameEdit")->setText(QString::fromUtf8(name));
        child<QAction>(builder, "AddSiteM")->trigger();
        QCOMPARE(builder.database().lines(), empty);
        QVERIFY2(!builder.statusBar()->currentMessage().isEmpty(), name);
    }
    QCOMPARE(builder.statusBar()->currentMessage(),
             QStringLiteral(
                 "An Engine Name cannot hold \"$\": it ends the engine's marker lines; nothing was stored."));

    // A click beside the entries clears the editor and says so.
    child<QLineEdit>(builder, "HomeEdit")->setText(QStringLiteral("typed"));
    // No engine has been stored, so a click near the bottom-left of the viewport hits no entry. It
    // clears the editor and explains this in the status bar.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 5));
    QVERIFY(child<QLineEdit>(builder, "HomeEdit")->text().isEmpty());
    QCOMPARE(builder.statusBar()->currentMessage(),
             QStringLiteral("No engine there to load: the editor was cleared."));
}

QTEST_MAIN(TestEngineBuilder)
#include "test_enginebuilder.moc"
