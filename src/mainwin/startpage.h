#pragma once
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lodestar {

// The start page: the project list, the open project's dates, notes and log, and the welcome box.
// While the list is empty, two lines above it say what to do first.
class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);
    ~StartPage() override;

    QLabel* FirstStepsLabel;
    QListWidget* ProjectList;
    QPushButton* NewButton;
    QPushButton* OpenButton;
    QLabel* DateLabel; // date of the project's last save
    QPlainTextEdit* NotesMemo;
    QPlainTextEdit* LogMemo;
    QPlainTextEdit* WelcomeMemo;

private:
    void showFirstStepsWhenEmpty();
};

} // namespace lodestar
