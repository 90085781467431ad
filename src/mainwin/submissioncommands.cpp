// The main window's commands around a run: Start, Add to Batch File and the report grid's menu.
#include "mainwindow.h"

#include "core/datetext.h"
#include "core/files.h"
#include "core/messages.h"
#include "report/htmlreport.h"
#include "report/textreport.h"
#include "reportpage.h"
#include "submit/exchange.h"
#include "widgets/desktopopen.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <QUrl>

namespace lodestar {

// Ties the report grid's four menu actions to their handlers on this window.
void MainWindow::connectReportMenu() {
    connect(Report->ResetReportM, &QAction::triggered, this, &MainWindow::ResetReportMClick);
    connect(Report->GenerateHtmlReportM, &QAction::triggered, this, &MainWindow::GenerateReportMClick);
    connect(Report->GenerateTxtReportM, &QAction::triggered, this, &MainWindow::GenerateTxtReportMClick);
    connect(Report->RetryLaterM, &QAction::triggered, this, &MainWindow::RetryLaterMClick);
}

// A run needs a saved project directory; without one the user is told and nothing is emitted. The
// false argument marks a direct run rather than a batch entry.
void MainWindow::StartMClick() {
    if (state_.projectDir.empty()) {
        showMessage(MessageKind::Information, "Please save a profile first.");
        return;
    }
    emit runCheckRequested(false);
}

// Same guard as Start; true asks for the run to be added to the batch file.
void MainWindow::AddBatchMClick() {
    if (state_.projectDir.empty()) {
        showMessage(MessageKind::Information, "Please save report first.");
        return;
    }
    emit runCheckRequested(true);
}

// The question quotes the current row count, e.g. 120 rows give "all 120 engines"; any answer but
// Ok leaves the report untouched.
void MainWindow::ResetReportMClick() {
    const std::string question = "Reset the report? The dates, counts and errors of all " +
                                 std::to_string(reportTable_.rows.size()) +
                                 " engines are cleared; a saved report keeps them until the project is saved.";
    if (showMessage(MessageKind::Warning, question, MessageButtons::OkCancel) != MessageAnswer::Ok) return;
    // Marks the project changed so the cleared report is written at the next save.
    state_.changed = true;
    // Rows are rebuilt from the engine list's names, so the grid keeps one row per listed engine.
    reportTable_ = rebuildReportTable(engineListNames());
    showReportTable();
    Report->showRunSummary({});
    showHint(QStringLiteral("Report reset"));
}

// Collects the table, engine data, profile, report settings, project folder and today's date, and
// forwards generation progress as htmlReportProgress signals.
void MainWindow::GenerateReportMClick() {
    const ProjectState project = currentProjectState();
    const HtmlReportSources sources{reportTable_,   state_.engineDb,   project.profile,
                                    project.report, state_.projectDir, formatDate(today())};
    const HtmlReport report = generateHtmlReport(
        sources, [this](int position, int maximum) { emit htmlReportProgress(position, maximum); });
    emit htmlReportEnded();
    // Each message is shown in turn; answering Open on any of them opens the first generated page
    // on the desktop.
    for (const auto& message : report.messages)
        if (showMessage(message.kind, message.text, message.buttons) == MessageAnswer::Open)
            openWithDesktop(QUrl::fromLocalFile(toQ(report.pages.front().string())));
}

void MainWindow::GenerateTxtReportMClick() {
    // Without a project folder there is nowhere to write, so the command does nothing.
    if (state_.projectDir.empty()) return;
    const std::filesystem::path file = std::filesystem::path(state_.projectDir) / "Report.txt";
    // A write failure is reported as an error and the success message is skipped.
    try {
        writeLinesFile(file, textReportLines(reportTable_, currentProjectState().report, formatDate(today()),
                                             maker_.webSite));
    } catch (const std::exception& e) {
        showMessage(MessageKind::Error, e.what());
        return;
    }
    if (showMessage(MessageKind::Information, "Report Saved to: " + file.string(), MessageButtons::OkOpen) ==
        MessageAnswer::Open)
        openWithDesktop(QUrl::fromLocalFile(toQ(file.string())));
}

// Ticks every engine whose fifth report cell yields a retry-after time and waits for the longest
// one, e.g. 30 s and 120 s give two engines and a 120 s wait.
void MainWindow::RetryLaterMClick() {
    long wait = -1;
    Lines engines;
    for (const auto& row : reportTable_.rows)
        if (const auto asked = row.size() > 4 ? retryAfterOf(row[4]) : std::nullopt) {
            engines.push_back(row[0]);
            wait = std::max(wait, *asked);
        }
    if (engines.empty()) {
        showMessage(MessageKind::Information, "No engine of the report asked to be sent again later.");
        return;
    }
    for (const auto& engine : engines)
        setEngineTicked(engine, true);
    showHint(QStringLiteral("Retrying %1 engines in %2 s").arg(engines.size()).arg(wait));
    // The timer belongs to this window, so the retry run is dropped if the window goes first.
    QTimer::singleShot(std::chrono::seconds(wait), this, [this] { emit retryRunRequested(); });
}

} // namespace lodestar
