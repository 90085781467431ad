#pragma once
#include "core/lines.h"
#include "data/reporttable.h"

#include <filesystem>
#include <string>

namespace lodestar {

// What a run gathered: engines that passed, and failures as pairs of engine name and failure text.
struct RunLists {
    Lines passed;
    Lines failed;
    size_t failureCount() const { return failed.size() / 2; }
};

// A pass: the engine's date in the date list becomes `dateText`, or the pair is appended.
void stampDate(Lines& dateList, const std::string& engine, const std::string& dateText);

// "Submitted On 12/11/2002 :: S/F 25/3"
std::string submissionLogLine(const std::string& dateText, size_t passed, size_t failed);

// The end of a run in the project: results into the report table and, when anything passed, the
// log line on top of the submission log.
void applyRunResults(Lines& log, ReportTable& table, const RunLists& lists, const std::string& dateText);

// PS.txt and FA.txt, one list entry per line.
void writeRunListFiles(const std::filesystem::path& dir, const RunLists& lists);

} // namespace lodestar
