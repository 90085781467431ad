// The main window after a normal start: what start-up fills in, navigation, menus and closing.
#include "app/appwindows.h"
#include "core/choicelists.h"
#include "guitestsupport.h"
#include "mainwin/aboutwindow.h"
#include "mainwin/mainwindow.h"
#include "mainwin/profilepage.h"
#include "mainwin/reportpage.h"
#include "mainwin/sitespage.h"
#include "mainwin/splashwindow.h"
#include "mainwin/startpage.h"
#include "mainwin/supportwindow.h"
#include "submit/submissionrun.h"
#include "tools/ui/databaseupdatewindow.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace lodestar;
using test::itemTexts;
using test::OpenedUrls;

namespace {

// "-" stands for a separator.
QStringList actionTexts(const QList<QAction*>& actions) {
    // Order follows the action list exactly, so comparing with an expected list checks each item's
    // position as well as its presence.
    QStringList texts;
    for (const auto* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// Each slot runs against a new home, new scripted message boxes and new windows, made by init and
// dropped by cleanup, so no state carries from one test to the next.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startupFillsTheWindow();
    void browsersWaitUntilShown();
    void navigationShowsPage_data();
    void navigationShowsPage();
    void submitStartsOnlyWhileStartIsEnabled_data();
    void submitStartsOnlyWhileStartIsEnabled();
    void menusHoldEveryItemInOrder();
    void toolBarHoldsItsButtonsInOrder();
    void checkAllAndUnCheckAll();
    void helpCommandsOpenTheirAddresses_data();
    void helpCommandsOpenTheirAddresses();
    void closingAsksOnlyForAChangedSavedProject_data();
    void closingAsksOnlyForAChangedSavedProject();
    void splashClosesItselfAfterTwoSeconds();
    void standardKeysStartTheirCommands();
    void anAddressThatCannotBeOpenedIsShown();
    void arrowKeysInTheNavigationBarChangeThePage();
    void enterOnAProjectOpensIt();
    void cancelKeepsTheWindowAndTheEdits();
    void reportTableShowsEachTableWholeAfterTheOneBefore();
    void reportShowsEngineNamesWholeWhereThereIsRoom();

private:
    // Valid only between init and cleanup, while windows_ holds the windows; main() has the same
    // limit.
    void clickNavigation(const QString& caption) { test::clickNavigation(main(), caption); }
    MainWindow& main() { return windows_->mainWindow(); }

    // Owned here so cleanup can drop them in a set order.
    std::unique_ptr<test::TestHome> home_;
    // Records each message shown instead of showing it; a test that needs another answer resets
    // this one and makes its own, as cancelKeepsTheWindowAndTheEdits does.
    std::unique_ptr<test::ScriptedMessages> messages_;
    // Built over the home's path, so it must go before home_ does.
    std::unique_ptr<AppWindows> windows_;
};

void TestMainWindow::initTestCase() {
    // Closing the main window in a test must not end the test program.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The home's files are written before the windows are built, because start-up reads them:
// General.ini's project section gives the start page's list ("My Site", "Old Site"), and
// Maker.ini's WebSite is the address Visit Norvane opens.
void TestMainWindow::init() {
    home_ = std::make_unique<test::TestHome>();
    home_->writeDatabase(test::sampleDatabase());
    home_->writeFile("Maker.ini", "WebSite=http://127.0.0.1:9/norvane\r\n");
    home_->writeFile("General.ini", "$Projects$\r\nMy Site\r\nOld Site\r\n$END$\r\n");
    // Made before the windows, so any message shown during start-up is caught and counted.
    messages_ = std::make_unique<test::ScriptedMessages>();
    windows_ = std::make_unique<AppWindows>(home_->path());
    main().show();
    // Visibility checks in the tests only hold once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&main()));
}

// The windows go first, while the messages and the home they were built with still exist.
void TestMainWindow::cleanup() {
    windows_.reset();
    messages_.reset();
    home_.reset();
}

// Nothing is clicked here: every value checked is what start-up alone put there.
void TestMainWindow::startupFillsTheWindow() {
    QCOMPARE(messages_->shown.size(), size_t{0});
    QCOMPARE(main().windowTitle(), QStringLiteral("Lodestar"));
    QCOMPARE(main().width(), 730);
    QCOMPARE(headerLabel(main())->text(), QStringLiteral("Welcome to Lodestar"));
    QCOMPARE(pages(main())->currentWidget(), startPage(main()));
    QVERIFY(startPage(main())->isVisible());
    // The start page's texts come from the sample database and the program, not from the home's
    // project files.
    QCOMPARE(startPage(main())->WelcomeMemo->toPlainText(), QStringLiteral(" Check for updates often."));
    QCOMPARE(startPage(main())->DateLabel->text(), QStringLiteral("Date"));
    QCOMPARE(itemTexts(startPage(main())->ProjectList), QStringList({"My Site", "Old Site"}));
    // The home has two projects, so the first-steps hint must stay hidden.
    QVERIFY(startPage(main())->FirstStepsLabel->isHidden()); // only a home without projects has it

    // The engine list ignores letter case; the report table sorts byte-wise.
    const auto* engines = sitesPage(main())->CheckListBox1;
    // Compared item by item in list order, so this also checks the case-blind sort: "beta" falls
    // between "Alpha" and "Delta".
    QCOMPARE(itemTexts(engines), QStringList({"Alpha", "beta", "Delta", "gamma"}));
    for (int i = 0; i < engines->count(); ++i) {
        QCOMPARE(engines->item(i)->checkState(), Qt::Unchecked);
        QCOMPARE(engines->item(i)->toolTip(), engines->item(i)->text()); // a name cut short shows whole
    }
    // The same four engines as the list, in a different order.
    const auto* grid = reportPage(main())->Grid1->model();
    QCOMPARE(grid->rowCount(), 4);
    // Byte-wise, capitals come first: "Delta" sorts before "beta" because 'D' is below 'b' in
    // ASCII.
    const QStringList gridOrder{"Alpha", "Delta", "beta", "gamma"};
    // A fresh home has submitted nothing, so columns 2 and 3 hold "0" on every row.
    for (int r = 0; r < grid->rowCount(); ++r) {
        QCOMPARE(grid->index(r, 0).data().toString(), gridOrder[r]);
        QCOMPARE(grid->index(r, 2).data().toString(), QStringLiteral("0"));
        QCOMPARE(grid->index(r, 3).data().toString(), QStringLiteral("0"));
    }
    // The header is checked cell by cell against kReportHeader, so adding or renaming a column
    // there shows up here.
    for (int c = 0; c < grid->columnCount(); ++c)
        QCOMPARE(grid->headerData(c, Qt::Horizontal).toString(), toQ(kReportHeader[static_cast<size_t>(c)]));

    // Only two of the four engines appear; which two depends on the sample database.
    QCOMPARE(itemTexts(sitesPage(main())->SiteList), QStringList({"Delta", "gamma"}));
    // An empty list, not a default pick: the auto-pick combo below only shows a suggestion.
    QCOMPARE(main().state().siteChoices, Lines{}); // no category is chosen for a site until the user picks one
    QCOMPARE(sitesPage(main())->AutoPickCombo->currentText(), QStringLiteral("Business"));

    const auto* profile = profilePage(main());
    QCOMPARE(profile->CountryCombo->currentText(), QStringLiteral("US   United States"));
    QCOMPARE(profile->LanCombo->currentText(), QStringLiteral("English"));
    // -1 means no site type is selected until the user picks one.
    QCOMPARE(profile->SiteTypeCombo->currentIndex(), -1);
    QCOMPARE(profile->URLEdit->text(), QStringLiteral("http://"));
    QVERIFY(profile->NoAdultRadio->isChecked());
    // Filling the window at start-up must not count as an edit, or closing would ask to save.
    QVERIFY(!main().state().changed);
    QVERIFY(main().state().projectDir.empty());

    // The update and about windows are filled at start-up even though they are not shown yet.
    QCOMPARE(windows_->databaseUpdate().SiteDbVersionLabel->text(), QStringLiteral("DBV-42"));
    QCOMPARE(windows_->databaseUpdate().ProgramVersionLabel->text(), QStringLiteral("1.1.0.3"));
    QCOMPARE(windows_->about().findChild<QLabel*>("VersionLabel")->text(), QStringLiteral("Version 1.1.0.3"));
    QCOMPARE(windows_->about().findChild<QLabel*>("HomeLabel")->text(),
             QStringLiteral("Home: ") + toQ(home_->path().string()));
}

// init has already shown the main window, so a browser in it would only be allowed to exist on a
// page or tab that is not shown yet.
void TestMainWindow::browsersWaitUntilShown() {
    // Each browser costs a Chromium instance: none may exist before its window or tab is shown.
    for (QWidget* window : std::initializer_list<QWidget*>{&main(), &windows_->databaseUpdate(),
                                                           &windows_->support(), &windows_->about()})
        QVERIFY2(window->findChildren<WebBrowser*>().isEmpty(), qPrintable(window->windowTitle()));
}

// Columns are the navigation caption, the header it sets, the hint in status panel 3, and the
// object name of the page that must become current.
void TestMainWindow::navigationShowsPage_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("page");
    // The Profiles item shows the start page, whose object name is StartPage.
    QTest::newRow("Profiles") << "Profiles"
                              << "Load a Profile"
                              << "Start"
                              << "StartPage";
    QTest::newRow("Site Info") << "Site Info"
                               << "Site Information"
                               << "Tab or Enter Button cycles through fields"
                               << "ProfilePage";
    QTest::newRow("Sites & Categories") << "Sites & Categories"
                                        << "Sites and Categories"
                                        << "Choose Sites and Categories"
                                        << "SitesPage";
    QTest::newRow("Report") << "Report"
                            << "Reporting"
                            << "Generate Reports"
                            << "ReportPage";
}

void TestMainWindow::navigationShowsPage() {
    QFETCH(QString, item);
    QFETCH(QString, header);
    QFETCH(QString, hint);
    QFETCH(QString, page);
    // Start from another page, so the click has something to change.
    clickNavigation(item == QLatin1String("Report") ? QStringLiteral("Profiles") : QStringLiteral("Report"));
    QVERIFY(pages(main())->currentWidget()->objectName() != page);

    clickNavigation(item);
    QCOMPARE(headerLabel(main())->text(), header);
    QCOMPARE(statusPanel(main(), 3)->text(), hint);
    QCOMPARE(pages(main())->currentWidget()->objectName(), page);
    QVERIFY(pages(main())->currentWidget()->isVisible());
}

// Toggling StartM by hand stands for whether a run is going on; no run is started.
void TestMainWindow::submitStartsOnlyWhileStartIsEnabled_data() {
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no run going on") << true;
    QTest::newRow("during a run") << false;
}

void TestMainWindow::submitStartsOnlyWhileStartIsEnabled() {
    QFETCH(bool, enabled);
    clickNavigation(QStringLiteral("Site Info"));
    // Site Info is shown first so there is a page, header and hint whose survival can be checked.
    action(main(), "StartM")->setEnabled(enabled);
    QSignalSpy started(action(main(), "StartM"), &QAction::triggered);

    // The spy counts triggers of StartM, so a Submit click that reached a disabled command counts
    // zero.
    clickNavigation(QStringLiteral("Submit"));
    QCOMPARE(started.count(), enabled ? 1 : 0);
    // Submit is a command, not a page: the header, hint and page stay as they were.
    QCOMPARE(headerLabel(main())->text(), QStringLiteral("Site Information"));
    QCOMPARE(statusPanel(main(), 3)->text(), QStringLiteral("Tab or Enter Button cycles through fields"));
    QCOMPARE(pages(main())->currentWidget(), profilePage(main()));
}

// Each top-level entry must carry a submenu; "-" marks where each separator sits.
void TestMainWindow::menusHoldEveryItemInOrder() {
    const QList<QPair<QString, QStringList>> expected{
        {"&File", {"New", "-", "Open", "-", "Save", "Save As", "-", "Update", "-", "Exit"}},
        {"&Submission",
         {"Start", "-", "Add to Batch File", "View Batch File", "-", "Generate Report", "-", "Tag Generator", "-",
          "Options"}},
        {"&Sites",
         {"Check All", "UnCheck All", "-", "Clear All Submitted Dates", "Clear Selected Submitted Date", "-",
          "Manual Submission Sites", "-", "Engine Builder"}},
        {"&Help", {"Help", "Support Form", "-", "Visit Norvane", "-", "About Lodestar"}},
    };
    // The count is checked first, so a missing or extra menu fails before any index goes past the
    // expected list.
    const auto menus = main().menuBar()->actions();
    QCOMPARE(menus.size(), expected.size());
    for (qsizetype i = 0; i < menus.size(); ++i) {
        QCOMPARE(menus[i]->text(), expected[i].first);
        QVERIFY(menus[i]->menu());
        QCOMPARE(actionTexts(menus[i]->menu()->actions()), expected[i].second);
    }
}

// Expected layout: New, separator, Open, Save, separator, then Options, Tag Generator and Engine
// Builder at indexes 5 to 7.
void TestMainWindow::toolBarHoldsItsButtonsInOrder() {
    const auto actions = toolBar(main())->actions();
    QCOMPARE(actionTexts(actions),
             QStringList({"New", "-", "Open", "Save", "-", "Options", "Tag Generator", "Engine Builder"}));
    // The tool bar runs the menus' own commands.
    QCOMPARE(actions[0], action(main(), "NewM"));
    QCOMPARE(actions[6], action(main(), "TagGeneratorM"));
    // The tips differ from the texts in one place only: index 6 shows "Tag Generator" but its tip
    // reads "Meta Tag Generator".
    QStringList tips;
    for (int i = 5; i < 8; ++i)
        tips << actions[i]->toolTip();
    QCOMPARE(tips, QStringList({"Options", "Meta Tag Generator", "Engine Builder"}));
}

// One engine is checked first so Check All starts from a mix of states, not from all unchecked.
void TestMainWindow::checkAllAndUnCheckAll() {
    const auto* engines = sitesPage(main())->CheckListBox1;
    const auto states = [&] {
        QList<Qt::CheckState> s;
        for (int i = 0; i < engines->count(); ++i)
            s << engines->item(i)->checkState();
        return s;
    };
    engines->item(1)->setCheckState(Qt::Checked);
    action(main(), "CheckAllM")->trigger();
    // All four sample engines must end up checked, then all unchecked.
    QCOMPARE(states(), QList<Qt::CheckState>(4, Qt::Checked));
    action(main(), "UnCheckAllM")->trigger();
    QCOMPARE(states(), QList<Qt::CheckState>(4, Qt::Unchecked));
}

// helpFile rows get their expected address in the test itself, since it depends on the temporary
// home's path; QUrl() is only a placeholder.
void TestMainWindow::helpCommandsOpenTheirAddresses_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<bool>("helpFile");
    QTest::addColumn<QUrl>("expected");
    QTest::newRow("Help opens the help page beside the program") << "HelpM"
                                                                 << "file" << true << QUrl();
    QTest::newRow("Visit Norvane opens the maker's site") << "VisitM"
                                                          << "http" << false << QUrl("http://127.0.0.1:9/norvane");
}

void TestMainWindow::helpCommandsOpenTheirAddresses() {
    QFETCH(QString, command);
    QFETCH(QString, scheme);
    QFETCH(bool, helpFile);
    QFETCH(QUrl, expected);
    // Help opens Help.html in the home folder as a local file URL.
    if (helpFile) expected = QUrl::fromLocalFile(toQ((home_->path() / "Help.html").string()));
    OpenedUrls opened;
    // Routes the scheme to opened's "open" slot so nothing is really launched, and unsets it right
    // after so later tests see no handler.
    QDesktopServices::setUrlHandler(scheme, &opened, "open");
    main().findChild<QAction*>(command)->trigger();
    QDesktopServices::unsetUrlHandler(scheme);
    QCOMPARE(opened.urls, QList<QUrl>{expected});
}

// The question appears only when both hold: the project was saved somewhere and has been edited
// since.
void TestMainWindow::closingAsksOnlyForAChangedSavedProject_data() {
    QTest::addColumn<QString>("projectDir");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("asks");
    QTest::newRow("never saved, edited") << "" << true << false;
    QTest::newRow("saved, unchanged") << "Projects/Site/" << false << false;
    QTest::newRow("saved, edited") << "Projects/Site/" << true << true;
}

void TestMainWindow::closingAsksOnlyForAChangedSavedProject() {
    QFETCH(QString, projectDir);
    QFETCH(bool, changed);
    QFETCH(bool, asks);
    // An empty projectDir stands for a project never saved, as at start-up.
    main().state().projectDir = fromQ(projectDir);
    main().state().changed = changed;
    QSignalSpy closed(&main(), &MainWindow::closed);

    action(main(), "ExitM")->trigger();
    // The window closes in every row, even when asked, so the default scripted answer lets closing
    // go on.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!main().isVisible());
    QCOMPARE(messages_->shown.size(), size_t{asks ? 1u : 0u});
    if (asks) {
        QCOMPARE(messages_->shown[0].text, std::string("Save current project?"));
        QCOMPARE(messages_->shown[0].kind, MessageKind::Information);
        QCOMPARE(messages_->shown[0].buttons, MessageButtons::YesNoCancel);
    }
}

// The window must be active for its shortcuts to reach it.
void TestMainWindow::standardKeysStartTheirCommands() {
    main().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main()));
    QSignalSpy openWindow(&main(), &MainWindow::openWindowRequested);
    QSignalSpy saveAsWindow(&main(), &MainWindow::saveAsWindowRequested);
    QSignalSpy closed(&main(), &MainWindow::closed);

    // The spy counts add up across keys: Ctrl+N gives one, Ctrl+S two, Ctrl+Shift+S three.
    QTest::keyClick(&main(), Qt::Key_N, Qt::ControlModifier); // nothing open: New asks for a name
    QVERIFY(messages_->shown.empty());
    QCOMPARE(saveAsWindow.count(), 1);
    QTest::keyClick(&main(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(openWindow.count(), 1);
    QTest::keyClick(&main(), Qt::Key_S, Qt::ControlModifier); // never saved: Save asks for a name
    QCOMPARE(saveAsWindow.count(), 2);
    QTest::keyClick(&main(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(saveAsWindow.count(), 3);
    OpenedUrls opened;
    // F1 runs Help, so the file scheme is caught the same way as in
    // helpCommandsOpenTheirAddresses.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    QTest::keyClick(&main(), Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(toQ((home_->path() / "Help.html").string()))});
    QTest::keyClick(&main(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(closed.count(), 1);
}

// No URL handler is set, so the open fails and the warning carries the address from Maker.ini.
void TestMainWindow::anAddressThatCannotBeOpenedIsShown() {
    // No handler and no desktop here: the user gets the address to copy.
    action(main(), "VisitM")->trigger();
    QCOMPARE(messages_->shown.size(), size_t{1});
    QCOMPARE(messages_->shown[0].kind, MessageKind::Warning);
    QVERIFY(messages_->shown[0].text.find("http://127.0.0.1:9/norvane") != std::string::npos);
}

// The bar's items in order are Profiles, Site Info, Sites & Categories, Submit and Report, so four
// steps down reach Report with Submit passed on the way.
void TestMainWindow::arrowKeysInTheNavigationBarChangeThePage() {
    QListWidget* bar = navigationList(main());
    bar->setFocus();
    QCOMPARE(pages(main())->currentWidget(), static_cast<QWidget*>(startPage(main())));
    QTest::keyClick(bar, Qt::Key_Down);
    QCOMPARE(pages(main())->currentWidget(), static_cast<QWidget*>(profilePage(main())));
    QCOMPARE(headerLabel(main())->text(), QStringLiteral("Site Information"));
    QTest::keyClick(bar, Qt::Key_Down);
    QCOMPARE(pages(main())->currentWidget(), static_cast<QWidget*>(sitesPage(main())));
    // Passing over Submit starts no run (there is no saved project, which would say so).
    QTest::keyClick(bar, Qt::Key_Down);
    QVERIFY(messages_->shown.empty());
    QTest::keyClick(bar, Qt::Key_Down);
    QCOMPARE(pages(main())->currentWidget(), static_cast<QWidget*>(reportPage(main())));
    // Up from Report lands on Submit; moving there starts nothing, but Return does.
    QTest::keyClick(bar, Qt::Key_Up);
    QTest::keyClick(bar, Qt::Key_Return); // Enter on Submit starts it, as a click does
    QCOMPARE(messages_->shown.size(), size_t{1});
    // No project has been saved, so the run stops at once with this message.
    QCOMPARE(messages_->shown[0].text, std::string("Please save a profile first."));
}

// Return and a double-click both open the current project.
void TestMainWindow::enterOnAProjectOpensIt() {
    QListWidget* list = startPage(main())->ProjectList;
    list->setFocus();
    list->setCurrentRow(1); // Old Site, which has no project file
    QTest::keyClick(list, Qt::Key_Return);
    // projectDir is set even though loading fails; the trailing "/" comes from how the path is
    // built.
    QCOMPARE(main().state().projectDir, (home_->path() / "Projects" / "Old Site").string() + "/");
    QCOMPARE(messages_->shown.size(), size_t{1}); // the file cannot be read: said, nothing else
    messages_->shown.clear();
    // Row 0 is made current before the click so the press lands on the item being opened.
    list->setCurrentRow(0);
    const QPoint first = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first); // a double-click starts with a press
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(main().state().projectDir, (home_->path() / "Projects" / "My Site").string() + "/");
}

// A saved project with an edit, so Exit and New both have to ask.
void TestMainWindow::cancelKeepsTheWindowAndTheEdits() {
    main().state().projectDir = "Projects/Site/";
    profilePage(main())->CompanyEdit->setText(QStringLiteral("Edited Ltd"));
    // Typing in a profile field marks the project as changed without any other step.
    QVERIFY(main().state().changed);
    // The default messages are dropped first so only the Cancel answerer takes part.
    messages_.reset();
    test::ScriptedMessages cancel(MessageAnswer::Cancel);
    QSignalSpy closed(&main(), &MainWindow::closed);
    action(main(), "ExitM")->trigger();
    QCOMPARE(closed.count(), 0);
    QVERIFY(main().isVisible());
    // shown[0] is the question Exit asked; New asks it again as shown[1].
    action(main(), "NewM")->trigger(); // New asks the same question first, and Cancel keeps all
    QCOMPARE(cancel.shown.size(), size_t{2});
    QCOMPARE(cancel.shown[1].text, std::string("Save current project?"));
    QCOMPARE(cancel.shown[1].buttons, MessageButtons::YesNoCancel);
    QCOMPARE(profilePage(main())->CompanyEdit->text(), QStringLiteral("Edited Ltd"));
    QVERIFY(main().state().changed);
}

// Timed from before the splash is made, so the measured lifetime can only be longer than the real
// one.
void TestMainWindow::splashClosesItselfAfterTwoSeconds() {
    QElapsedTimer clock;
    clock.start();
    // QPointer turns null when the splash deletes itself, which is what the wait below looks for.
    QPointer<SplashWindow> splash = new SplashWindow;
    qint64 goneAfter = -1;
    // Records the moment of deletion; the lambda is bound to this test object, so it cannot
    // outlive the captured locals' use.
    connect(splash, &QObject::destroyed, this, [&] { goneAfter = clock.elapsed(); });
    splash->show();
    QCOMPARE(splash->windowTitle(), QStringLiteral("Lodestar"));
    QVERIFY(splash->windowFlags() & Qt::WindowStaysOnTopHint);

    // Nobody touches it: it must close and be discarded on its own, and not before two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 6000);
    // The upper limit is the wait's 6000 ms; the lower one is the splash's own show time.
    QVERIFY2(goneAfter >= SplashWindow::kShowMilliseconds, qPrintable(QString::number(goneAfter)));
}

// The sequence 3, 5, 5, 2 rows covers growing, the same size with new values (the in-place case)
// and shrinking.
void TestMainWindow::reportTableShowsEachTableWholeAfterTheOneBefore() {
    // A table of as many rows as the one before is changed in place: what shows must still be exactly
    // the new table, whether it has more rows, fewer or the same, and each cell's tool tip its whole text.
    ReportPage page;
    // Row i reads "Ei", the given date, i % 3, "0", and "404::Not Found" only when i is odd; for
    // example row 1 of a 3-row table is E1, date, 1, 0, the failure text.
    const auto table = [](int count, const std::string& date) {
        std::vector<ReportRow> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back(
                {"E" + std::to_string(i), date, std::to_string(i % 3), "0", i % 2 ? "404::Not Found" : ""});
        return rows;
    };
    for (const auto& rows : {table(3, ""), table(5, "12/13/2026"), table(5, "12/14/2026"), table(2, "")}) {
        page.setRows(rows);
        const QAbstractItemModel* grid = page.Grid1->model();
        QCOMPARE(grid->rowCount(), static_cast<int>(rows.size()));
        QCOMPARE(grid->columnCount(), static_cast<int>(kReportHeader.size()));
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QModelIndex cell = grid->index(r, c);
                // A reason is shown as a person reads it, the table keeping it as stored.
                const std::string& stored = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
                // Only the error column is rewritten for display; every other cell shows its
                // stored text unchanged.
                QCOMPARE(cell.data().toString(), toQ(c == kErrorColumn ? failureForPeople(stored) : stored));
                QCOMPARE(cell.data(Qt::ToolTipRole).toString(), cell.data().toString());
            }
    }
    // A table of as many rows keeps the selection (the end of a run); another one starts without.
    page.setRows(table(4, ""));
    page.Grid1->selectRow(2);
    page.setRows(table(4, "12/15/2026"));
    QVERIFY(page.Grid1->selectionModel()->isRowSelected(2, {}));
    QCOMPARE(page.Grid1->model()->index(2, kDateColumn).data().toString(), QStringLiteral("12/15/2026"));
    // A 3-row table is a different size, so the selection is cleared.
    page.setRows(table(3, ""));
    QVERIFY(!page.Grid1->selectionModel()->hasSelection());
}

// Uses a long engine name whose full width in the grid's font is measured below.
void TestMainWindow::reportShowsEngineNamesWholeWhereThereIsRoom() {
    ReportPage page;
    const std::string name = "Northern Lights Directory of Small Business Sites";
    page.setRows({{name, "12/13/2026", "0", "1", "404::Not Found"}, {"Bing", "", "0", "0", ""}});
    page.resize(900, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const int needed = page.Grid1->fontMetrics().horizontalAdvance(toQ(name));
    // Column widths settle after layout, hence QTRY: the wide page must fit the whole name.
    QTRY_VERIFY(page.Grid1->columnWidth(kEngineColumn) > needed);
    // On a narrow page the reasons keep room of their own: the names are cut, never below the
    // table's own width.
    page.resize(600, 400);
    // Narrowed to 600, the name no longer fits, yet the engine column stays at least
    // kReportColumnWidth and the error column at least 150.
    QTRY_VERIFY(page.Grid1->columnWidth(kEngineColumn) < needed);
    QVERIFY(page.Grid1->columnWidth(kEngineColumn) >= kReportColumnWidth);
    QVERIFY(page.Grid1->columnWidth(kErrorColumn) >= 150);
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
