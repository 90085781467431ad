/*
 * Builds the progress dialog that the report generator's callback updates.
 */
#include "reportprogresswindow.h"

#include "widgets/pagewidgets.h"
#include "widgets/windowplace.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace lodestar {

ReportProgressWindow::ReportProgressWindow(QWidget* parent)
    : QDialog(parent)
    , ProgressBar(named(new QProgressBar(this), "ProgressBar")) {
    setWindowTitle(QStringLiteral("Progress"));
    ProgressBar->setMinimumWidth(280);
    // A range of 0 to 0 shows a busy bar until the first setProgress gives a maximum.
    ProgressBar->setRange(0, 0);
    ProgressBar->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ProgressBar);
    makeFixedDialog(this, true);
}

void ReportProgressWindow::setProgress(int position, int maximum) {
    // The dialog appears, centred, only on the first progress call.
    if (!isVisible()) {
        show();
        centreOnScreen(this);
    }
    ProgressBar->setMaximum(maximum);
    ProgressBar->setValue(position);
    ProgressBar->repaint();
}

} // namespace lodestar
