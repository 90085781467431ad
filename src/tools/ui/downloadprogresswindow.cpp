/*
 * Shows one download's progress in a bar whose int range may be too small for byte counts.
 * setMaximum stores the full length, and both it and setPosition go through scaled, which counts
 * in units of 1024 bytes once the length passes int's maximum. reset clears the stored length, so
 * a new download is not clamped or scaled by the previous one's. Cancel, the close box and Escape
 * all emit cancelRequested.
 */
#include "downloadprogresswindow.h"

#include "widgets/pagewidgets.h"
#include "widgets/windowplace.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace lodestar {

namespace {
// The largest value the bar's int range can hold.
constexpr quint64 kLargestBar = static_cast<quint64>(std::numeric_limits<int>::max());
}

DownloadProgressWindow::DownloadProgressWindow(QWidget* parent)
    : QDialog(parent)
    , ProgressBar(named(new QProgressBar(this), "ProgressBar"))
    , CancelButton(named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton")) {
    setWindowTitle(QStringLiteral("Progress"));
    ProgressBar->setMinimumWidth(280);
    reset();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar);
    layout->addWidget(CancelButton, 0, Qt::AlignCenter);
    makeFixedDialog(this, true);
    connect(CancelButton, &QPushButton::clicked, this, &DownloadProgressWindow::cancelRequested);
}

// The unit depends on maximum_, so positions after setMaximum use the same unit as the maximum.
// For example, a length of 3221225472 exceeds 2147483647, so the bar's maximum becomes 3145728.
int DownloadProgressWindow::scaled(quint64 bytes) const {
    return static_cast<int>(maximum_ > kLargestBar ? bytes / 1024 : bytes);
}

void DownloadProgressWindow::reset() {
    maximum_ = 0;
    // A range of 0 to 100 with value 0 shows an empty bar until setMaximum sets the real range.
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
}

void DownloadProgressWindow::setMaximum(quint64 bytes) {
    maximum_ = bytes;
    ProgressBar->setMaximum(scaled(bytes));
}

void DownloadProgressWindow::setPosition(quint64 bytes) {
    // A position is clamped to the known length, so the bar never passes its maximum; for example,
    // length 1000 and 1200 bytes received show 1000. With no length known (0), the bytes pass
    // unchanged.
    ProgressBar->setValue(scaled(std::min(bytes, maximum_ ? maximum_ : bytes)));
}

void DownloadProgressWindow::closeEvent(QCloseEvent* event) {
    // The program hides the window when a download ends; only the user's close aborts.
    if (event->spontaneous()) emit cancelRequested();
    QDialog::closeEvent(event);
}

// Escape reaches reject, which emits cancelRequested before the dialog is hidden.
void DownloadProgressWindow::reject() {
    emit cancelRequested();
    QDialog::reject();
}

} // namespace lodestar
