#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

namespace lodestar {

class LazyBrowser;

// The Engine Builder's "Submit Verification" sheet: a test submission to one engine, judged by eye in
// its browser.
class VerificationSheet : public QWidget {
    Q_OBJECT
public:
    explicit VerificationSheet(QWidget* parent = nullptr);

    QPushButton* SubmitButton;
    QPushButton* StopButton;
    QLabel* SuccessLabel;
    QPushButton* YesButton;
    LazyBrowser* Browser;
};

} // namespace lodestar
