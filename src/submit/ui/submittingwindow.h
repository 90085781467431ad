#pragma once
#include "core/lines.h"

#include <QDialog>

#include <array>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace lodestar {

// The "Submitting" progress window of a run: a status line per worker, the bar, the engines that
// passed and those that failed with their failure texts.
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

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace lodestar
