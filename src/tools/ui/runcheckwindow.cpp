/*
 * Builds the non-modal, always-on-top "Verify Details" dialog that lists a profile's check rows
 * before a submit or an add. showFor fills the table and the description, shows the window and
 * disables the action while any row is missing. setCheckRow later adds or updates rows for checks
 * made apart from the profile, and fits the window again each time. The action button closes the
 * window and emits the signal for the action given to the last showFor call.
 */
#include "runcheckwindow.h"

#include "checktable.h"
#include "core/messages.h"
#include "widgets/messagebox.h"
#include "widgets/qtext.h"

#include <algorithm>

#include <QBrush>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lodestar {

RunCheckWindow::RunCheckWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , Grid(makeCheckTable({QStringLiteral("Name"), QStringLiteral("Value")}, false))
    , DescriptionMemo(new QPlainTextEdit)
    , CancelButton(new QPushButton(QStringLiteral("Cancel")))
    , ActionButton(new QPushButton(QStringLiteral("Submit"))) {
    setWindowTitle(QStringLiteral("Verify Details"));
    setModal(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    buttons->addWidget(ActionButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid);
    layout->addWidget(new QLabel(QStringLiteral("Description")));
    layout->addWidget(DescriptionMemo);
    layout->addLayout(buttons);
    DescriptionMemo->setMaximumHeight(80);
    setSizeGripEnabled(true);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(ActionButton, &QPushButton::clicked, this, &RunCheckWindow::ActionButtonClick);
}

void RunCheckWindow::showFor(Action action, const Profile& profile) {
    action_ = action;
    // The button is enabled again on every call because an earlier showing with missing fields
    // left it disabled.
    ActionButton->setText(action == Action::Submit ? QStringLiteral("Submit") : QStringLiteral("Add"));
    ActionButton->setEnabled(true);
    const auto rows = runCheckRows(profile);
    fillCheckTable(Grid, rows);
    // Computed from the rows before the window is shown, but acted on only afterwards, once the
    // window is on screen.
    const bool missing = std::any_of(rows.begin(), rows.end(), [](const CheckRow& row) { return row.missing; });
    QStringList description;
    for (const auto& line : profile.description)
        description << toQ(line);
    DescriptionMemo->setPlainText(description.join(QLatin1Char('\n')));
    fitCheckWindow(this, Grid);
    show();
    raise();
    activateWindow();
    // The window has already been shown, raised and activated before this point, so the warning
    // about empty fields comes up with the dialog visible and its action already disabled.
    if (missing) {
        ActionButton->setEnabled(false);
        const MessageParent over(this);
        showMessage(MessageKind::Warning, "Please fill in the required fields(\"--Fill In--\")");
    }
}

void RunCheckWindow::setCheckRow(const QString& name, const QString& value, bool failed) {
    int row = 0;
    // A linear search by the name in column 0. When the name is absent, row stops at rowCount and
    // the next step appends a row there: with 5 rows and no match, row becomes 5 and row 5 is
    // inserted.
    while (row < Grid->rowCount() && Grid->item(row, 0)->text() != name)
        ++row;
    if (row == Grid->rowCount()) {
        Grid->insertRow(row);
        Grid->setItem(row, 0, new QTableWidgetItem(name));
        Grid->setItem(row, 1, new QTableWidgetItem);
    }
    QTableWidgetItem* item = Grid->item(row, 1);
    item->setText(value);
    item->setToolTip(value);
    item->setForeground(failed ? QBrush(Qt::red) : QBrush());
    // Both cells are recoloured, so a check that failed before and passes now goes back to the
    // default brush.
    Grid->item(row, 0)->setForeground(failed ? QBrush(Qt::red) : QBrush());
    fitCheckWindow(this, Grid);
    // Below the profile's rows it lies beyond the table's end on a small screen; a failure must be seen.
    if (failed) Grid->scrollToItem(item);
}

// close() runs before the signal, so the window is already hidden when the receiver starts the run
// or the add.
void RunCheckWindow::ActionButtonClick() {
    close();
    if (action_ == Action::Submit)
        emit submitRequested();
    else
        emit addRequested();
}

} // namespace lodestar
