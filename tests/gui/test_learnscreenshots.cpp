// Pictures of an engine learned from its submit page, for the README's walkthrough: the Source sheet
// with the page's form filled in, the Attributes sheet after the capture, the Categories sheet after
// Get Categories, and the single-site check window. Writes enginebuilder-learn-<what>.png and
// enginebuilder-sitecheck.png into $LODESTAR_SCREENSHOT_DIR and does nothing when that is not set.
#include "builder/ui/enginebuilderwindow.h"
#include "builder/ui/fieldgrid.h"
#include "mainwin/mainwindow.h"
#include "programfixture.h"
#include "support/loopbackserver.h"
#include "tools/ui/sitecheckwindow.h"
#include "widgets/lazybrowser.h"
#include "widgets/qtext.h"
#include "widgets/webbrowser.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWebEnginePage>

using namespace lodestar;
using test::child;

namespace {

constexpr int kLoadTimeout = 30000;

const char* const kSubmitPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Suggest a site</title>
<style>
body { font-family: sans-serif; margin: 16px; color: #223; }
h1 { font-size: 20px; color: #2a5d8f; margin: 0 0 10px; }
label { display: block; margin: 8px 0 2px; font-size: 13px; }
input[type=text], select { width: 300px; padding: 3px; }
button { margin-top: 12px; padding: 4px 14px; }
</style></head><body>
<h1>Bluebird Directory: suggest a site</h1>
<form method="post" action="/cgi-bin/suggest.pl">
<label>Site address</label><input type="text" name="site">
<label>Title</label><input type="text" name="title">
<label>Your e-mail</label><input type="text" name="email">
<label>Category</label>
<select name="cat">
<option value="12">Business and Economy</option>
<option value="15">Food and Drink</option>
<option value="21">Local Services</option>
</select>
<br><button type="submit">Suggest</button>
</form></body></html>)";

} // namespace

class TestLearnScreenshots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void learnedEngine();

private:
    void save(QWidget* window, const char* name);
    QString folder_;
};

void TestLearnScreenshots::save(QWidget* window, const char* name) {
    const QString file = QDir(folder_).filePath(QStringLiteral("%1.png").arg(QLatin1String(name)));
    QVERIFY2(test::windowShot(window).save(file), qPrintable(file));
}

void TestLearnScreenshots::learnedEngine() {
    folder_ = qEnvironmentVariable("LODESTAR_SCREENSHOT_DIR");
    if (folder_.isEmpty()) QSKIP("LODESTAR_SCREENSHOT_DIR is not set");
    QVERIFY(QDir().mkpath(folder_));
    test::LoopbackServer server([](test::Exchange& exchange) {
        if (exchange.request().target == "/suggest")
            return exchange.respond("200 OK", kSubmitPage, {"Content-Type: text/html; charset=utf-8"});
        exchange.respond("200 OK", "<html><body><h1>Thank you</h1></body></html>", {"Content-Type: text/html"});
    });
    test::RunningProgram program;
    ProjectState project = test::completeProject("https://www.harbourbakery.example/", {});
    project.profile[ProfileField::URLTitle] = "Harbour Bakery";
    project.profile[ProfileField::Email] = "hello@harbourbakery.example";
    project.profile[ProfileField::First] = "Ada";
    project.profile[ProfileField::Last] = "Moreau";
    project.profile[ProfileField::City] = "Portland";
    project.profile[ProfileField::User] = "harbourbakery";
    project.profile[ProfileField::Pass] = "rye-and-crumb";
    const char* keys[] = {"bakery",     "sourdough", "pastries",      "cakes", "portland", "bread",
                          "croissants", "cafe",      "wedding cakes", "rye",   "baguette", "brunch"};
    for (int i = 0; i < kKeywordCount; ++i)
        project.profile[Profile::keyword(i)] = keys[i];
    program.main().applyProjectState(project);
    program.main().hide();
    EngineBuilderWindow& builder = program.openEngineBuilder();
    child<QLineEdit>(builder, "NameEdit")->setText(QStringLiteral("Bluebird Directory"));
    child<QLineEdit>(builder, "HomeEdit")->setText(toQ(server.url("/")));
    child<QLineEdit>(builder, "SubmitEdit")->setText(toQ(server.url("/suggest")));

    // The submit page with its form filled in with the program's values, about to be sent.
    child<QPushButton>(builder, "RetrieveButton")->click();
    QTRY_COMPARE_WITH_TIMEOUT(builder.statusBar()->currentMessage(), QStringLiteral("     Page Loaded"),
                              kLoadTimeout);
    QWebEnginePage* page = child<LazyBrowser>(builder, "SourceBrowser")->browser()->page();
    bool filled = false;
    page->runJavaScript(
        QStringLiteral("const f = document.forms[0]; f.site.value = '$URL$';"
                       "f.title.value = '$URLTITLE$'; f.email.value = '$EMAIL$'; f.cat.value = '15';"
                       "f.site.value"),
        [&filled](const QVariant& value) { filled = value.toString() == QStringLiteral("$URL$"); });
    QTRY_VERIFY(filled);
    save(&builder, "enginebuilder-learn-source");

    // Sent: the Attributes sheet holds the form as the browser sent it.
    page->runJavaScript(QStringLiteral("document.forms[0].submit()"));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests().size(), size_t{2}, kLoadTimeout);
    auto* grid = child<FieldGrid>(builder, "Grid1");
    QTRY_COMPARE(grid->rowCount(), 5); // learned from the page it came from: a row for the next field
    auto* sheets = child<QTabWidget>(builder, "Sheets");
    sheets->setCurrentIndex(1);
    save(&builder, "enginebuilder-learn-capture");

    // The placeholders put right and the category field marked; Get Categories harvests its options.
    grid->setProgramValue(0, "$URL$");
    grid->setProgramValue(1, "$URLTITLE$");
    grid->setProgramValue(2, "$EMAIL$");
    grid->setProgramValue(3, "$CATF2$");
    sheets->setCurrentIndex(2);
    child<QPushButton>(builder, "GetCategoriesButton")->click();
    QTRY_VERIFY(!child<QPlainTextEdit>(builder, "HarvestMemo")->toPlainText().isEmpty());
    child<QPushButton>(builder, "MoveButton")->click();
    save(&builder, "enginebuilder-learn-categories");

    // Submit Verification: the engine stored and ticked, the category its test sends chosen and the
    // project saved, "Submit" shows the profile for a test submission to this one site.
    child<QAction>(builder, "AddSiteM")->trigger();
    program.saveAs(QStringLiteral("Harbour Bakery"));
    auto* list = child<QListWidget>(builder, "EngineList");
    QListWidgetItem* engine = list->findItems(QStringLiteral("Bluebird Directory"), Qt::MatchExactly).value(0);
    QVERIFY(engine);
    engine->setCheckState(Qt::Checked);
    list->setCurrentItem(engine);
    sheets->setCurrentIndex(4);
    auto* category = child<QComboBox>(builder, "TestCategoryCombo");
    QVERIFY(category->count() > 0);
    category->setCurrentIndex(0);
    emit category->activated(0);
    child<QPushButton>(builder, "VerifySubmitButton")->click();
    SiteCheckWindow& check = program.windows->siteCheck();
    QVERIFY(check.isVisible());
    save(&check, "enginebuilder-sitecheck");
    check.OkButton->click();
    QTRY_COMPARE(child<QTreeWidget>(builder, "TestResultList")->topLevelItemCount(), 1);
}

QTEST_MAIN(TestLearnScreenshots)
#include "test_learnscreenshots.moc"
