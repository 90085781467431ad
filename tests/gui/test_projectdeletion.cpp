// Deleting a project as the user asks for it: the question first, and a warning when the folder stays.
#include "data/catalogue.h"
#include "data/ui/projectdeletion.h"
#include "guitestsupport.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lodestar;
namespace fs = std::filesystem;

class TestProjectDeletion : public QObject {
    Q_OBJECT
private slots:
    void asksFirstAndSaysWhenTheFolderStays();
};

// Each case starts from a fresh temporary home that holds only the Foo project folder. The answer
// is scripted, and the test checks the outcome, every message shown in order, and whether the
// folder is still there.
void TestProjectDeletion::asksFirstAndSaysWhenTheFolderStays() {
    const std::string question = "You are about to delete a project and its directory. Continue?";
    const std::string failure = "Could not delete directory. See help file for details.";
    struct Case {
        const char* name;
        MessageAnswer answer;
        ProjectDeletion outcome;
        Lines texts;
    };
    // With the name "..", Yes still leads to Failed and a second warning with the failure text. No
    // passes stop the deletion at the question.
    const Case cases[] = {
        {"Foo", MessageAnswer::No, ProjectDeletion::Declined, {question}},
        {"Foo", MessageAnswer::Yes, ProjectDeletion::Deleted, {question}},
        {"..", MessageAnswer::Yes, ProjectDeletion::Failed, {question, failure}},
    };
    for (const auto& c : cases) {
        qInfo("%s %s", c.name, c.answer == MessageAnswer::Yes ? "yes" : "no");
        QTemporaryDir dir;
        const fs::path home = dir.path().toStdString();
        fs::create_directories(projectDirectory(home, "Foo"));
        test::ScriptedMessages messages(c.answer);
        QCOMPARE(deleteProjectAsked(home, c.name), c.outcome);
        Lines texts;
        // The first message is always the Yes/No question; any message after it is an Ok warning.
        for (size_t i = 0; i < messages.shown.size(); ++i) {
            QCOMPARE(messages.shown[i].kind, MessageKind::Warning);
            QCOMPARE(messages.shown[i].buttons, i == 0 ? MessageButtons::YesNo : MessageButtons::Ok);
            texts.push_back(messages.shown[i].text);
        }
        QCOMPARE(texts, c.texts);
        // Only Deleted removes Foo, and in no case does the Projects folder itself go.
        QCOMPARE(fs::exists(projectDirectory(home, "Foo")), c.outcome != ProjectDeletion::Deleted);
        QVERIFY(fs::exists(home / "Projects"));
    }
}

QTEST_GUILESS_MAIN(TestProjectDeletion)
#include "test_projectdeletion.moc"
