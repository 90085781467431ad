#pragma once
#include "tools/runcheck.h"

#include <QStringList>

class QDialog;
class QTableWidget;

namespace lodestar {

// The two-column table of the "Verify Details" windows: columns of 150 pixels, rows of 21.
QTableWidget* makeCheckTable(const QStringList& headers, bool editable);
void fillCheckTable(QTableWidget* table, const std::vector<CheckRow>& rows);
// The window wide enough for the table's longest value, within the screen; the user may enlarge it.
void fitCheckWindow(QDialog* window, QTableWidget* table);

} // namespace lodestar
