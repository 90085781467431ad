#include "reportpage.h"

#include "core/ui/qtext.h"
#include "pagewidgets.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lodestar {

ReportPage::ReportPage(QWidget* parent)
    : QWidget(parent)
    , Grid1(named(new QTableWidget(0, static_cast<int>(kReportHeader.size()), this), "Grid1")) {
    QStringList header;
    for (const auto& caption : kReportHeader)
        header << toQ(caption);
    Grid1->setHorizontalHeaderLabels(header);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->verticalHeader()->hide();
    Grid1->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid1);
}

void ReportPage::setRows(const std::vector<ReportRow>& rows) {
    Grid1->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(row.size()); ++c)
            Grid1->setItem(r, c, new QTableWidgetItem(toQ(row[static_cast<size_t>(c)])));
    }
}

} // namespace lodestar
