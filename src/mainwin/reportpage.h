#pragma once
#include "report/reporttable.h"

#include <QWidget>

#include <vector>

class QTableWidget;

namespace lodestar {

// The report page: one row of results per engine.
class ReportPage : public QWidget {
    Q_OBJECT
public:
    explicit ReportPage(QWidget* parent = nullptr);

    QTableWidget* Grid1;

    // Replaces every data row; the header row stays.
    void setRows(const std::vector<ReportRow>& rows);
};

} // namespace lodestar
