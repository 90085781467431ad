#pragma once
#include "data/reporttable.h"

#include <QAbstractTableModel>

#include <vector>

namespace lodestar {

// The report table's rows as the report page's grid shows them. A cell's text is made only when the
// grid asks for it, for the rows on screen: a table of 50,000 engines costs no more to show than one
// of fifty. The Error column shows a failure as a person reads it; every cell's tool tip is its whole
// text, as a server's reason is often wider than its column.
class ReportTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Replaces the rows. A table of as many rows as before is changed in place, so the selection and
    // the place the grid is scrolled to stay (the end of a run); another one is shown anew.
    void setRows(const std::vector<ReportRow>& rows);
    const std::vector<ReportRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<ReportRow> rows_;
};

} // namespace lodestar
