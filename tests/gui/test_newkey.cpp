// Site Info's New Key beside the password: a key made as `lodestar-cli key new` makes it, a password
// replaced only when the user agrees, and "Save key file..." writing KEY.txt into the chosen folder.
#include "core/files.h"
#include "mainwin/keybutton.h"
#include "mainwin/mainwindow.h"
#include "mainwin/profilepage.h"
#include "programfixture.h"
#include "widgets/filechooser.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace lodestar;
using test::RunningProgram;

class TestNewKey : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void newKeyFillsThePasswordAndAsksBeforeReplacingOne();
    void saveKeyFileWritesKeyTxtIntoTheChosenFolder();
};

namespace {

// A new key is exactly 32 lowercase hexadecimal digits. The anchors reject longer or shorter text,
// and uppercase letters fail.
bool isNewKey(const QString& text) {
    return QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(text).hasMatch();
}

} // namespace

void TestNewKey::newKeyFillsThePasswordAndAsksBeforeReplacingOne() {
    RunningProgram program;
    // Site Info must be the shown page, or the button would not be visible for the check below.
    test::clickNavigation(program.main(), QStringLiteral("Site Info"));
    auto* password = program.main().findChild<QLineEdit*>(QStringLiteral("PassEdit"));
    auto* button = program.main().findChild<KeyButton*>(QStringLiteral("NewKeyButton"));
    QVERIFY(password && button);
    QVERIFY(button->isVisible());

    button->click();
    const QString first = password->text();
    QVERIFY2(isNewKey(first), qPrintable(first));
    QVERIFY(program.messages.shown.empty()); // nothing to replace, nothing asked

    {
        // Inside this block every question is answered no, and this object records what was shown.
        // The click after the block gets agreement instead.
        test::ScriptedMessages no(test::ScriptedMessages::decline);
        button->click();
        // Declining leaves the first key in place.
        QCOMPARE(password->text(), first);
        QCOMPARE(no.shown.size(), size_t{1});
        QVERIFY(no.shown[0].text.starts_with("Replace the password with a new IndexNow key?"));
    }
    button->click(); // agreed
    QVERIFY(isNewKey(password->text()));
    // The replacement is a fresh key, not the one already there.
    QVERIFY(password->text() != first);
}

void TestNewKey::saveKeyFileWritesKeyTxtIntoTheChosenFolder() {
    RunningProgram program;
    test::clickNavigation(program.main(), QStringLiteral("Site Info"));
    auto* password = program.main().findChild<QLineEdit*>(QStringLiteral("PassEdit"));
    auto* save = program.main().findChild<QAction*>(QStringLiteral("SaveKeyFileM"));
    QVERIFY(password && save);
    QTemporaryDir dir;
    // The chosen folder is the temporary directory, which is removed when dir goes out of scope.
    const std::filesystem::path root = dir.path().toStdString();
    int asked = 0;
    QString answer = dir.path();
    // Replaces the folder dialog with a lambda that counts each call and returns answer; an empty
    // answer means the user cancelled. The previous chooser is restored at the end.
    const auto previous = setFolderChooser([&](QWidget*, const QString&, const QString&) {
        ++asked;
        return answer;
    });

    // A password that is no key is not written anywhere.
    password->setText(QStringLiteral("my pass"));
    save->trigger();
    // The password is checked before any folder is asked for, so a non-key never reaches the
    // chooser.
    QCOMPARE(asked, 0);
    QVERIFY(program.messages.shown.back().text.starts_with("The password is no IndexNow key"));

    program.main().findChild<KeyButton*>(QStringLiteral("NewKeyButton"))->click();
    const std::string key = password->text().toStdString();
    // An empty answer acts as a cancel: the chooser is asked, but nothing is written.
    answer.clear(); // cancelled
    save->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(std::filesystem::is_empty(root));

    answer = dir.path();
    save->trigger();
    // The file is named after the key plus ".txt", and it holds only the key itself.
    QCOMPARE(readFile(root / (key + ".txt")), key);
    QVERIFY(
        program.messages.shown.back().text.starts_with("Key file saved to: " + (root / (key + ".txt")).string()));
    // Restores the real chooser so later code gets the normal dialog.
    setFolderChooser(previous);
}

QTEST_MAIN(TestNewKey)
#include "test_newkey.moc"
