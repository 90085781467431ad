#pragma once
#include "core/lines.h"
#include "core/messages.h"
#include "data/projectfile.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QToolBar;
class QListWidget;
class QStackedWidget;
class QString;

namespace lodestar {
class MainWindow;
class ProfilePage;
class ReportPage;
class SitesPage;
class StartPage;

// The main window keeps its widgets to itself; tests reach them by type and object name, as a
// user finds them by sight.
QAction* action(MainWindow& main, const char* name);
StartPage* startPage(MainWindow& main);
ProfilePage* profilePage(MainWindow& main);
SitesPage* sitesPage(MainWindow& main);
ReportPage* reportPage(MainWindow& main);
QStackedWidget* pages(MainWindow& main);
QListWidget* navigationList(MainWindow& main);
QLabel* headerLabel(MainWindow& main);
// The status bar's panels, from 1.
QLabel* statusPanel(MainWindow& main, int number);
QToolBar* toolBar(MainWindow& main);

} // namespace lodestar

namespace lodestar::test {

// The window as the screen shows it, frame included when a window manager drew one (offscreen: the
// window alone), for the documentation's pictures.
QPixmap windowShot(QWidget* window);

// Clicks the main window's navigation item with this caption, as the user would.
void clickNavigation(MainWindow& main, const QString& caption);

// The child of a window with this object name; the test ends at once when there is none.
template <class T> T* child(QObject& parent, const char* name) {
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no child %s", name);
    return found;
}

// The texts of a list's entries, in displayed order.
QStringList itemTexts(const QListWidget* list);

// Receives what the program hands to the desktop's default handler, once installed with
// QDesktopServices::setUrlHandler(scheme, &opened, "open").
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

// A throwaway program home (the tests' LODESTAR_HOME) with an engine database of the test's making.
class TestHome {
public:
    TestHome();
    std::filesystem::path path() const;
    // Enciphers the plain engine database into DB.ini, as the shipped file is made.
    void writeDatabase(const Lines& plain) const;
    // `name` may lead through folders, which are made when missing.
    void writeFile(const std::string& name, const std::string& bytes) const;

private:
    QTemporaryDir dir_;
};

// An engine's block: start line, home page http://NAME.example/, submit page .../add, action URL
// .../cgi, data line, then `extra` and the end line.
Lines engineBlock(const std::string& name, const Lines& extra = {});

// The small engine database most GUI tests start from: engines listed out of order and in mixed case,
// two of them with a category list of their own, database version "DBV-42".
Lines sampleDatabase();

// A project whose profile has every required field filled (site URL `url`), with `engines` ticked.
ProjectState completeProject(const std::string& url, const Lines& engines);

// Answers every message box with a fixed answer and keeps what was shown; the previous handler
// comes back when it goes.
class ScriptedMessages {
public:
    struct Shown {
        MessageKind kind;
        std::string text;
        MessageButtons buttons;
        QString parentTitle; // the title of the window the box would be shown over
    };

    explicit ScriptedMessages(MessageAnswer answer = MessageAnswer::Ok);
    // Answers by the buttons offered, e.g. with agree or decline.
    explicit ScriptedMessages(std::function<MessageAnswer(MessageButtons)> answer);
    // Yes or OK to every question; No or Cancel to every question.
    static MessageAnswer agree(MessageButtons buttons);
    static MessageAnswer decline(MessageButtons buttons);
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    std::vector<Shown> shown;

private:
    MessageHandler previous_;
};

} // namespace lodestar::test
