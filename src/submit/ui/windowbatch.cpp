#include "windowbatch.h"

#include "windowrun.h"
#include "windowrunhost.h"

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
    if (!queue_.empty()) submitFront();
}

void WindowBatch::submitFront() {
    for (;;) {
        if (main_.openBatchProject(queue_.front())) break;
        // A project that cannot be opened whole was named in a message; the batch goes on.
        if (!queue_.next()) return;
    }
    emit projectStarting();
    run_.start();
}

void WindowBatch::runFinished() {
    if (!queue_.empty() && queue_.next()) submitFront();
}

} // namespace lodestar
