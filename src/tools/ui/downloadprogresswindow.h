#pragma once
#include <QDialog>

class QProgressBar;
class QPushButton;

namespace lodestar {

// DownloadProgressWindow: the "Progress" window of one database download, with its Cancel.
class DownloadProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit DownloadProgressWindow(QWidget* parent = nullptr);

    QProgressBar* ProgressBar;
    QPushButton* CancelButton;

    // A new download: an empty bar until its header gives the length.
    void reset();
    // Content-Length and bytes received can pass what an int holds; the bar counts in kibibytes then.
    void setMaximum(quint64 bytes);
    void setPosition(quint64 bytes);

signals:
    // "Cancel" or the close box: the running download is to be aborted.
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    int scaled(quint64 bytes) const;
    quint64 maximum_ = 0;
};

} // namespace lodestar
