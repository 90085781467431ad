#pragma once
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace lodestar {

// The "New Database" window of the Engine Builder, also shown by "DB Info": the name of a new engine
// DB project and its two version lines. Its fields keep what was typed between showings.
class NewDatabaseWindow : public QWidget {
    Q_OBJECT
public:
    explicit NewDatabaseWindow(QWidget* parent = nullptr);

    void clearName();

signals:
    // "OK": the builder starts the new database and closes the window when it took the name.
    void newDatabaseRequested(const QString& name, const QString& databaseVersion, const QString& programVersion);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* NameEdit;
    QCheckBox* AddCheck;
    QLineEdit* ProgramVersionEdit;
    QLineEdit* DatabaseVersionEdit;
    QPushButton* CancelButton;
    QPushButton* OkButton;
};

} // namespace lodestar
