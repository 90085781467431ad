// The profile page at work: hints, the Enter chain, the description's character count, Auto
// Generate and what marks the project as changed.
#include "mainwin/mainwindow.h"
#include "mainwin/profilepage.h"
#include "mainwin/sitespage.h"
#include "mainwin/startpage.h"
#include "programfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

using namespace lodestar;
using test::RunningProgram;

// Each test, and each data row, runs against a fresh RunningProgram: init builds it and opens the
// Site Info page, and cleanup destroys it, so no field text, focus or changed flag carries over
// from one test to the next.
class TestProfilePage : public QObject {
    Q_OBJECT
private slots:
    // Without this, closing a program's last window between tests would make QApplication quit its
    // event loop and end the run early.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void init();
    void cleanup() { program_.reset(); }

    void clickShowsTheFieldsHint_data();
    void clickShowsTheFieldsHint();
    void enterMovesAlongTheChainAndIsNeverInserted();
    void descriptionCountsAfterEveryKey_data();
    void descriptionCountsAfterEveryKey();
    void autoGenerateFillsTheFocusedField_data();
    void autoGenerateFillsTheFocusedField();
    void whatMarksTheProjectChanged_data();
    void whatMarksTheProjectChanged();
    void aTextWiderThanItsFieldIsShownWholeOnHover();

private:
    MainWindow& main() { return program_->main(); }
    // Every hint check reads the same place, panel 3 as returned by statusPanel, so a hint written
    // anywhere else would not be seen by these tests.
    QString hint() const { return statusPanel(program_->main(), 3)->text(); }
    std::unique_ptr<RunningProgram> program_;
};

void TestProfilePage::init() {
    program_ = std::make_unique<RunningProgram>();
    // The profile page's widgets must be on screen for mouse clicks, focus and key events to reach
    // them.
    test::clickNavigation(main(), QStringLiteral("Site Info"));
}

void TestProfilePage::clickShowsTheFieldsHint_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("hint"); // empty: the panel keeps what it showed
    // Each row pairs a widget's object name with the hint a click should show; LanCombo, DescMemo
    // and AdultRadio have an empty hint, meaning a click on them must leave the panel unchanged.
    const QList<QPair<const char*, const char*>> rows{
        {"URLEdit", "Enter Full HTTP Address"},
        {"URLTitleEdit", "URL Title Between 25-35 characters"},
        {"UserEdit", "User Name Between 8-10 characters"},
        {"PassEdit", "Password, and the IndexNow engines' key: 8 to 128 characters: letters, digits, \"-\""},
        {"Key1Edit", "Key One"},
        {"Key9Edit", "Key Nine"},
        {"KeyA0Edit", "Key Ten"},
        {"KeyA2Edit", "Key Twelve"},
        {"CompanyEdit", "Enter Company Name. Blank for none."},
        {"TitleEdit", "Enter job title here"},
        {"FirstEdit", "Enter First Name"},
        {"LastEdit", "Enter Last Name"},
        {"EmailEdit", "Enter e-mail address"},
        {"StreetEdit", "Enter street address"},
        {"CityEdit", "Enter City"},
        {"StateEdit", "Enter State"},
        {"StateCoEdit", "Enter two letter state code"},
        {"ZipEdit", "Enter Zip"},
        {"CountryCombo", "Select Country"},
        {"CCodeEdit", "Enter Phone Number"},
        {"ECodeEdit", "Enter Phone Number"},
        {"FP2CodeEdit", "Enter Phone Number"},
        {"SiteTypeCombo", "Select Site Type"},
        {"LanCombo", ""},
        {"DescMemo", ""},
        {"AdultRadio", ""},
    };
    // The object name doubles as the row's name, so a failure names the field directly.
    for (const auto& [field, text] : rows)
        QTest::newRow(field) << field << text;
}

void TestProfilePage::clickShowsTheFieldsHint() {
    QFETCH(QString, field);
    QFETCH(QString, hint);
    auto* widget = profilePage(main())->findChild<QWidget*>(field);
    QVERIFY(widget);
    // Seeding the panel with "before" tells apart a field that shows no hint from one that shows
    // an empty hint.
    main().showHint(QStringLiteral("before"));
    // The description takes its clicks in its viewport.
    auto* memo = qobject_cast<QPlainTextEdit*>(widget);
    QTest::mouseClick(memo ? memo->viewport() : widget, Qt::LeftButton);
    // A click on a combo box opens its popup; closing it keeps the popup from catching later
    // input.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) combo->hidePopup();
    QCOMPARE(this->hint(), hint.isEmpty() ? QStringLiteral("before") : hint);
}

void TestProfilePage::enterMovesAlongTheChainAndIsNeverInserted() {
    // The full Enter order of all 41 widgets, including fields the hint table leaves out, such as
    // FeedEdit and the A/P/F phone parts.
    const QStringList chain{
        "URLEdit",    "URLTitleEdit", "FeedEdit",    "UserEdit",    "PassEdit",   "LanCombo",     "Key1Edit",
        "Key2Edit",   "Key3Edit",     "Key4Edit",    "Key5Edit",    "Key6Edit",   "Key7Edit",     "Key8Edit",
        "Key9Edit",   "KeyA0Edit",    "KeyA1Edit",   "KeyA2Edit",   "DescMemo",   "CompanyEdit",  "TitleEdit",
        "FirstEdit",  "LastEdit",     "EmailEdit",   "StreetEdit",  "CityEdit",   "StateEdit",    "StateCoEdit",
        "ZipEdit",    "CountryCombo", "CCodeEdit",   "ACodeEdit",   "P1CodeEdit", "P2CodeEdit",   "ECodeEdit",
        "FCCodeEdit", "FACodeEdit",   "FP1CodeEdit", "FP2CodeEdit", "FECodeEdit", "SiteTypeCombo"};
    ProfilePage* page = profilePage(main());
    // Text is set before walking the chain so the checks after it can show that Enter inserted no
    // line break into the memo and no character into the zip.
    page->DescMemo->setPlainText(QStringLiteral("ab"));
    page->ZipEdit->setText(QStringLiteral("12345"));
    page->URLEdit->setFocus();
    // Focus is checked before each key press, so the last pass presses Return in SiteTypeCombo and
    // the checks after the loop see what that press did.
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QWidget* focused = main().focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), chain[i]);
        QTest::keyClick(focused, Qt::Key_Return);
    }
    // Enter in the site type, the end of the chain, stays there; Enter never reached a text.
    QCOMPARE(main().focusWidget()->objectName(), QStringLiteral("SiteTypeCombo"));
    // Key_Enter, the keypad key, is tested apart from Key_Return, since the two arrive as
    // different key codes.
    QTest::keyClick(main().focusWidget(), Qt::Key_Enter);
    QCOMPARE(main().focusWidget()->objectName(), QStringLiteral("SiteTypeCombo"));
    QCOMPARE(page->DescMemo->toPlainText(), QStringLiteral("ab"));
    QCOMPARE(page->ZipEdit->text(), QStringLiteral("12345"));
    // The country combo must still show this entry: Enter moved focus away from it without
    // changing its selection.
    QCOMPARE(page->CountryCombo->currentText(), QStringLiteral("US   United States"));
}

void TestProfilePage::descriptionCountsAfterEveryKey_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("focus");
    // The counts fit this rule: characters, plus two for every line break, plus two for the last
    // line's end. For "ab\ncd" that is 4 letters, 2 for the inner break and 2 at the end, giving
    // 8; "" with "x" typed gives 1 + 2 = 3.
    QTest::newRow("Enter after two lines") << "ab\ncd" << int(Qt::Key_Return) << ""
                                           << "Characters: 8"
                                           << "CompanyEdit";
    // A zero key means no key press; only the typed text is sent.
    QTest::newRow("a letter into an empty box") << "" << 0 << "x"
                                                << "Characters: 3"
                                                << "DescMemo";
    QTest::newRow("a key that changes nothing") << "abc" << int(Qt::Key_Left) << ""
                                                << "Characters: 5"
                                                << "DescMemo";
    QTest::newRow("an accented letter counts as one character") << "" << 0 << "é"
                                                                << "Characters: 3"
                                                                << "DescMemo";
    // Ten Chinese characters (30 bytes) and the line's break of two.
    QTest::newRow("ten Chinese characters") << QString::fromUtf8("中文搜索引擎提交工具") << int(Qt::Key_Left) << ""
                                            << "Characters: 12"
                                            << "DescMemo";
}

void TestProfilePage::descriptionCountsAfterEveryKey() {
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(QString, count);
    QFETCH(QString, focus);
    DescriptionMemo* memo = profilePage(main())->DescMemo;
    memo->setPlainText(text);
    memo->setFocus();
    // Clearing the hint first means the compared count can only come from the key sent in this
    // row.
    main().showHint(QString());
    if (key) QTest::keyClick(memo, Qt::Key(key));
    // Each character goes in as a key event with Key_unknown and its text, so letters such as "é"
    // arrive as typed text without needing a key code.
    for (const QChar c : typed)
        QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(hint(), count);
    QCOMPARE(main().focusWidget()->objectName(), focus);
    // The text must stay exactly the starting text plus what was typed: Return and Left add
    // nothing.
    QCOMPARE(memo->toPlainText(), text + typed);
}

void TestProfilePage::autoGenerateFillsTheFocusedField_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("pass");
    // The pattern expects "user" followed by four digits from 0 to 8, and the other field must
    // keep its old text.
    QTest::newRow("user name") << "UserEdit"
                               << "^user[0-8]{4}$"
                               << "^old pass$";
    QTest::newRow("password") << "PassEdit"
                              << "^old user$"
                              << "^pass[0-8]{4}$";
    // With any other field focused, the action must change neither the user name nor the password.
    QTest::newRow("another field") << "URLEdit"
                                   << "^old user$"
                                   << "^old pass$";
}

void TestProfilePage::autoGenerateFillsTheFocusedField() {
    QFETCH(QString, focus);
    QFETCH(QString, user);
    QFETCH(QString, pass);
    ProfilePage* page = profilePage(main());
    page->UserEdit->setText(QStringLiteral("old user"));
    page->PassEdit->setText(QStringLiteral("old pass"));
    auto* field = page->findChild<QWidget*>(focus);
    field->setFocus();

    // The shared menu opens on both fields' right-click, and only there.
    const bool ownMenu = field == page->UserEdit || field == page->PassEdit;
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &menuEvent);
    // QTRY_COMPARE polls until the menu's visibility matches or the wait runs out, so a menu shown
    // a little later still passes.
    QTRY_COMPARE(page->AutoGenerateMenu->isVisible(), ownMenu);
    page->AutoGenerateMenu->hide();
    // Any popup still open is closed, since an open popup would catch the focus change and the
    // trigger that follow.
    if (auto* popup = QApplication::activePopupWidget()) popup->close();

    // Focus is set again after the menu, because the row's expected results depend on which field
    // has focus when the action runs.
    field->setFocus();
    page->AutoGenerateM->trigger();
    QVERIFY2(QRegularExpression(user).match(page->UserEdit->text()).hasMatch(),
             qPrintable(page->UserEdit->text()));
    QVERIFY2(QRegularExpression(pass).match(page->PassEdit->text()).hasMatch(),
             qPrintable(page->PassEdit->text()));
}

void TestProfilePage::whatMarksTheProjectChanged_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("changed");
    // Only the program applying a project state and Check All are expected to leave the project
    // unchanged; filling the log, though the program does it, counts as a change.
    QTest::newRow("typing into a field") << "type" << true;
    QTest::newRow("typing into the notes") << "notes" << true;
    QTest::newRow("the program filling the log") << "log" << true;
    QTest::newRow("the user choosing a language") << "choose" << true;
    QTest::newRow("the user choosing adult material") << "adult" << true;
    QTest::newRow("the program choosing language, country, site type, adult") << "program" << false;
    QTest::newRow("Check All") << "checkAll" << false;
    QTest::newRow("a click on an engine") << "engine" << true;
    QTest::newRow("a click in the category tree") << "tree" << true;
}

void TestProfilePage::whatMarksTheProjectChanged() {
    QFETCH(QString, action);
    QFETCH(bool, changed);
    ProfilePage* page = profilePage(main());
    SitesPage* sites = sitesPage(main());
    if (action == QLatin1String("engine") || action == QLatin1String("tree"))
        test::clickNavigation(main(), QStringLiteral("Sites & Categories"));
    // The flag is cleared after any page switch, so only the row's own action can set it.
    main().state().changed = false;

    if (action == QLatin1String("type")) {
        QTest::keyClicks(page->CityEdit, QStringLiteral("Springfield"));
    } else if (action == QLatin1String("notes")) {
        QTest::keyClicks(startPage(main())->NotesMemo, QStringLiteral("n"));
    } else if (action == QLatin1String("log")) {
        startPage(main())->LogMemo->setPlainText(QStringLiteral("Submitted"));
    } else if (action == QLatin1String("choose")) {
        // One Down step from the starting language must land on Esperanto, which shows the key
        // press really changed the choice.
        QTest::keyClick(page->LanCombo, Qt::Key_Down);
        QCOMPARE(page->LanCombo->currentText(), QStringLiteral("Esperanto"));
    } else if (action == QLatin1String("adult")) {
        QTest::mouseClick(page->AdultRadio, Qt::LeftButton);
        QVERIFY(page->AdultRadio->isChecked());
    } else if (action == QLatin1String("program")) {
        ProjectState project = main().currentProjectState();
        project.profile.language = 3;
        project.profile.country = 4;
        project.profile.siteType = 1;
        project.profile.adult = true;
        // Applying the state sets language index 3, shown as Afrikaans, plus the country, the site
        // type and the adult radio, all without marking the project changed.
        main().applyProjectState(project);
        QCOMPARE(page->LanCombo->currentText(), QStringLiteral("Afrikaans"));
        QVERIFY(page->AdultRadio->isChecked());
    } else if (action == QLatin1String("checkAll")) {
        lodestar::action(main(), "CheckAllM")->trigger();
    } else if (action == QLatin1String("engine")) {
        QListWidget* engines = sites->CheckListBox1;
        // The click lands at the centre of the third engine's row in the list's viewport.
        QTest::mouseClick(engines->viewport(), Qt::LeftButton, {},
                          engines->visualItemRect(engines->item(2)).center());
    } else if (action == QLatin1String("tree")) {
        QTreeWidget* tree = sites->CategoryTree;
        // The tree is made the current tab first; on a hidden tab its items would have no visible
        // place to click.
        sites->CategoryTabs->setCurrentWidget(tree);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(tree->topLevelItem(1)).center());
    }
    QCOMPARE(main().state().changed, changed);
}

void TestProfilePage::aTextWiderThanItsFieldIsShownWholeOnHover() {
    ProfilePage* page = profilePage(main());
    const QString address = QStringLiteral("https://www.rosemary-lane-bakery-and-cafe.example/");
    const QString mail = QStringLiteral("orders.and.questions@rosemary-lane-bakery.example");
    page->URLEdit->setText(address);
    page->EmailEdit->setText(mail);
    page->CityEdit->setText(QStringLiteral("Ely"));
    // The lambda sends a tooltip help event at the field's centre and returns the text of the tip
    // shown, or an empty string when no tip is visible.
    const auto hover = [](QLineEdit* edit) {
        const QPoint at = edit->rect().center();
        QHelpEvent event(QEvent::ToolTip, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(hover(page->URLEdit), address);
    QCOMPARE(hover(page->EmailEdit), mail);
    hover(page->CityEdit);
    // QTRY_VERIFY waits for the tip left over from the e-mail field to disappear; a tip that
    // fit-sized "Ely" needs none.
    QTRY_VERIFY(!QToolTip::isVisible()); // it fits: no tip
}

QTEST_MAIN(TestProfilePage)
#include "test_profilepage.moc"
