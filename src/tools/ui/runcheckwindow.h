#pragma once
#include "data/profile.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace lodestar {

// RunCheckWindow: the run check window ("Verify Details") shown before a run starts or a project joins the
// batch list. It lists the profile and will not go on while a required field is empty.
class RunCheckWindow : public QDialog {
    Q_OBJECT
public:
    enum class Action { Submit, Add };

    explicit RunCheckWindow(QWidget* parent = nullptr);

    QTableWidget* Grid;
    QPlainTextEdit* DescriptionMemo;
    QPushButton* CancelButton;
    QPushButton* ActionButton;

    // Fills the table from the profile and shows the window with the action's caption.
    void showFor(Action action, const Profile& profile);
    // A row of a check made apart from the profile (the IndexNow key file), added below the profile's
    // rows or updated; a failed check is shown in red and warns, but never disables the action.
    void setCheckRow(const QString& name, const QString& value, bool failed);
    Action action() const { return action_; }

signals:
    void submitRequested();
    void addRequested();

private:
    void ActionButtonClick();

    Action action_ = Action::Submit;
};

} // namespace lodestar
