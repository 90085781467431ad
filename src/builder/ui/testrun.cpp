// The Engine Builder's test run: "Submit and Save" (or "Submit" and the single-site check's OK) sends
// every ticked engine of the builder's list, one after the other, as a run sends it, with the profile
// of the project open in the main window and the category chosen on the "Submit Verification" sheet;
// it keeps each engine's request and answer in the project's capture folder and lists how each ended.
// "Yes" and "No" on an answer store the texts that tell a success or a failure in the engine's block.
#include "enginebuilderwindow.h"

#include "answertextdialog.h"
#include "builder/answerproposal.h"
#include "builder/sessionlines.h"
#include "builder/testsubmission.h"
#include "builderhost.h"
#include "core/error.h"
#include "core/files.h"
#include "core/markers.h"
#include "core/messages.h"
#include "core/text.h"
#include "html/pageforms.h"
#include "net/httpclient.h"
#include "submit/engineblock.h"
#include "submit/enginedetails.h"
#include "submit/exchange.h"
#include "verificationsheet.h"
#include "widgets/backgroundwork.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include <memory>
#include <sstream>

namespace lodestar {

namespace {

// Shown by testCanStart while the host reports that a submission run is going on.
const char* const kRunGoingOn = "A submission run is going on. Test submissions can start when it has ended.";

} // namespace

// Wires the menu items, the Submit Verification sheet's buttons and the answer dialog to the test
// run. A category choice is kept as its position and its text, so that testCategory can later tell
// whether the stored list still holds that category at that position.
void EngineBuilderWindow::connectTestRun() {
    connect(SubmitSaveM, &QAction::triggered, this, &EngineBuilderWindow::SubmitSaveClick);
    connect(CancelSubmissionM, &QAction::triggered, this, &EngineBuilderWindow::CancelSubmissionClick);
    // The details are shown once the test could go: a category not chosen is asked for first.
    connect(Verification->SubmitButton, &QPushButton::clicked, this, [this] {
        if (testCanStart()) emit siteCheckRequested();
    });
    connect(Verification->StopButton, &QPushButton::clicked, this, &EngineBuilderWindow::CancelSubmissionClick);
    connect(Verification->YesButton, &QPushButton::clicked, this, &EngineBuilderWindow::YesClick);
    connect(Verification->NoButton, &QPushButton::clicked, this, &EngineBuilderWindow::NoClick);
    connect(AnswerTexts, &AnswerTextDialog::stored, this, &EngineBuilderWindow::storeAnswerTexts);
    connect(Verification, &VerificationSheet::categoryChosen, this,
            [this](const std::string& engine, int position) {
                const Lines categories = siteCategories(db_.engineBlock(engine));
                // A position past the end of the engine's current list is ignored, so every pair
                // kept in testChoices_ was read from the list at that position.
                if (position < static_cast<int>(categories.size()))
                    testChoices_[engine] = {position, categories[static_cast<size_t>(position)]};
            });
    // Changing the current engine in the list, or opening the Verification sheet, refreshes the
    // category drop-down for that engine.
    connect(EngineList, &QListWidget::currentItemChanged, this, &EngineBuilderWindow::showTestCategories);
    connect(Sheets, &QTabWidget::currentChanged, this, [this](int index) {
        if (Sheets->widget(index) == Verification) showTestCategories();
    });
}

void EngineBuilderWindow::siteChecked() {
    // The person has just seen the details the test sends: that is the question answered.
    startTestRun(true);
}

// Here the site-check details were not shown, so startTestRun asks its Yes/No question first.
void EngineBuilderWindow::SubmitSaveClick() {
    startTestRun(false);
}

// Checks whether a test may start. With no host, or with testFolder_ set by a test already
// running, it returns false without a message. A submission run in the main window, an unsaved
// project, no ticked engine or a ticked engine still lacking its category each show a message and
// return false.
bool EngineBuilderWindow::testCanStart() {
    if (!host_ || !testFolder_.empty()) return false;
    if (host_->submissionRunning()) {
        showMessage(MessageKind::Information, kRunGoingOn);
        return false;
    }
    if (host_->projectDir().empty()) {
        showMessage(MessageKind::Information, "Please save a profile first.");
        return false;
    }
    bool ticked = false;
    // The loop stops at the first ticked item.
    for (int i = 0; i < EngineList->count() && !ticked; ++i)
        ticked = EngineList->item(i)->checkState() == Qt::Checked;
    if (!ticked) {
        showMessage(MessageKind::Information, "Tick the engines to test in the list of sites first.");
        return false;
    }
    // Checked last, because it may switch sheets and move focus to the category drop-down.
    return testCategoriesChosen();
}

// asked is true when the person has already confirmed the site-check details; the warning question
// is then skipped.
void EngineBuilderWindow::startTestRun(bool asked) {
    if (!testCanStart()) return;
    if (!asked &&
        showMessage(MessageKind::Warning, "Your current open profile will be used for submitting. Continue?",
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    // The captures go in Saved/ below the project folder; the two paths are joined by plain
    // concatenation.
    const std::string folder = host_->projectDir() + "Saved/";
    std::error_code error;
    // The error_code overload of create_directory does not throw, and a folder that already exists
    // is not an error.
    std::filesystem::create_directory(folder, error);
    if (error) {
        showMessage(MessageKind::Error, "Cannot create folder " + folder + ": " + error.message());
        return;
    }
    // A non-empty testFolder_ marks a run as going on: testCanStart refuses to start another, and
    // endTestRun empties it.
    testFolder_ = folder;
    testIndex_ = 0;
    // The categories are taken once, at the start, and the same ones are used for every engine of
    // this run.
    testCategories_ = host_->selectedCategories();
    testStopped_ = false;
    Verification->clearResults();
    Sheets->setCurrentWidget(Verification);
    CancelSubmissionM->setEnabled(true);
    Verification->StopButton->setEnabled(true);
    SubmitSaveM->setEnabled(false);
    testNextEngine();
}

// Returns the chosen position only while the engine's current list still holds the same text
// there. For example, a choice of {2, "Books"} holds only while categories[2] is still "Books".
std::optional<int> EngineBuilderWindow::testCategory(const std::string& engine) const {
    const auto choice = testChoices_.find(engine);
    if (choice == testChoices_.end()) return std::nullopt;
    const auto& [position, text] = choice->second;
    // A list stored anew may hold other categories at that position: then nothing is chosen.
    const Lines categories = siteCategories(db_.engineBlock(engine));
    if (position >= static_cast<int>(categories.size()) || categories[static_cast<size_t>(position)] != text)
        return std::nullopt;
    return position;
}

bool EngineBuilderWindow::testCategoriesChosen() {
    for (int i = 0; i < EngineList->count(); ++i) {
        QListWidgetItem* item = EngineList->item(i);
        const std::string name = itemText(item);
        // An engine is passed over when it is not ticked, already has a valid choice, or needs no
        // category. The first engine left is made current and its category is asked for.
        if (item->checkState() != Qt::Checked || testCategory(name) || !needsCategory(db_.engineBlock(name)))
            continue;
        EngineList->setCurrentItem(item);
        Sheets->setCurrentWidget(Verification);
        showTestCategories();
        Verification->CategoryCombo->setFocus();
        showMessage(MessageKind::Information, "Choose the category a test of " + name + " sends: \"Category of " +
                                                  name + "\" on the Submit Verification sheet.");
        return false;
    }
    return true;
}

// With no current item in the list, the engine open in the editor is used under its listed name.
// An engine that needs no category is shown an empty list.
void EngineBuilderWindow::showTestCategories() {
    std::string engine;
    if (const QListWidgetItem* item = EngineList->currentItem())
        engine = itemText(item);
    else
        engine = db_.listedName(editor().engineName);
    const Lines block = db_.engineBlock(engine);
    Verification->showCategories(engine, needsCategory(block) ? siteCategories(block) : Lines{},
                                 testCategory(engine));
}

// Resumes from testIndex_. Each engine whose outcome keepTestOutcome settles at once is listed and
// passed over. The first engine that must be sent hands control to sendTest and returns.
// sendTest's finish handler moves testIndex_ on and calls this method again, so the run tests one
// engine at a time across asynchronous requests.
void EngineBuilderWindow::testNextEngine() {
    try {
        // The list is read afresh for each engine: edits made while a request waits count from the next one.
        for (; !testStopped_ && testIndex_ < EngineList->count(); ++testIndex_) {
            QListWidgetItem* item = EngineList->item(testIndex_);
            if (item->checkState() != Qt::Checked) continue;
            EngineList->setCurrentItem(item);
            const std::string name = itemText(item);
            const Profile profile = host_->currentProfile();
            const RequestOutcome outcome = buildRequest(testRequestInputs(
                db_, name, profile, testCategories_, host_->dateList(), today(), testCategory(name)));
            auto ended = keepTestOutcome(testFolder_, name, outcome);
            // Returns without incrementing testIndex_: sendTest's finish handler moves past this
            // engine.
            if (!ended) return sendTest(name, outcome.record);
            Verification->addResult(name, std::move(*ended));
        }
    } catch (const Error& e) {
        endTestRun(e.what());
        return;
    }
    // Reached when the list is exhausted or when testStopped_ was set by Cancel.
    endTestRun({});
}

void EngineBuilderWindow::sendTest(const std::string& name, const Lines& record) {
    const ConnectionSettings connection = host_->connection();
    // The shared pointers keep the submission and its result alive from the work function through
    // to the finish handler.
    auto submission = std::make_shared<TestSubmission>(record, connection.timeout, connection.userAgent);
    auto result = std::make_shared<TestResult>();
    // run receives testStopped_, so a Cancel made while it works can reach it. The third function
    // aborts the submission.
    testWork_->start([this, submission, result] { *result = submission->run(testStopped_); },
                     [this, name, result] {
                         try {
                             // The capture is written before the result is listed; if writing
                             // fails, the whole run ends with the error.
                             writeLinesFile(captureFile(testFolder_, name), result->capture);
                         } catch (const Error& e) {
                             endTestRun(e.what());
                             return;
                         }
                         Verification->addResult(name, std::move(*result));
                         ++testIndex_;
                         testNextEngine();
                     },
                     [submission] { submission->abort(); });
}

void EngineBuilderWindow::endTestRun(const std::string& failure) {
    // std::exchange empties testFolder_ so that a new test can start, and keeps the folder's path
    // for the message.
    const std::string folder = std::exchange(testFolder_, {});
    SubmitSaveM->setEnabled(true);
    Verification->StopButton->setEnabled(false);
    // A capture that could not be written ends the run; the message says why instead.
    if (failure.empty())
        showMessage(MessageKind::Information, "Pages Saved to: " + folder);
    else
        showMessage(MessageKind::Error, failure);
}

// Sets testStopped_, which stops the loop in testNextEngine and is handed to the running
// submission, then cancels testWork_'s work and disables both stop controls.
void EngineBuilderWindow::CancelSubmissionClick() {
    testStopped_ = true;
    testWork_->cancel();
    CancelSubmissionM->setEnabled(false);
    Verification->StopButton->setEnabled(false);
}

// When countSelected reports that this test's pass was already counted, only a status message is
// shown. Otherwise the host is asked to record the pass on the Report Grid. In every case the
// Passed texts are then proposed.
void EngineBuilderWindow::YesClick() {
    const std::string engine = Verification->selectedEngine();
    if (engine.empty()) return;
    // One pass for one test, however often its answer is judged.
    if (!Verification->countSelected())
        statusBar()->showMessage(toQ(engine + " was counted as passed for this test already."));
    else if (host_ && host_->recordPassedSite(engine))
        statusBar()->showMessage(toQ(engine + " was added as a Passed site on the Report Grid."));
    else
        statusBar()->showMessage(
            toQ(engine + " has no row on the Report Grid: the engine database in use does not hold it."));
    proposeAnswerTexts(std::string(kPassedMarker));
}

void EngineBuilderWindow::NoClick() {
    proposeAnswerTexts(std::string(kFailedMarker));
}

// Proposes the texts that tell a success or a failure for the selected result. The answer is
// compared with the submit page: the result's own copy of the page when it has one, or else a page
// loaded from the block's third line (index 2). Nothing happens when no result is selected or
// while a page load is already busy.
void EngineBuilderWindow::proposeAnswerTexts(const std::string& marker) {
    const TestResult* result = Verification->selectedResult();
    if (!result || pageWork_->busy()) return;
    const std::string engine = Verification->selectedEngine();
    // The answer is copied into the lambda, so the offer still holds if the selection changes
    // while the page loads.
    auto offer = [this, engine, marker, answer = result->answer](const std::string& submitPage) {
        const std::string proposed = proposeAnswerText(answer, submitPage);
        Lines texts;
        // The proposal goes first, and stored texts equal to it ignoring case are dropped: a
        // stored "Thank you" is not listed again beside a proposed "thank you".
        if (!proposed.empty()) texts.push_back(proposed);
        for (const auto& text : sectionLines(db_.engineBlock(engine), marker))
            if (!equalsIgnoreCase(text, proposed)) texts.push_back(text);
        AnswerTexts->ask(engine, marker, texts, !proposed.empty());
    };
    const std::string submitUrl = blockLine(db_.engineBlock(engine), 2);
    // Offers at once when the result carries its page or there is no submit URL to load; in that
    // case offer may receive an empty page.
    if (!result->submitPage.empty() || submitUrl.empty()) return offer(result->submitPage);
    HttpClient& client = *pageClient_;
    client.url = submitUrl;
    useConnection(client, host_ ? host_->connection() : ConnectionSettings{});
    client.maxBody = kPageLimit;
    client.cutBody = true;
    auto page = std::make_shared<std::ostringstream>();
    // The current status message is kept and put back once the page has come.
    const QString said = statusBar()->currentMessage();
    statusBar()->showMessage(QStringLiteral("Loading the submit page to compare the answer with"));
    pageWork_->start(
        [&client, page] {
            // rcvdStream points at the shared buffer only during this get and is reset to null
            // afterwards.
            client.rcvdStream = page.get();
            // A page that does not come compares as none.
            if (!client.tryGet()) page->str({});
            client.rcvdStream = nullptr;
        },
        [this, offer, page, said] {
            statusBar()->showMessage(said);
            offer(page->str());
        },
        [&client] { client.abort(); });
}

// Loads the engine's stored block, replaces the marker's section with the texts and stores the
// block again. Any failure is shown in the status bar and leaves both the title and the editor
// untouched.
void EngineBuilderWindow::storeAnswerTexts(const std::string& engine, const std::string& marker,
                                           const Lines& texts) {
    try {
        EngineEditor stored = db_.load(engine);
        setSessionSection(stored.sessionLines, marker, texts);
        db_.store(stored);
    } catch (const Error& e) {
        statusBar()->showMessage(toQ(e.what()));
        return;
    }
    showTitle();
    // The editor showing the engine holds the texts too, so its next "Add Site" keeps them.
    if (equalsIgnoreCase(editor().engineName, engine)) setSessionSection(sessionLines_, marker, texts);
    // Only kPassedMarker gets its own wording; any other marker is called "Failed when".
    const std::string what = marker == kPassedMarker ? "\"Passed when\"" : "\"Failed when\"";
    statusBar()->showMessage(toQ(engine + "'s " + what + " texts were stored; Save DB keeps them."));
}

} // namespace lodestar
