#pragma once
#include "data/reporttable.h"

#include <QWidget>

#include <vector>

class QAction;
class QTableWidget;

namespace lodestar {

// The report page: one row of results per engine.
class ReportPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportPage(QWidget* parent = nullptr);

    QTableWidget* Grid1;
    // The grid's right-click menu.
    QAction* ResetReportM;
    QAction* GenerateHtmlReportM;
    QAction* GenerateTxtReportM;
    QAction* RetryLaterM;

    // Shows the table: its data rows below the fixed header row, and its column widths.
    void showTable(const ReportTable& table);
    // Replaces every data row; the header row stays.
    void setRows(const std::vector<ReportRow>& rows);
};

} // namespace lodestar
