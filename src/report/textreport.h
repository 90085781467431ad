#pragma once
#include "core/lines.h"
#include "data/reporttable.h"
#include "data/settings.h"

namespace lodestar {

// The lines of Report.txt: title lines, today's date, the engines that passed and (unless left
// out) those that failed, and the closing lines.
Lines textReportLines(const ReportTable& table, const ReportSettings& settings, const std::string& todayText,
                      const std::string& makerWebSite);

} // namespace lodestar
