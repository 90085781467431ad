#pragma once
#include <QDialog>

class QProgressBar;

namespace lodestar {

// ReportProgressWindow: the small "Progress" window shown while the HTML report is written.
class ReportProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportProgressWindow(QWidget* parent = nullptr);

    QProgressBar* ProgressBar;

    // The generator calls back on the UI thread, so the bar is repainted at once rather than when
    // the event loop next runs, which is after the whole report.
    void setProgress(int position, int maximum);
};

} // namespace lodestar
