#include "runcheckwindow.h"

#include "core/messages.h"
#include "tools/runcheck.h"
#include "widgets/qtext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lodestar {

RunCheckWindow::RunCheckWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
    , Grid(new QTableWidget(0, 2))
    , DescriptionMemo(new QPlainTextEdit)
    , CancelButton(new QPushButton(QStringLiteral("Cancel")))
    , ActionButton(new QPushButton(QStringLiteral("Submit"))) {
    setWindowTitle(QStringLiteral("Verify Details"));
    setModal(false);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setDefaultSectionSize(150);
    Grid->verticalHeader()->setDefaultSectionSize(21);
    Grid->verticalHeader()->hide();
    Grid->setMinimumSize(320, 360);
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
    setFixedSize(sizeHint());
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    connect(ActionButton, &QPushButton::clicked, this, &RunCheckWindow::ActionButtonClick);
}

void RunCheckWindow::showFor(Action action, const Profile& profile) {
    action_ = action;
    ActionButton->setText(action == Action::Submit ? QStringLiteral("Submit") : QStringLiteral("Add"));
    ActionButton->setEnabled(true);
    const auto rows = runCheckRows(profile);
    Grid->setRowCount(0);
    bool missing = false;
    for (const auto& row : rows) {
        const int r = Grid->rowCount();
        Grid->insertRow(r);
        Grid->setItem(r, 0, new QTableWidgetItem(toQ(row.name)));
        Grid->setItem(r, 1, new QTableWidgetItem(toQ(row.value)));
        missing = missing || row.missing;
    }
    QStringList description;
    for (const auto& line : profile.description)
        description << toQ(line);
    DescriptionMemo->setPlainText(description.join(QLatin1Char('\n')));
    show();
    raise();
    if (missing) {
        ActionButton->setEnabled(false);
        showMessage(MessageKind::Warning, "Please fill in the required fields(\"--Fill In--\")");
    }
}

void RunCheckWindow::ActionButtonClick() {
    close();
    if (action_ == Action::Submit)
        emit submitRequested();
    else
        emit addRequested();
}

} // namespace lodestar
