#include "windowrun.h"

#include "core/messages.h"
#include "data/options.h"
#include "net/httpclient.h"
#include "submit/exchange.h"
#include "submit/requestinputs.h"
#include "submittingwindow.h"
#include "widgets/qtext.h"
#include "windowrunhost.h"

#include <QEventLoop>
#include <QTimer>

namespace lodestar {

namespace {

// Records built in one call on the main thread: fewer round trips to it for the workers, each
// record still built from the fields as they are a moment before its engine is taken.
constexpr int kBuildAhead = 32;

} // namespace

WindowRun::WindowRun(WindowRunHost& main, SubmittingWindow& progress, OptionsSource options,
                     std::filesystem::path home)
    : main_(main)
    , progress_(progress)
    , options_(std::move(options))
    , home_(std::move(home))
    , mainThread_(this)
    , run_(*this, mainThread_, HttpSending{}, kBuildAhead) {
    connect(&progress_, &SubmittingWindow::cancelRequested, this, &WindowRun::cancel);
}

WindowRun::~WindowRun() {
    if (done_) return;
    run_.cancel();
    // The program is ending: requests still waiting for a server are cut short rather than waited
    // for, again and again, since an abort that falls between two requests is lost. The workers
    // still need the main thread to record their last engine.
    QEventLoop loop;
    QTimer aborter;
    aborter.setInterval(50);
    QObject::connect(&aborter, &QTimer::timeout, &loop, [&] {
        HttpClient::abortAll();
        if (done_) loop.quit();
    });
    HttpClient::abortAll();
    aborter.start();
    loop.exec();
}

void WindowRun::start() {
    if (!done_) return;
    done_ = false;
    main_.setRunStartEnabled(false);
    const ProjectState state = main_.currentProjectState();
    categories_ = selectedGeneralCategories(state.treeTicks);
    database_ = main_.engineDatabase();
    pages_ = main_.sitePages();
    const Options options = options_();
    connection_ = options.connection;
    today_ = today();
    results_ = std::make_unique<RunResults>(static_cast<RunTarget&>(*this), formatDate(today_));
    progress_.reset(static_cast<int>(state.checkedEngines.size()));
    progress_.show();
    progress_.raise();
    run_.setUserAgent(options.connection.userAgent);
    run_.start(state.checkedEngines, options.connection.connections, options.connection.timeout);
}

void WindowRun::cancel() {
    run_.cancel();
    progress_.hide();
}

void WindowRun::buildingRecords() {
    // The engines are built from the fields as they are at their turn.
    profile_ = main_.currentProfile();
}

RequestOutcome WindowRun::buildRecord(const std::string& engine) {
    return buildRecordWith(engine, database_.engineBlock(engine));
}

std::vector<Lines> WindowRun::readAhead(std::span<const std::string> engines) const {
    return database_.engineBlocks(engines);
}

RequestOutcome WindowRun::buildRecordWith(const std::string& engine, Lines block) {
    RequestInputs inputs = requestInputs(std::move(block), profile_, categories_, main_.siteChoice(engine),
                                         main_.lastSubmitDate(engine), connection_, today_);
    if (const std::string* passTime = main_.lastPassTime(engine)) inputs.lastPassTime = *passTime;
    return buildRunRecord(std::move(inputs), pages_, *results_, engine);
}

void WindowRun::showProgress(int position, int maximum) {
    progress_.setProgress(position, maximum);
}

void WindowRun::workerStatus(int worker, const std::string& text) {
    progress_.setStatus(worker, toQ(text));
}

void WindowRun::recordPass(const std::string& engine) {
    progress_.addPassed(engine);
    results_->pass(engine);
}

void WindowRun::recordFailure(const std::string& engine, const std::string& failureText) {
    progress_.addFailed(engine, failureText);
    results_->fail(engine, failureText);
}

void WindowRun::recordRefusal(const std::string& engine, const std::string&) {
    // Its worker's status line names the rule.
    results_->refuse(engine);
}

void WindowRun::recordSkip(const std::string&, const std::string&) {
    // Nothing is recorded for an engine whose definition cannot be used; its status line says why.
    results_->skip();
}

void WindowRun::stampDate(const std::string& engine, const std::string& dateText) {
    main_.stampDate(engine, dateText);
}

void WindowRun::stampPassTime(const std::string& engine, const std::string& timeText) {
    main_.stampPassTime(engine, timeText);
}

void WindowRun::untick(const std::string& engine) {
    main_.setEngineTicked(engine, false);
}

void WindowRun::runDone() {
    // The database the run read its blocks from is let go: one installed by an update meanwhile is
    // then the only one held, and the next run reads from it.
    database_ = EngineDatabase();
    progress_.flush(); // the window as every report had it, also when it was closed by Cancel
    main_.setRunStartEnabled(true);
    progress_.hide();
    Lines log = main_.submissionLog();
    const std::string failure = finishRun(home_, *results_, log, main_.reportTable(), [&] {
        main_.setSubmissionLog(log);
        main_.showReportTable();
        main_.saveCurrentProject(); // writes the project file and the report table
    });
    if (!failure.empty()) showMessage(MessageKind::Error, failure);
    main_.showRunEnded(summaryLine(results_->summary()));
    done_ = true;
    emit finished();
}

} // namespace lodestar
