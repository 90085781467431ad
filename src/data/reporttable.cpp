#include "reporttable.h"

#include "core/error.h"
#include "core/files.h"
#include "core/foldedindex.h"
#include "core/text.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <unordered_set>
#include <utility>

namespace lodestar {

namespace {

// Line breaks inside a cell are stored as TAB (CR) and BS (LF) so a cell stays on one line: also a
// lone LF, which written as it stands would start a line of its own that reads as another cell.
std::string escapeCell(std::string text) {
    if (text.find_first_of("\r\n") == std::string::npos) return text;
    for (char& c : text)
        c = c == '\r' ? '\t' : (c == '\n' ? '\b' : c);
    return text;
}

std::string unescapeCell(std::string text) {
    if (text.find('\b') != std::string::npos)
        for (char& c : text)
            c = c == '\t' ? '\r' : (c == '\b' ? '\n' : c);
    // Cells of this table hold a single line.
    const auto lineEnd = text.find_first_of("\r\n");
    if (lineEnd != std::string::npos) text.resize(lineEnd);
    return text;
}

// Rows by engine name: an exact match first, else the first row equal ignoring case. The keys are
// views of the rows' own names, which stay in place while the index is used.
class RowIndex {
    auto engineAt() const {
        return [this](uint32_t i) -> std::string_view { return table_.rows[i][kEngineColumn]; };
    }

public:
    explicit RowIndex(ReportTable& table)
        : table_(table) {
        index_.reserve(table.rows.size());
        for (size_t i = 0; i < table.rows.size(); ++i)
            index_.add(table.rows[i][kEngineColumn], static_cast<uint32_t>(i), engineAt());
    }
    // The first row of exactly this name, else the first of the name in other letter case.
    ReportRow* find(std::string_view name) {
        int64_t exact = -1, folded = -1;
        index_.forEachMatch(name, engineAt(), [&](uint32_t i) {
            if (folded < 0 || i < folded) folded = i;
            if ((exact < 0 || i < exact) && table_.rows[i][kEngineColumn] == name) exact = i;
        });
        const int64_t row = exact >= 0 ? exact : folded;
        return row < 0 ? nullptr : &table_.rows[static_cast<size_t>(row)];
    }

private:
    ReportTable& table_;
    FoldedIndex index_;
};

void countUp(std::string& cell) {
    int n = 0;
    parseInt(cell, n);                            // a count that does not parse starts again from 0
    if (n < std::numeric_limits<int>::max()) ++n; // a count read from the file stops at the top
    cell = std::to_string(n);
}

bool splitNumber(std::string_view text, size_t from, char stop, int& value, size_t& next) {
    const size_t end = text.find(stop, from);
    if (end == std::string_view::npos) return false;
    next = end + 1;
    return parseInt(text.substr(from, end - from), value);
}

// The lines of ReportsList.ini read one at a time over a table: the first gives the size, which the
// number of lines in the whole file bounds.
class ReportLineReader {
public:
    ReportLineReader(ReportTable& table, size_t lineCount, const std::string& path)
        : table_(table)
        , lineCount_(lineCount)
        , path_(path) {}

    void add(std::string_view line) {
        if (std::exchange(first_, false)) {
            readSize(line);
            return;
        }
        int column = 0, row = 0, width = 0;
        size_t next = 0;
        if (line.starts_with("cw")) {
            if (line.size() > 3 && splitNumber(line, 3, ',', column, next) && parseInt(line.substr(next), width) &&
                column >= 0 && column < std::min(columns_, 5))
                table_.widths[static_cast<size_t>(column)] = width;
            return;
        }
        size_t textStart = 0;
        if (!splitNumber(line, 0, ',', column, next) || !splitNumber(line, next, ',', row, textStart)) return;
        // Row 0 is the fixed header; cells outside the table are ignored.
        if (column < 0 || column >= std::min(columns_, 5) || row < 1 || row >= rows_) return;
        table_.rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column)] =
            unescapeCell(std::string(line.substr(textStart)));
    }

    // A file without a single line holds no table.
    void finish() const {
        if (first_) throw corrupt();
    }

private:
    Error corrupt() const { return Error("File contains no data or corrupt file " + path_); }

    void readSize(std::string_view line) {
        if (!line.empty()) {
            const auto comma = line.find(',');
            if (comma == std::string_view::npos || !parseInt(line.substr(0, comma), columns_) ||
                !parseInt(line.substr(comma + 1), rows_))
                columns_ = rows_ = 0;
        }
        // Every stored row has at least its engine's cell line, so a size beyond the file's lines is
        // corrupt rather than a reason to allocate what it says.
        if (columns_ <= 0 || rows_ <= 0 || static_cast<size_t>(rows_) > lineCount_) throw corrupt();
        table_.rows.resize(static_cast<size_t>(rows_ - 1));
    }

    ReportTable& table_;
    size_t lineCount_;
    std::string path_;
    bool first_ = true;
    int columns_ = 0, rows_ = 0;
};

} // namespace

std::vector<ReportRow> rebuildReportRows(const Lines& engineNames) {
    return rebuildReportTable(engineNames).rows;
}

namespace {

// The positions 0 .. count - 1 in the order of the names `nameAt` gives for them, equal names in the
// order of their positions: sorting 4 bytes a name rather than the names, or the rows that hold them.
template <typename NameAt> std::vector<uint32_t> sortedPositions(size_t count, const NameAt& nameAt) {
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0U);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return nameAt(a) < nameAt(b); });
    return order;
}

} // namespace

ReportTable rebuildReportTable(const Lines& engineNames) {
    // The rows are made in their sorted order, equal names in the list's order as sortReportRows keeps
    // them: sorting the rows would move five strings a row, through a buffer half the table's size.
    const auto listed = [&](uint32_t i) -> const std::string& { return engineNames[i]; };
    ReportTable table;
    table.rows.reserve(engineNames.size());
    for (const uint32_t at : sortedPositions(engineNames.size(), listed))
        table.rows.push_back({engineNames[at], "", "0", "0", ""});
    return table;
}

void sortReportRows(std::vector<ReportRow>& rows) {
    const auto byEngine = [](const ReportRow& a, const ReportRow& b) {
        return a[kEngineColumn] < b[kEngineColumn];
    };
    // A table read back from its file is in order already; checking is far cheaper than sorting.
    if (std::is_sorted(rows.begin(), rows.end(), byEngine)) return;
    std::stable_sort(rows.begin(), rows.end(), byEngine);
}

namespace {

// True when the rows hold exactly the listed names, letter case included: nothing to add or remove.
bool rowsMatchNames(const std::vector<ReportRow>& rows, const Lines& engineNames) {
    if (rows.size() != engineNames.size()) return false;
    // Positions sorted by name rather than a view of each name: this runs while a large project is
    // being opened, at its most memory.
    const auto listed = [&](uint32_t i) -> const std::string& { return engineNames[i]; };
    const auto inRow = [&](uint32_t i) -> const std::string& { return rows[i][kEngineColumn]; };
    const auto names = sortedPositions(engineNames.size(), listed);
    const auto engines = sortedPositions(rows.size(), inRow);
    for (size_t i = 0; i < names.size(); ++i)
        if (listed(names[i]) != inRow(engines[i])) return false;
    return true;
}

} // namespace

void reconcileReportTable(ReportTable& table, const Lines& engineNames) {
    if (rowsMatchNames(table.rows, engineNames)) {
        sortReportRows(table.rows);
        return;
    }
    std::unordered_set<std::string, FoldedHash, FoldedEqual> listed(engineNames.begin(), engineNames.end());
    std::unordered_set<std::string, FoldedHash, FoldedEqual> present;
    for (const auto& row : table.rows)
        present.insert(row[kEngineColumn]);
    for (const auto& name : engineNames)
        if (present.insert(name).second) table.rows.push_back({name, "", "0", "0", ""});
    std::erase_if(table.rows, [&](const ReportRow& row) { return !listed.count(row[kEngineColumn]); });
    sortReportRows(table.rows);
}

namespace {

// A pass counts up Submitted, clears Error and stamps the date.
void recordPass(ReportRow& row, const std::string& dateText) {
    countUp(row[kSubmittedColumn]);
    row[kErrorColumn].clear();
    row[kDateColumn] = dateText;
}

} // namespace

namespace {

template <typename List>
void recordResults(ReportTable& table, const List& passed, const List& failures, const std::string& dateText) {
    RowIndex rows(table);
    for (size_t i = 0; i < passed.size(); ++i)
        if (ReportRow* row = rows.find(passed[i])) recordPass(*row, dateText);
    for (size_t i = 0; i + 1 < failures.size(); i += 2)
        if (ReportRow* row = rows.find(failures[i])) {
            countUp((*row)[kFailedColumn]);
            (*row)[kErrorColumn] = std::string(firstCharacters(failures[i + 1], kReasonLimit));
            (*row)[kDateColumn] = dateText;
        }
}

} // namespace

void recordRunResults(ReportTable& table, const Lines& passed, const Lines& failures,
                      const std::string& dateText) {
    recordResults(table, passed, failures, dateText);
}

void recordRunResults(ReportTable& table, const PackedLines& passed, const PackedLines& failures,
                      const std::string& dateText) {
    recordResults(table, passed, failures, dateText);
}

bool recordPassedSite(ReportTable& table, const std::string& engine, const std::string& dateText) {
    ReportRow* row = RowIndex(table).find(engine);
    if (row) recordPass(*row, dateText);
    return row != nullptr;
}

Lines writeReportLines(const ReportTable& table) {
    LineList out;
    out.lines.reserve(table.rows.size() * 4 + 11);
    writeReportLines(table, out);
    return std::move(out.lines);
}

void writeReportLines(const ReportTable& table, LineSink& out) {
    out.add("5," + std::to_string(table.rows.size() + 1));
    for (int c = 0; c < 5; ++c)
        out.add("cw " + std::to_string(c) + "," + std::to_string(table.widths[static_cast<size_t>(c)]));
    std::string line;
    const auto cells = [&](const auto& row, size_t r) {
        for (size_t c = 0; c < 5; ++c)
            if (!row[c].empty()) {
                line.assign(std::to_string(c)).append(",").append(std::to_string(r)).append(",");
                line.append(escapeCell(row[c]));
                out.add(line);
            }
    };
    cells(kReportHeader, 0);
    for (size_t r = 0; r < table.rows.size(); ++r)
        cells(table.rows[r], r + 1);
}

void readReportLines(const Lines& lines, ReportTable& table, const std::string& path) {
    ReportLineReader reader(table, lines.size(), path);
    for (const auto& line : lines)
        reader.add(line);
    reader.finish();
}

void saveReportTable(const std::filesystem::path& file, const ReportTable& table) {
    writeFilesAtomic({{file, {}, [&](LineSink& sink) { writeReportLines(table, sink); }}});
}

namespace {

// The rows of the lines that `forEach(take)` gives, twice: counted, then read.
template <typename ForEach> ReportTable readReportRows(ForEach&& forEach, const std::string& path) {
    size_t lineCount = 0;
    forEach([&](std::string_view) { ++lineCount; });
    // Read over empty rows, not a fresh table's: a row the file gives no engine name must not keep
    // the name the fresh table has in its place, or it would take over that engine's row.
    ReportTable table;
    ReportLineReader reader(table, lineCount, path);
    forEach([&](std::string_view line) { reader.add(line); });
    reader.finish();
    return table;
}

void finishReportTable(ReportTable& table, const Lines& engineNames) {
    for (auto& row : table.rows)
        for (const int count : {kSubmittedColumn, kFailedColumn})
            if (row[count].empty()) row[count] = "0"; // a count the file leaves out is none
    reconcileReportTable(table, engineNames);
}

} // namespace

ReportTable readReportTable(std::string text, const Lines& engineNames, const std::string& path) {
    // Read line by line from the text, without a copy of every line of a large table.
    ReportTable table = readReportRows([&](auto&& take) { forEachLine(text, take); }, path);
    text = {}; // before the reconciling, which is when a large table takes its most memory
    finishReportTable(table, engineNames);
    return table;
}

ReportTable loadReportTable(const std::filesystem::path& file, const Lines& engineNames) {
    const auto cannotOpen = [&] { return Error("Cannot open file " + file.string()); };
    std::optional<FileReader> reader;
    try {
        reader.emplace(file);
    } catch (const Error&) {
        throw cannotOpen();
    }
    // Read a part at a time: the rows of a large table are made while its text is read, and holding
    // that text whole as well would raise the program's peak by its size.
    const auto forEach = [&](auto&& take) {
        const bool whole = forEachFileLine(*reader, size_t{256} << 10, [&](std::string_view line) {
            take(line);
            return true;
        });
        if (!whole) throw cannotOpen();
    };
    ReportTable table = readReportRows(forEach, file.string());
    finishReportTable(table, engineNames);
    return table;
}

} // namespace lodestar
