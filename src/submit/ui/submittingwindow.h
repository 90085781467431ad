#pragma once
#include "core/lines.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <array>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace lodestar {

// The "Submitting" progress window of a run: a status line per worker, the bar, the engines that
// passed and those that failed with their failure texts. A run reports thousands of engines a
// second; what it reports is shown at the screen's pace, at most every 20 ms, and all of it at once
// by flush(), so the window ends exactly as if every report had been shown as it came.
class SubmittingWindow : public QDialog {
    Q_OBJECT
public:
    explicit SubmittingWindow(QWidget* parent = nullptr);

    std::array<QLabel*, 20> StatusLines;
    QProgressBar* ProgressBar;
    QListWidget* SuccessList; // "Successful Sites": one engine per line
    QListWidget* FailedList;  // "Failed Sites": engine name, then its failure text
    QPushButton* CancelButton;

    void reset(int maximum);
    void setStatus(int worker, const QString& text);
    void setProgress(int position, int maximum);
    void addPassed(const std::string& engine);
    void addFailed(const std::string& engine, const std::string& failureText);
    // Shows at once what has been reported and not shown yet.
    void flush();

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showSoon();

    QTimer flushTimer_;
    struct Pending {
        std::optional<int> maximum, position;
        std::array<std::optional<QString>, 20> status;
        QStringList passed, failed;
    } pending_;
};

} // namespace lodestar
