#pragma once
#include <QWidget>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace lodestar {

// The start page: the project list, the open project's dates, notes and log, and the welcome box.
class StartPage : public QWidget {
    Q_OBJECT
public:
    explicit StartPage(QWidget* parent = nullptr);

    QListWidget* ProjectList;
    QPushButton* NewButton;
    QPushButton* OpenButton;
    QLabel* DateLabel; // date of the project's last save
    QPlainTextEdit* NotesMemo;
    QPlainTextEdit* LogMemo;
    QPlainTextEdit* WelcomeMemo;
};

} // namespace lodestar
