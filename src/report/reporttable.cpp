/*
 * Builds a fresh report table: one row per engine name, with zero counts, sorted byte-wise by
 * name.
 */
#include "reporttable.h"

#include <algorithm>

namespace lodestar {

std::vector<ReportRow> rebuildReportRows(const Lines& engineNames)
{
    std::vector<ReportRow> rows;
    rows.reserve(engineNames.size());
    // A duplicate name gives two rows, which the stable sort keeps in input order.
    for (const auto& name : engineNames)
        rows.push_back({name, "", "0", "0", ""});
    // Byte-wise and case-sensitive: "Zeta" sorts before "alpha".
    std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) { return a[0] < b[0]; });
    return rows;
}

} // namespace lodestar
