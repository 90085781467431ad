#pragma once
#include "core/lines.h"

#include <array>
#include <string>
#include <vector>

namespace lodestar {

// One data row of the report table: Engine, Date, Submitted, Failed, Error.
using ReportRow = std::array<std::string, 5>;

inline const std::array<std::string, 5> kReportHeader{"Engine", "Date", "Submitted", "Failed", "Error"};

// A fresh row per engine ("0" submitted and failed), sorted byte-wise by engine name.
std::vector<ReportRow> rebuildReportRows(const Lines& engineNames);

} // namespace lodestar
