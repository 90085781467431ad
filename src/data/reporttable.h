#pragma once
#include "core/lines.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace lodestar {

// One data row of the report table: Engine, Date, Submitted, Failed, Error.
using ReportRow = std::array<std::string, 5>;
enum ReportColumn { kEngineColumn = 0, kDateColumn, kSubmittedColumn, kFailedColumn, kErrorColumn };

inline const std::array<std::string, 5> kReportHeader{"Engine", "Date", "Submitted", "Failed", "Error"};
inline constexpr int kReportColumnWidth = 115;

// The per-engine results of a project: a fixed header row (not stored here) and the data rows.
struct ReportTable {
    std::array<int, 5> widths{kReportColumnWidth, kReportColumnWidth, kReportColumnWidth, kReportColumnWidth,
                              kReportColumnWidth};
    std::vector<ReportRow> rows;
};

// A fresh row per engine ("0" submitted and failed), sorted byte-wise by engine name.
ReportTable rebuildReportTable(const Lines& engineNames);
std::vector<ReportRow> rebuildReportRows(const Lines& engineNames);

// Byte-wise and case-sensitive by engine name: "Zeta" sorts before "alpha".
void sortReportRows(std::vector<ReportRow>& rows);

// Rows for engines of the list that have none are added; rows of engines no longer listed are
// removed (names compared ignoring case); then sorted.
void reconcileReportTable(ReportTable& table, const Lines& engineNames);

// A failure's reason comes from a server; this much of it is kept in the table and the file.
inline constexpr size_t kReasonLimit = 1024;

// The end of a run: passes count up Submitted and clear Error, failures (pairs of engine name and
// reason, cut to kReasonLimit characters) count up Failed and set Error; both stamp the date. Engines
// without a row are skipped.
void recordRunResults(ReportTable& table, const Lines& passed, const Lines& failures, const std::string& dateText);
void recordRunResults(ReportTable& table, const PackedLines& passed, const PackedLines& failures,
                      const std::string& dateText);

// One pass as a run records it, for an engine tried on its own; false (nothing changed) when the
// table has no row for it.
bool recordPassedSite(ReportTable& table, const std::string& engine, const std::string& dateText);

// The ReportsList.ini format: size line, "cw" width lines, one line per non-empty cell.
Lines writeReportLines(const ReportTable& table);
void writeReportLines(const ReportTable& table, LineSink& out);
// Reads over `table` (cells the file does not list keep their text); throws Error with
// "Cannot open file " / "File contains no data or corrupt file " and the path.
void readReportLines(const Lines& lines, ReportTable& table, const std::string& path);

void saveReportTable(const std::filesystem::path& file, const ReportTable& table);
// The file's text read over empty rows and reconciled with the engine list: what opening a project
// shows. A row without an engine name is dropped (unless an engine has the empty name), never given
// another's; a count the file leaves out is "0". Throws Error as readReportLines does.
ReportTable readReportTable(std::string text, const Lines& engineNames, const std::string& path);
// readReportTable of a file; "Cannot open file " and the path when it cannot be read.
ReportTable loadReportTable(const std::filesystem::path& file, const Lines& engineNames);

} // namespace lodestar
