// The Engine Builder's test run: "Submit and Save" sends every ticked engine of the builder's list, one
// after the other, with the profile of the project open in the main window, and keeps each engine's
// request and the engine's answer in the project's capture folder; the "Submit Verification" sheet's
// single-site check and "Yes".
#include "enginebuilderwindow.h"

#include "builder/testsubmission.h"
#include "builderhost.h"
#include "core/error.h"
#include "core/files.h"
#include "core/messages.h"
#include "net/httpclient.h"
#include "verificationsheet.h"
#include "widgets/backgroundwork.h"
#include "widgets/qtext.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>

#include <memory>

namespace lodestar {

namespace {

const char* const kRunGoingOn = "A submission run is going on. Test submissions can start when it has ended.";

} // namespace

void EngineBuilderWindow::connectTestRun() {
    connect(SubmitSaveM, &QAction::triggered, this, &EngineBuilderWindow::SubmitSaveClick);
    connect(CancelSubmissionM, &QAction::triggered, this, &EngineBuilderWindow::CancelSubmissionClick);
    connect(Verification->SubmitButton, &QPushButton::clicked, this, &EngineBuilderWindow::siteCheckRequested);
    connect(Verification->YesButton, &QPushButton::clicked, this, &EngineBuilderWindow::YesClick);
}

void EngineBuilderWindow::siteChecked() {
    Verification->YesButton->setEnabled(true);
}

void EngineBuilderWindow::SubmitSaveClick() {
    if (!host_ || !testFolder_.empty()) return;
    if (host_->submissionRunning()) {
        showMessage(MessageKind::Information, kRunGoingOn);
        return;
    }
    const std::string project = host_->projectDir();
    if (project.empty()) {
        showMessage(MessageKind::Information, "Please save a profile first.");
        return;
    }
    if (showMessage(MessageKind::Warning, "Your current open profile will be used for submitting. Continue?",
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    const std::string folder = project + "Saved/";
    std::error_code error;
    std::filesystem::create_directory(folder, error);
    if (error) {
        showMessage(MessageKind::Error, "Cannot create folder " + folder + ": " + error.message());
        return;
    }
    testFolder_ = folder;
    testIndex_ = 0;
    Verification->YesButton->setEnabled(true);
    testCategories_ = host_->selectedCategories();
    testStopped_ = false;
    CancelSubmissionM->setEnabled(true);
    SubmitSaveM->setEnabled(false);
    testNextEngine();
}

void EngineBuilderWindow::testNextEngine() {
    try {
        // The list is read afresh for each engine: edits made while a request waits count from the next one.
        for (; !testStopped_ && testIndex_ < EngineList->count(); ++testIndex_) {
            QListWidgetItem* item = EngineList->item(testIndex_);
            if (item->checkState() != Qt::Checked) continue;
            EngineList->setCurrentItem(item);
            const std::string name = fromQ(item->text());
            const Profile profile = host_->currentProfile();
            const RequestOutcome outcome = buildRequest(
                testRequestInputs(db_, name, profile, testCategories_, host_->dateList(), today(),
                                  TestVariant{[this, name] { return host_->showSiteCategory(name); }}));
            lastTested_ = name;
            if (keepTestOutcome(testFolder_, name, outcome)) return sendTest(name, outcome.record);
        }
    } catch (const Error& e) {
        endTestRun(e.what());
        return;
    }
    endTestRun({});
}

void EngineBuilderWindow::sendTest(const std::string& name, const Lines& record) {
    const int timeout = host_->connection().timeout;
    auto capture = std::make_shared<Lines>();
    testWork_->start(
        [this, record, timeout, capture] {
            try {
                *capture = sendTestRecord(*testClient_, record, timeout, testStopped_);
            } catch (const Error& e) {
                *capture = failureCapture(e.what());
            }
        },
        [this, name, capture] {
            try {
                if (!capture->empty()) writeLinesFile(captureFile(testFolder_, name), *capture);
            } catch (const Error& e) {
                endTestRun(e.what());
                return;
            }
            ++testIndex_;
            testNextEngine();
        },
        [this] { testClient_->abort(); });
}

void EngineBuilderWindow::endTestRun(const std::string& failure) {
    const std::string folder = std::exchange(testFolder_, {});
    SubmitSaveM->setEnabled(true);
    // A capture that could not be written ends the run; the message says why instead.
    if (failure.empty())
        showMessage(MessageKind::Information, "Pages Saved to: " + folder);
    else
        showMessage(MessageKind::Error, failure);
}

void EngineBuilderWindow::CancelSubmissionClick() {
    testStopped_ = true;
    testWork_->cancel();
    CancelSubmissionM->setEnabled(false);
}

void EngineBuilderWindow::YesClick() {
    if (lastTested_.empty()) {
        statusBar()->showMessage(QStringLiteral("No engine has been tested yet."));
    } else if (host_ && host_->recordPassedSite(lastTested_)) {
        statusBar()->showMessage(toQ(lastTested_ + " was added as a Passed site on the Report Grid."));
    } else {
        statusBar()->showMessage(
            toQ(lastTested_ + " has no row on the Report Grid: the engine database in use does not hold it."));
    }
}

} // namespace lodestar
