/*
 * Helpers for the GUI tests: they build engine database lines and complete projects, set up a
 * temporary program home that writes files into itself, answer message boxes from a script while
 * recording them, and fetch the main window's widgets by type or object name. A missing widget or
 * home ends the process with qFatal. ScriptedMessages installs its handler when built and puts the
 * previous one back when destroyed, so several instances must end in the reverse order of their
 * creation.
 */
#include "guitestsupport.h"

#include "core/files.h"
#include "data/enginedb.h"
#include "mainwin/mainwindow.h"
#include "mainwin/profilepage.h"
#include "mainwin/reportpage.h"
#include "mainwin/sitespage.h"
#include "mainwin/startpage.h"
#include "widgets/messagebox.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

namespace lodestar::test {

namespace {

// Embedded browsers need the shared graphics context, which must be asked for before the test's
// application object exists.
void shareGraphicsContexts() {
    // Q_CONSTRUCTOR_FUNCTION runs this while the program loads, so the attribute is set before any
    // test creates its QApplication.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
Q_CONSTRUCTOR_FUNCTION(shareGraphicsContexts)

} // namespace

Lines engineBlock(const std::string& name, const Lines& extra) {
    Lines block{"$" + name + "$", "http://" + name + ".example/", "http://" + name + ".example/add",
                "http://" + name + ".example/cgi", "url=$URL$"};
    block.insert(block.end(), extra.begin(), extra.end());
    // The end line repeats the name, so engineBlock("beta") ends with "$beta$END$".
    block.push_back("$" + name + "$END$");
    return block;
}

ProjectState completeProject(const std::string& url, const Lines& engines) {
    ProjectState project;
    Profile& p = project.profile;
    using F = ProfileField;
    // Each of these required fields only needs to be non-empty, so "x" is enough.
    for (F f : {F::URLTitle, F::User, F::Pass, F::First, F::Last, F::Email, F::Street, F::City})
        p[f] = "x";
    p[F::URL] = url;
    // Keywords are numbered from zero: "key0", "key1" and so on, up to kKeywordCount - 1.
    for (int k = 0; k < kKeywordCount; ++k)
        p[Profile::keyword(k)] = "key" + std::to_string(k);
    p.siteType = 0;
    project.checkedEngines = engines;
    return project;
}

QPixmap windowShot(QWidget* window) {
    if (!QTest::qWaitForWindowExposed(window)) qWarning("%s was not shown", qPrintable(window->windowTitle()));
    // The offscreen platform draws no window frame, so the widget's own grab is the whole picture.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return window->grab();
    // A frame geometry that differs from the geometry means the window manager has added its
    // decoration. The wait gives up after 2 seconds, warns, and still grabs what is there.
    if (!QTest::qWaitFor([window] { return window->frameGeometry() != window->geometry(); }, 2000))
        qWarning("%s has no frame", qPrintable(window->windowTitle()));
    QApplication::processEvents();
    const QRect frame = window->frameGeometry();
    // Grabbing from window 0 (the whole screen) at the frame's rectangle takes in the decoration,
    // which the widget's own grab would leave out.
    return window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

void clickNavigation(MainWindow& main, const QString& caption) {
    auto* list = navigationList(main);
    const auto found = list->findItems(caption, Qt::MatchExactly);
    // QFAIL returns only from this helper, so no click happens when zero or several items match;
    // the calling test is marked failed but keeps running.
    if (found.size() != 1) QFAIL(qPrintable(QStringLiteral("no single navigation item ") + caption));
    // visualItemRect is in viewport coordinates, so the click goes to the viewport at the item's
    // centre.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

QStringList itemTexts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

TestHome::TestHome() {
    // An invalid QTemporaryDir means no home exists for the test to use, so the process stops
    // here.
    if (!dir_.isValid()) qFatal("cannot create a temporary home");
}

std::filesystem::path TestHome::path() const {
    return std::filesystem::path(dir_.path().toStdString());
}

void TestHome::writeDatabase(const Lines& plain) const {
    writeFile("DB.ini", encipherDatabase(joinLines(plain)));
}

void TestHome::writeFile(const std::string& name, const std::string& bytes) const {
    // A plain name has the home itself as its parent, which already exists; a name like
    // "sub/x.txt" gets "sub" made first.
    std::filesystem::create_directories((path() / name).parent_path());
    writeFileAtomic(path() / name, bytes);
}

Lines sampleDatabase() {
    // The first section lists the four engines out of order. gamma and Delta, listed again under
    // $CAT SITES$, are the two whose blocks below carry a $CATF1$ list.
    Lines db{"beta",        "Alpha", "gamma", "Delta", "$END$",     "$MANUAL$", "$END$",
             "$CAT SITES$", "gamma", "Delta", "$END$", "$VERSION$", "DBV-42",   "1.1.0.3"};
    for (const auto& block : {engineBlock("beta"), engineBlock("Alpha"),
                              engineBlock("gamma", {"$CATF1$", "Arts", "Business", "$END$"}),
                              engineBlock("Delta", {"$CATF1$", "Computers", "Travel", "$END$"})})
        db.insert(db.end(), block.begin(), block.end());
    return db;
}

ScriptedMessages::ScriptedMessages(MessageAnswer answer)
    : ScriptedMessages([answer](MessageButtons) { return answer; }) {}

ScriptedMessages::ScriptedMessages(std::function<MessageAnswer(MessageButtons)> answer) {
    previous_ = setMessageHandler(
        [this, answer = std::move(answer)](MessageKind kind, const std::string& text, MessageButtons buttons) {
            const QWidget* parent = messageParentWindow();
            // The parent title stays empty when no parent window is found.
            shown.push_back({kind, text, buttons, parent ? parent->windowTitle() : QString()});
            return answer(buttons);
        });
}

MessageAnswer ScriptedMessages::agree(MessageButtons buttons) {
    // Every box that is not a Yes/No question, OkCancel and OkOpen included, gets Ok.
    return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel ? MessageAnswer::Yes
                                                                                      : MessageAnswer::Ok;
}

MessageAnswer ScriptedMessages::decline(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::No;
    case MessageButtons::OkCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::Ok:
    case MessageButtons::OkOpen:
        break;
    }
    // Boxes that offer only Ok or Ok with Open have no refusing button, so they are answered Ok.
    return MessageAnswer::Ok;
}

ScriptedMessages::~ScriptedMessages() {
    setMessageHandler(std::move(previous_));
}

} // namespace lodestar::test

namespace lodestar {

namespace {

// Without a name, the first child of type T that findChild finds is returned, whatever its object
// name.
template <class T> T* only(MainWindow& main, const char* name = nullptr) {
    T* found = name ? main.findChild<T*>(QString::fromLatin1(name)) : main.findChild<T*>();
    if (!found) qFatal("The main window has no %s", name ? name : "such page");
    return found;
}

} // namespace

QAction* action(MainWindow& main, const char* name) {
    return only<QAction>(main, name);
}
StartPage* startPage(MainWindow& main) {
    return only<StartPage>(main);
}
ProfilePage* profilePage(MainWindow& main) {
    return only<ProfilePage>(main);
}
SitesPage* sitesPage(MainWindow& main) {
    return only<SitesPage>(main);
}
ReportPage* reportPage(MainWindow& main) {
    return only<ReportPage>(main);
}
QStackedWidget* pages(MainWindow& main) {
    return only<QStackedWidget>(main, "Pages");
}
QListWidget* navigationList(MainWindow& main) {
    return only<QListWidget>(main, "NavigationList");
}

QLabel* headerLabel(MainWindow& main) {
    return only<QLabel>(main, "HeaderLabel");
}
QLabel* statusPanel(MainWindow& main, int number) {
    // The object name is built from the number, so panel 2 is "StatusPanel2".
    return only<QLabel>(main, QStringLiteral("StatusPanel%1").arg(number).toLatin1().constData());
}
QToolBar* toolBar(MainWindow& main) {
    return only<QToolBar>(main, "ToolBar1");
}

} // namespace lodestar
