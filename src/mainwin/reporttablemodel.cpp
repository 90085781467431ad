/*
 * Serves the report rows to a Qt view. rowCount and columnCount take their sizes from rows_ and
 * kReportHeader, and data turns one stored cell into the text for both display and tool tip.
 * headerData names the columns, and setRows swaps the rows either in place or with a full model
 * reset.
 */
#include "reporttablemodel.h"

#include "submit/submissionrun.h"
#include "widgets/qtext.h"

namespace lodestar {

void ReportTableModel::setRows(const std::vector<ReportRow>& rows) {
    // With the same row count, one dataChanged over the whole rectangle is enough, so views keep
    // their selection and scroll position. The empty case is skipped because index(-1, …) would be
    // invalid.
    if (rows.size() == rows_.size()) {
        rows_ = rows;
        if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    beginResetModel();
    rows_ = rows;
    endResetModel();
}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kReportHeader.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole) ||
        static_cast<size_t>(index.row()) >= rows_.size())
        return {};
    const std::string& cell = rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    // The Error column shows failureForPeople of the stored text, and every other column shows the
    // text unchanged. Both the display role and the tool tip role reach this line, so a tool tip
    // is always the cell's whole text.
    return toQ(index.column() == kErrorColumn ? failureForPeople(cell) : cell);
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        static_cast<size_t>(section) >= kReportHeader.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return toQ(kReportHeader[static_cast<size_t>(section)]);
}

Qt::ItemFlags ReportTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

} // namespace lodestar
