/*
 * Builds the lines of the plain-text report. A single pass over the table sorts engines into
 * passed and failed lists, and the title, date, sections and closing lines are then laid out
 * around them.
 */
#include "textreport.h"

#include "core/datetext.h"

namespace lodestar {

Lines textReportLines(const ReportTable& table, const ReportSettings& settings, const std::string& todayText,
                      const std::string& makerWebSite) {
    const std::string onlyDate = settings.onlyThisDate ? formatDate(settings.date) : std::string();
    Lines passed, failed;
    for (const auto& row : table.rows) {
        if (settings.onlyThisDate && row[kDateColumn] != onlyDate) continue;
        // A row with an Error but a Failed count of "0", or with no Error and Submitted "0", lands
        // in neither list.
        if (row[kErrorColumn].empty() && row[kSubmittedColumn] != "0") passed.push_back(row[kEngineColumn]);
        if (!row[kErrorColumn].empty() && row[kFailedColumn] != "0") failed.push_back(row[kEngineColumn]);
    }
    Lines out{settings.headerTitle.empty() ? "Lodestar Report" : settings.headerTitle};
    if (!settings.subTitle.empty()) out.push_back(settings.subTitle);
    out.insert(out.end(), {todayText, "", "Successful Submissions", "-----"});
    out.insert(out.end(), passed.begin(), passed.end());
    out.emplace_back();
    // The heading of the failed section goes too, not just its names.
    if (!settings.noFailed) {
        out.insert(out.end(), {"Failed Submissions", "-----"});
        out.insert(out.end(), failed.begin(), failed.end());
        out.emplace_back();
    }
    out.insert(out.end(), {"Auto Generated Report by Lodestar", makerWebSite});
    return out;
}

} // namespace lodestar
