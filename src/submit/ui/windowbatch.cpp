#include "windowbatch.h"

#include "windowrun.h"
#include "windowrunhost.h"

#include "core/messages.h"

#include <QMetaObject>

namespace lodestar {

WindowBatch::WindowBatch(WindowRunHost& main, WindowRun& run, std::filesystem::path home)
    : main_(main)
    , run_(run)
    , home_(std::move(home)) {
    // Queued, so the next project is opened once the finished run has fully unwound.
    connect(&run_, &WindowRun::finished, this, &WindowBatch::runFinished, Qt::QueuedConnection);
}

void WindowBatch::start(const std::vector<BatchEntry>& entries) {
    if (run_.running()) return;
    queue_.start(entries, home_);
    results_.clear();
    if (!queue_.empty()) submitFront();
}

void WindowBatch::submitFront() {
    for (;;) {
        if (main_.openBatchProject(queue_.front())) break;
        // A project that cannot be opened whole was named in a message; the batch goes on.
        results_.push_back(queue_.front() + ": not opened");
        if (!queue_.next()) {
            finishBatch();
            return;
        }
    }
    main_.showRunStatus("Batch: project " + std::to_string(queue_.position()) + " of " +
                        std::to_string(queue_.total()) + ", " + queue_.front());
    emit projectStarting();
    run_.start();
}

void WindowBatch::runFinished() {
    if (queue_.empty()) return; // a run of the open project alone
    results_.push_back(queue_.front() + ": " + summaryLine(run_.lastSummary()));
    if (queue_.next())
        submitFront();
    else
        finishBatch();
}

void WindowBatch::finishBatch() {
    std::string text = "Batch done:";
    for (const auto& line : results_)
        text += "\n" + line;
    main_.showRunStatus("Batch done: " + std::to_string(results_.size()) + " projects");
    showMessage(MessageKind::Information, text);
}

} // namespace lodestar
