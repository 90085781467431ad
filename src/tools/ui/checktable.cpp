/*
 * Builds, fills and sizes the two-column table in which the check windows show CheckRows.
 * makeCheckTable sets up an empty table and fillCheckTable replaces its rows. fitCheckWindow
 * measures the filled columns, so it belongs after filling.
 */
#include "checktable.h"

#include "widgets/qtext.h"

#include <QDialog>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>

namespace lodestar {

// The table is created without a parent; the caller's layout or widget must take ownership of it.
QTableWidget* makeCheckTable(const QStringList& headers, bool editable) {
    auto* table = new QTableWidget(0, 2);
    table->setHorizontalHeaderLabels(headers);
    if (!editable) table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setDefaultSectionSize(150);
    // The values are what the user checks: the value column shows each one whole.
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setDefaultSectionSize(21);
    table->verticalHeader()->hide();
    table->setMinimumSize(320, 360);
    return table;
}

void fillCheckTable(QTableWidget* table, const std::vector<CheckRow>& rows) {
    // Clearing first means a second call replaces the rows instead of appending to them.
    table->setRowCount(0);
    for (const auto& row : rows) {
        const int r = table->rowCount();
        table->insertRow(r);
        table->setItem(r, 0, new QTableWidgetItem(toQ(row.name)));
        table->setItem(r, 1, new QTableWidgetItem(toQ(row.value)));
    }
}

void fitCheckWindow(QDialog* window, QTableWidget* table) {
    table->resizeColumnToContents(0);
    table->resizeColumnToContents(1);
    const QMargins margins = window->layout()->contentsMargins();
    // Width that shows both columns whole: both columns, the vertical scroll bar, the frame on
    // each side and the layout's left and right margins.
    const int wanted = table->columnWidth(0) + table->columnWidth(1) +
                       table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth() + margins.left() +
                       margins.right();
    // A window not yet on any screen is sized as if the screen were 1280 by 720.
    const QRect screen = window->screen() ? window->screen()->availableGeometry() : QRect(0, 0, 1280, 720);
    // Width lies between the window's minimum width and the screen less 40; for example, a wanted
    // width of 1500 on a 1280-wide screen gives 1240. Height is the size hint, capped at the
    // screen height less 60.
    window->resize(std::clamp(wanted, window->minimumSizeHint().width(), screen.width() - 40),
                   std::min(window->sizeHint().height(), screen.height() - 60));
}

} // namespace lodestar
