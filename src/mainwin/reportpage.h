#pragma once
#include "data/reporttable.h"

#include <QWidget>

#include <vector>

class QAction;
class QLabel;
class QTableView;

namespace lodestar {

class ReportTableModel;

// The report page: how the last run ended, then one row of results per engine.
class ReportPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportPage(QWidget* parent = nullptr);

    QLabel* RunSummaryLabel; // hidden until a run of the open project has ended
    QTableView* Grid1;       // over a ReportTableModel
    // The grid's right-click menu.
    QAction* ResetReportM;
    QAction* GenerateHtmlReportM;
    QAction* GenerateTxtReportM;
    QAction* RetryLaterM;

    // Shows the table: its data rows below the fixed header row, and its column widths.
    void showTable(const ReportTable& table);
    // Replaces every data row; the header row stays. A failure's reason is shown as a person reads it,
    // the table keeping the text as stored.
    void setRows(const std::vector<ReportRow>& rows);
    // The line above the table; an empty text hides it.
    void showRunSummary(const QString& text);

protected:
    // The table's viewport shown or changing size fits the columns again.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitColumns();

    ReportTableModel* rows_;
};

} // namespace lodestar
