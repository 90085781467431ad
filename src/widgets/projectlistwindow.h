#pragma once
#include "core/lines.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace lodestar {

// What the program's open windows share: a name field with its "Open" button, the list "Projects:"
// filled afresh at every showing (a click on an entry copies it into the field) and "Delete" below.
// A fixed window that stays on top and opens centred.
class ProjectListWindow : public QWidget {
    Q_OBJECT
public:
    // `entries` lists what the window offers, each time it is filled.
    ProjectListWindow(const QString& title, std::function<Lines()> entries, QWidget* parent = nullptr);

    QLineEdit* NameEdit;
    QPushButton* OpenButton;
    QListWidget* ProjectsList;
    QPushButton* DeleteButton;

    void fillProjectsList();
    // The entry selected in the list, or empty.
    std::string selectedEntry() const;

signals:
    // "Open": the owner opens the name typed, and closes the window when that worked.
    void openRequested(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<Lines()> entries_;
};

} // namespace lodestar
