// Generate Report from the main window: the pages, the "Progress" window and the messages in order.
#include "app/appwindows.h"
#include "core/datetext.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "guitestsupport.h"
#include "mainwin/mainwindow.h"
#include "mainwin/reportpage.h"
#include "report/ui/reportprogresswindow.h"
#include "tools/ui/optionswindow.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QDesktopServices>
#include <QProgressBar>
#include <QTest>

using namespace lodestar;

namespace {

// The block between $STARTCOPY$ and $ENDCOPY$ becomes one paragraph per engine row, e.g. "<p>Alpha
// 1 </p>", with the reason HTML-escaped.
const char* kTemplate = "<html><title>$PAGETITLE$</title>\r\n"
                        "$STARTCOPY$\r\n"
                        "<p>$ENGINE$ $XPASSED$ $REASON$</p>\r\n"
                        "$ENDCOPY$\r\n"
                        "$LINK_F$\r\n"
                        "</html>\r\n";

// A test home holding the sample database and a Projects folder, with two templates if asked for;
// every message is answered Yes and recorded. Members are destroyed in reverse order, so windows
// goes before messages and home.
struct ReportProgram {
    explicit ReportProgram(bool withTemplates) {
        home.writeDatabase(test::sampleDatabase());
        std::filesystem::create_directories(home.path() / "Projects");
        if (withTemplates) {
            std::filesystem::create_directories(home.path() / "Templates");
            home.writeFile("Templates/Regular_1.html", kTemplate);
            home.writeFile("Templates/Regular_2.html", kTemplate);
        }
        // Built last, after every file it reads has been written.
        windows = std::make_unique<AppWindows>(home.path());
    }
    MainWindow& main() { return windows->mainWindow(); }
    std::vector<std::string> texts() const {
        std::vector<std::string> shown;
        for (const auto& message : messages.shown)
            shown.push_back(message.text);
        return shown;
    }
    // Saves a complete project named Site, then marks Alpha as passed and Delta as failed today
    // and clears the messages. It returns the project folder with a trailing slash, the form
    // "Report Saved to:" prints.
    std::string saveSite() {
        ProjectState project = test::completeProject("http://www.site.com/", {});
        project.report = windows->options().currentOptions().report; // the default template pair
        main().applyProjectState(project);
        if (!main().saveProjectAs("Site")) qFatal("cannot save the test's project");
        const std::string today = formatDate(lodestar::today());
        for (auto& row : main().reportTable().rows) {
            if (row[0] == "Alpha") row = {"Alpha", today, "1", "0", ""};
            // The "<b>" in the reason lets the test check escaping: the page must hold
            // "500::&lt;b&gt;".
            if (row[0] == "Delta") row = {"Delta", today, "0", "1", "500::<b>"};
        }
        main().showReportTable();
        // Saving showed messages of its own; clearing them leaves only the report's messages to be
        // compared.
        messages.shown.clear();
        return projectDirectory(home.path(), "Site").string() + "/";
    }

    test::TestHome home;
    test::ScriptedMessages messages{MessageAnswer::Yes};
    std::unique_ptr<AppWindows> windows;
};

} // namespace

class TestHtmlReport : public QObject {
    Q_OBJECT
private slots:
    void generateReportWritesThePages();
    void reportGridMenuAndMissingTemplate();
    void unsavedProjectMakesNoReport();
    void openShowsTheReportAtOnce();
};

// With both templates present, one report page is written, naming each of the two engines with its
// result.
void TestHtmlReport::generateReportWritesThePages() {
    ReportProgram program(true);
    const std::string dir = program.saveSite();
    action(program.main(), "GenerateReportM")->trigger();
    QCOMPARE(program.texts(), std::vector<std::string>{"Report Saved to: " + dir});
    const std::string page = readFile(std::filesystem::path(dir) / "Report_1.html");
    QVERIFY(page.find("<p>Alpha 1 </p>") != std::string::npos);
    QVERIFY(page.find("<p>Delta 0 500::&lt;b&gt;</p>") != std::string::npos);
    QVERIFY(!std::filesystem::exists(std::filesystem::path(dir) / "Report_2.html"));
    // The bar ran over both rows, and the window is gone when the message comes.
    const ReportProgressWindow& progress = program.windows->reportProgress();
    // A maximum of 2 matches the two rows set by saveSite, and a value of 2 shows the bar reached
    // the end.
    QCOMPARE(progress.ProgressBar->maximum(), 2);
    QCOMPARE(progress.ProgressBar->value(), 2);
    QVERIFY(!progress.isVisible());
}

// Without templates, "Could not open HTML Template." is shown with OK and Cancel, then the save
// message still follows, yet no page is written.
void TestHtmlReport::reportGridMenuAndMissingTemplate() {
    ReportProgram program(false);
    const std::string dir = program.saveSite();
    reportPage(program.main())->GenerateHtmlReportM->trigger();
    QCOMPARE(program.texts(),
             (std::vector<std::string>{"Could not open HTML Template.", "Report Saved to: " + dir}));
    QCOMPARE(program.messages.shown[0].buttons, MessageButtons::OkCancel);
    QVERIFY(!std::filesystem::exists(std::filesystem::path(dir) / "Report_1.html"));
    QVERIFY(!program.windows->reportProgress().isVisible());
}

// A project that was never saved gets only "Please Save Project." and no progress window.
void TestHtmlReport::unsavedProjectMakesNoReport() {
    ReportProgram program(true);
    action(program.main(), "GenerateReportM")->trigger();
    QCOMPARE(program.texts(), std::vector<std::string>{"Please Save Project."});
    QCOMPARE(program.messages.shown[0].buttons, MessageButtons::OkCancel);
    QVERIFY(!program.windows->reportProgress().isVisible());
}

QTEST_MAIN(TestHtmlReport)
// "Open" beside OK in "Report Saved to:" hands the first page, or Report.txt, to the desktop.
void TestHtmlReport::openShowsTheReportAtOnce() {
    ReportProgram program(true);
    const std::filesystem::path dir = program.saveSite();
    test::ScriptedMessages open{MessageAnswer::Open};
    test::OpenedUrls opened;
    // File URLs go to the opened recorder's "open" slot instead of the desktop; the handler is
    // removed before the checks so it cannot outlive opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    action(program.main(), "GenerateReportM")->trigger();
    reportPage(program.main())->GenerateTxtReportM->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Both the HTML and the text report asked, and the Open answer handed over Report_1.html and
    // then Report.txt, in that order.
    QCOMPARE(open.shown.size(), size_t{2});
    QCOMPARE(open.shown[0].buttons, MessageButtons::OkOpen);
    QCOMPARE(opened.urls, (QList<QUrl>{QUrl::fromLocalFile(toQ((dir / "Report_1.html").string())),
                                       QUrl::fromLocalFile(toQ((dir / "Report.txt").string()))}));
}

#include "test_htmlreport.moc"
