// The Options window: its controls, what it shows of Options.ini, its number boxes, the template
// chooser, and the file it writes when the program ends.
#include "core/datetext.h"
#include "core/programversion.h"
#include "mainwin/mainwindow.h"
#include "programfixture.h"
#include "tools/ui/optionswindow.h"
#include "widgets/filechooser.h"
#include "widgets/qtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <algorithm>

using namespace lodestar;
using test::RunningProgram;

namespace {

// A whole Options.ini as the program writes it, every value away from its default.
std::string fullFile() {
    // Every line ends in CRLF. RDate is built with formatDate so the date uses the reader's
    // format. The lines between DBList and END form the database list, including an empty entry
    // between One and Two.
    return "RName=Shop\r\nRPTitle=Page\r\nRHTitle=Head\r\nRSTitle=Sub\r\nEngineURL=1\r\nSubmitURL=0\r\n"
           "Reason=1\r\nFailed=0\r\nPerPage=25\r\nRDateCheck=1\r\nRDate=" +
           formatDate(Date{2026, 2, 3}) +
           "\r\nRTemplate=/t/Blue.html\r\nProxy=1\r\nServer=proxy.local\r\nPort=3128\r\nTime=60\r\nConn=5\r\n"
           "Agent=Mine/2.0 (test)\r\nDBList\r\nOne\r\n\r\nTwo\r\nEND\r\n";
}

// Replaces only the first match, and matches text rather than whole lines, so "Conn=5" becomes
// "Conn=50". If from does not occur, find returns npos and replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

} // namespace

class TestOptionsWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    // Fixes today at 2026-03-12 for each test function, so any default taken from today is
    // predictable. cleanup passes nullopt to drop the override.
    void init() { setToday(Date{2026, 3, 12}); }
    void cleanup() { setToday(std::nullopt); }

    void defaultsWithoutAnOptionsFile();
    void showsWhatOptionsIniHolds_data();
    void showsWhatOptionsIniHolds();
    void numberBoxesSettleTypedText_data();
    void numberBoxesSettleTypedText();
    void valuesSetByTheProgramAreClamped();
    void userAgentDefaultButton();
    void templateOpenUsesTheChooser();
    void optionsCommandShowsItAndOkOnlyCloses();
    void writtenAtExit();
};

void TestOptionsWindow::defaultsWithoutAnOptionsFile() {
    RunningProgram program;
    OptionsWindow& w = program.windows->options();
    QCOMPARE(w.windowTitle(), QStringLiteral("Options"));
    QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(w.Pages->tabText(0), QStringLiteral("Submitting"));
    QCOMPARE(w.Pages->tabText(1), QStringLiteral("Report"));
    QVERIFY(!w.ProxyCheck->isChecked());
    QVERIFY(w.ServerEdit->text().isEmpty() && w.PortEdit->text().isEmpty());
    // The built-in defaults are a time-out of 40 stepping by 5, 20 connections and 50 sites per
    // page.
    QCOMPARE(w.TimeEdit->value(), 40);
    QCOMPARE(w.TimeEdit->singleStep(), 5);
    QCOMPARE(w.ConnEdit->value(), 20);
    QCOMPARE(w.userAgentEdit->text(), toQ(defaultUserAgent()));
    QCOMPARE(w.PerPageEdit->value(), 50);
    QCOMPARE(w.DTP->date(), QDate(2002, 9, 1)); // the built-in date: no file to read today from
    QVERIFY(!w.RDateCheck->isChecked());
    for (const QCheckBox* box : {w.EngineURLCheck, w.SubmitURLCheck, w.ReasonCheck, w.FailedCheck})
        QVERIFY(!box->isChecked());
    // With no file, the template is Regular_1.html in the home folder's Templates directory.
    QCOMPARE(w.RTemplateCombo->currentText(),
             toQ((program.home.path() / "Templates" / "Regular_1.html").string()));
    // The installed databases are shown, never offered for change.
    QCOMPARE(w.DBList->count(), 0);
    // Both the list and its Add button are disabled, so the list only displays.
    QVERIFY(!w.DBList->isEnabled());
    QVERIFY(!w.AddButton->isEnabled());
    const auto* group = qobject_cast<const QGroupBox*>(w.DBList->parentWidget());
    QVERIFY(group);
    QCOMPARE(group->title(), QStringLiteral("Installed Databases"));
}

void TestOptionsWindow::showsWhatOptionsIniHolds_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shown");
    // Each row gives a file's text, the object name of one control, and the text that control
    // should show.
    QTest::newRow("every value") << toQ(fullFile()) << "ServerEdit"
                                 << "proxy.local";
    QTest::newRow("Conn=50 shows 20") << toQ(replaced(fullFile(), "Conn=5", "Conn=50")) << "ConnEdit"
                                      << "20";
    QTest::newRow("Time=500 shows 200") << toQ(replaced(fullFile(), "Time=60", "Time=500")) << "TimeEdit"
                                        << "200";
    // Reading stops at the bad PerPage, so ConnEdit shows its default 20 instead of the file's 5.
    // A later row shows the agent is still read.
    QTest::newRow("PerPage=abc stops after the check boxes")
        << toQ(replaced(fullFile(), "PerPage=25", "PerPage=abc")) << "ConnEdit"
        << "20";
    // Lowercase key names are still recognised.
    QTest::newRow("rname=Shop") << "rname=Shop\r\n"
                                << "RNameEdit"
                                << "Shop";
    // The value is everything after the first '=', so a later '=' stays in the value.
    QTest::newRow("RName=a=b") << "RName=a=b\r\n"
                               << "RNameEdit"
                               << "a=b";
    // The template result is checked by the whole-options comparison in the test; the proxy server
    // shows that reading carried on past the empty value.
    QTest::newRow("an empty template gives the default")
        << toQ(replaced(fullFile(), "RTemplate=/t/Blue.html", "RTemplate=")) << "ServerEdit"
        << "proxy.local";
    QTest::newRow("the user agent") << toQ(fullFile()) << "userAgentEdit"
                                    << "Mine/2.0 (test)";
    QTest::newRow("PerPage=abc keeps the user agent")
        << toQ(replaced(fullFile(), "PerPage=25", "PerPage=abc")) << "userAgentEdit"
        << "Mine/2.0 (test)";
    QTest::newRow("an empty user agent gives the default")
        << toQ(replaced(fullFile(), "Agent=Mine/2.0 (test)", "Agent=")) << "userAgentEdit"
        << toQ(defaultUserAgent());
    // With the date option off, the date box shows the pinned today, not the file's 2026-02-03. It
    // is compared in formatDate's form.
    QTest::newRow("date option off: today") << toQ(replaced(fullFile(), "RDateCheck=1", "RDateCheck=0")) << "DTP"
                                            << toQ(formatDate(Date{2026, 3, 12}));
}

void TestOptionsWindow::showsWhatOptionsIniHolds() {
    QFETCH(QString, file);
    QFETCH(QString, control);
    QFETCH(QString, shown);
    // Options.ini is placed in the program's home folder before the program starts.
    RunningProgram program(test::sampleDatabase(), {{"Options.ini", fromQ(file)}});
    OptionsWindow& w = program.windows->options();

    // The window shows exactly what the reader makes of the file, every control included.
    const Options read = readOptions(program.home.path(), today());
    const Options current = w.currentOptions();
    // Comparing the written lines covers every field at once. The date is compared separately
    // because writeOptionsLines leaves RDate out when the date option is off, as the expected file
    // in writtenAtExit shows.
    QCOMPARE(writeOptionsLines(current), writeOptionsLines(read));
    QCOMPARE(formatDate(current.report.date), formatDate(read.report.date));
    auto* widget = w.findChild<QWidget*>(control);
    QVERIFY(widget);
    QString text;
    // Line edits and spin boxes are read through text(). QDateEdit counts as a QAbstractSpinBox,
    // so DTP is read too. Any other widget leaves text empty and the comparison fails.
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        text = edit->text();
    else if (auto* box = qobject_cast<QAbstractSpinBox*>(widget))
        text = box->text();
    QCOMPARE(text, shown);
}

void TestOptionsWindow::numberBoxesSettleTypedText_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    // Limits shown by these rows: time-out at most 200, connections at least 1, and sites per page
    // from 0 to 10000. Text that is not a number settles to the minimum.
    QTest::newRow("time-out above its limit") << "TimeEdit"
                                              << "500" << 200;
    QTest::newRow("time-out within its limits") << "TimeEdit"
                                                << "75" << 75;
    QTest::newRow("connections below their limit") << "ConnEdit"
                                                   << "0" << 1;
    QTest::newRow("connections not a number") << "ConnEdit"
                                              << "many" << 1;
    QTest::newRow("sites per page above its limit") << "PerPageEdit"
                                                    << "123456" << 10000;
    QTest::newRow("sites per page negative") << "PerPageEdit"
                                             << "-4" << 0;
}

void TestOptionsWindow::numberBoxesSettleTypedText() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(int, value);
    RunningProgram program;
    auto* spin = program.windows->options().findChild<QSpinBox*>(box);
    QVERIFY(spin);
    // Clearing first makes the typed text replace the value rather than add to it.
    spin->clear();
    QTest::keyClicks(spin, typed);
    // A focus-out event makes the box settle its typed text as leaving the box would. The text is
    // checked too, so the display must be rewritten to the settled number.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &leave);
    QCOMPARE(spin->value(), value);
    QCOMPARE(spin->text(), QString::number(value));
}

void TestOptionsWindow::valuesSetByTheProgramAreClamped() {
    RunningProgram program;
    OptionsWindow& w = program.windows->options();
    Options options = w.currentOptions();
    // Each value lies outside its limit, so setOptions must clamp it just as typing does.
    options.connection.timeout = 500;
    options.connection.connections = 0;
    options.report.perPage = 20000;
    w.setOptions(options);
    QCOMPARE(w.TimeEdit->value(), 200);
    QCOMPARE(w.ConnEdit->value(), 1);
    QCOMPARE(w.PerPageEdit->value(), 10000);
}

void TestOptionsWindow::userAgentDefaultButton() {
    RunningProgram program(test::sampleDatabase(), {{"Options.ini", fullFile()}});
    OptionsWindow& w = program.windows->options();
    // Labelled, and in the Internet group with the proxy and the time-out, its button beside it.
    const auto labels = w.findChildren<QLabel*>();
    // The label must both read "User Agent:" and be the edit's buddy, so its shortcut focuses the
    // edit.
    QVERIFY(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
        return label->buddy() == w.userAgentEdit && label->text() == QStringLiteral("User Agent:");
    }));
    QCOMPARE(w.userAgentEdit->parentWidget(), w.TimeEdit->parentWidget());
    QCOMPARE(w.userAgentDefault->parentWidget(), w.TimeEdit->parentWidget());
    QCOMPARE(w.userAgentDefault->text(), QStringLiteral("Default"));

    // The window must be shown and exposed so geometry and cursor position come from a real
    // layout.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.userAgentDefault->click();
    QCOMPARE(w.userAgentEdit->text(), toQ(defaultUserAgent()));
    // Too long to show whole at the window's width: its start is in view, and its tool tip holds all of it.
    QCOMPARE(w.userAgentEdit->cursorPosition(), 0);
    QCOMPARE(w.userAgentEdit->toolTip(), toQ(defaultUserAgent()));
    // The Default button's left edge lies at or beyond the edit's right edge, so the button sits
    // beside the edit.
    QVERIFY(w.userAgentDefault->geometry().left() >= w.userAgentEdit->geometry().right());
    QCOMPARE(w.connectionSettings().userAgent, defaultUserAgent());
    w.userAgentEdit->clear(); // nothing typed is the program's own agent, as an empty line in Options.ini is
    QCOMPARE(w.connectionSettings().userAgent, defaultUserAgent());
    w.close();
}

void TestOptionsWindow::templateOpenUsesTheChooser() {
    RunningProgram program;
    OptionsWindow& w = program.windows->options();
    QStringList startFolders;
    QString answer = QStringLiteral("/somewhere/Green.html");
    // Each call records the folder the chooser starts in and returns answer, where an empty answer
    // means cancel.
    const auto previous = setOpenFileChooser([&](QWidget*, const QString&, const QString& startFolder) {
        startFolders << startFolder;
        return answer;
    });
    w.OpenButton->click();
    QCOMPARE(w.RTemplateCombo->currentText(), QStringLiteral("/somewhere/Green.html"));
    answer.clear(); // the user cancels: the template stays
    w.OpenButton->click();
    // The real chooser is put back before the last checks.
    setOpenFileChooser(previous);
    QCOMPARE(w.RTemplateCombo->currentText(), QStringLiteral("/somewhere/Green.html"));
    const QString templates = toQ((program.home.path() / "Templates").string());
    // Both calls start in the home folder's Templates directory, even after a file from /somewhere
    // was picked.
    QCOMPARE(startFolders, QStringList({templates, templates}));
}

void TestOptionsWindow::optionsCommandShowsItAndOkOnlyCloses() {
    RunningProgram program;
    OptionsWindow& w = program.windows->options();
    QVERIFY(!w.isVisible());
    action(program.main(), "OptionsM")->trigger();
    QVERIFY(w.isVisible());
    w.RNameEdit->setText(QStringLiteral("Me"));
    w.OKButton->click();
    QVERIFY(!w.isVisible());
    // OK only hides the window; the typed name is kept in the report settings.
    QCOMPARE(w.reportSettings().name, std::string("Me"));
}

void TestOptionsWindow::writtenAtExit() {
    // Held by a unique_ptr so the windows can be destroyed mid-test while the program and its home
    // folder remain for reading the file.
    auto program = std::make_unique<RunningProgram>(
        test::sampleDatabase(), std::map<std::string, std::string>{{"Options.ini", fullFile()}});
    OptionsWindow& w = program->windows->options();
    w.RNameEdit->setText(QStringLiteral("Other"));
    w.RDateCheck->setChecked(false);
    // The written Time=0 shows that 0 lies within the box's range.
    w.TimeEdit->setValue(0);
    w.userAgentEdit->setText(QStringLiteral("Other/1.0"));
    QCOMPARE(program->fileText("Options.ini"), fullFile()); // nothing is written before the end
    // Destroying the windows is what writes Options.ini.
    program->windows.reset();
    // With the date option off, no RDate line is written. The other lines keep the order of the
    // file read in.
    QCOMPARE(program->fileText("Options.ini"),
             "RName=Other\r\nRPTitle=Page\r\nRHTitle=Head\r\nRSTitle=Sub\r\nEngineURL=1\r\nSubmitURL=0\r\n"
             "Reason=1\r\nFailed=0\r\nPerPage=25\r\nRTemplate=/t/Blue.html\r\nProxy=1\r\nServer=proxy.local\r\n"
             "Port=3128\r\nTime=0\r\nConn=5\r\nAgent=Other/1.0\r\nDBList\r\nOne\r\nTwo\r\n\r\nEND\r\n");
}

QTEST_MAIN(TestOptionsWindow)
#include "test_optionswindow.moc"
