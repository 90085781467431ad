#pragma once
#include "data/enginedb.h"
#include "data/reporttable.h"
#include "data/settings.h"

#include <string>
#include <string_view>
#include <vector>

namespace lodestar {

// One report table row taken into the HTML report, with its engine's addresses.
struct ReportRecord {
    bool passed = false;
    std::string engine, date, homeURL, submitURL, submitted, failed, reason;
};

struct ReportRecords {
    std::vector<ReportRecord> passed, failed;
};

// In table order: a row with an empty Error passed and is taken only when it has a date; a row with
// an Error failed. With `onlyDate` set, only rows of exactly that date text are taken.
ReportRecords collectRecords(const ReportTable& table, const EngineDatabase& engines, const std::string* onlyDate);

// A copy of a row block filled for one record: each row placeholder fills its first occurrence,
// then every "$REASON$", "$HOMEURL$" and "$SUBMISSION$" left over is removed.
std::string fillRow(std::string block, const ReportRecord& record, const ReportSettings& settings);

// Text that comes from engines and servers, made safe to put into a page: HTML-escaped, and "$"
// written as "&#36;" so that a reason such as "$PASS$" is never filled in by the page.
std::string escapedForPage(std::string_view text);

} // namespace lodestar
