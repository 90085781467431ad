#include "runcheckwindow.h"

#include "core/messages.h"
#include "tools/runcheck.h"
#include "widgets/messagebox.h"
#include "widgets/qtext.h"

#include <algorithm>

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lodestar {

RunCheckWindow::RunCheckWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , Grid(new QTableWidget(0, 2))
    , DescriptionMemo(new QPlainTextEdit)
    , CancelButton(new QPushButton(QStringLiteral("Cancel")))
    , ActionButton(new QPushButton(QStringLiteral("Submit"))) {
    setWindowTitle(QStringLiteral("Verify Details"));
    setModal(false);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Value")});
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->horizontalHeader()->setDefaultSectionSize(150);
    // The values are what the user checks before a run: the value column shows each one whole.
    Grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Grid->horizontalHeader()->setStretchLastSection(true);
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
    setSizeGripEnabled(true);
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
    fitToValues();
    show();
    raise();
    activateWindow();
    if (missing) {
        ActionButton->setEnabled(false);
        const MessageParent over(this);
        showMessage(MessageKind::Warning, "Please fill in the required fields(\"--Fill In--\")");
    }
}

void RunCheckWindow::setCheckRow(const QString& name, const QString& value, bool failed) {
    int row = 0;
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
    Grid->item(row, 0)->setForeground(failed ? QBrush(Qt::red) : QBrush());
    fitToValues();
}

void RunCheckWindow::fitToValues() {
    // Wide enough for the longest value, within the screen; the user may enlarge it further.
    Grid->resizeColumnToContents(0);
    Grid->resizeColumnToContents(1);
    const int wanted = Grid->columnWidth(0) + Grid->columnWidth(1) +
                       Grid->verticalScrollBar()->sizeHint().width() + 2 * Grid->frameWidth() +
                       layout()->contentsMargins().left() + layout()->contentsMargins().right();
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    resize(std::clamp(wanted, minimumSizeHint().width(), screen.width() - 40),
           std::min(sizeHint().height(), screen.height() - 60));
}

void RunCheckWindow::ActionButtonClick() {
    close();
    if (action_ == Action::Submit)
        emit submitRequested();
    else
        emit addRequested();
}

} // namespace lodestar
