/*
 * Turns report table rows into the records an HTML page shows and fills one template row block per
 * record. collectRecords splits the rows into passed and failed lists with their engines'
 * addresses, and fillRow puts a record into a copy of a block, escaping each value with
 * escapedForPage.
 */
#include "htmlrows.h"

#include "core/text.h"

namespace lodestar {

ReportRecords collectRecords(const ReportTable& table, const EngineDatabase& engines,
                             const std::string* onlyDate) {
    ReportRecords out;
    for (const auto& row : table.rows) {
        const bool passed = row[kErrorColumn].empty();
        // A failed row is taken even without a date; only a passed row needs one.
        if (passed && row[kDateColumn].empty()) continue;
        if (onlyDate && row[kDateColumn] != *onlyDate) continue;
        // The first two lines after an engine's head line are its home page and its submit page.
        const Lines block = engines.engineBlock(row[kEngineColumn]);
        ReportRecord record{passed,           row[kEngineColumn],    row[kDateColumn],   lineAt(block, 1),
                            lineAt(block, 2), row[kSubmittedColumn], row[kFailedColumn], row[kErrorColumn]};
        (passed ? out.passed : out.failed).push_back(std::move(record));
    }
    return out;
}

std::string fillRow(std::string block, const ReportRecord& r, const ReportSettings& settings) {
    replaceFirst(block, "$PASSED$", r.passed ? "Yes" : "No");
    replaceFirst(block, "$ENGINE$", escapedForPage(r.engine));
    replaceFirst(block, "$DATE$", escapedForPage(r.date));
    if (!settings.noEngineURL) replaceFirst(block, "$HOMEURL$", escapedForPage(r.homeURL));
    if (!settings.noSubmitURL) replaceFirst(block, "$SUBMISSION$", escapedForPage(r.submitURL));
    replaceFirst(block, "$XPASSED$", escapedForPage(r.submitted));
    replaceFirst(block, "$XFAILED$", escapedForPage(r.failed));
    if (!r.passed && !settings.noReason) replaceFirst(block, "$REASON$", escapedForPage(r.reason));
    // Only these three placeholders are swept out; a second occurrence of any other stays as text.
    // Since record values have their "$" written as "&#36;", the sweep never strikes text that
    // came from a record.
    for (const char* left : {"$REASON$", "$HOMEURL$", "$SUBMISSION$"})
        replaceAll(block, left, "");
    return block;
}

std::string escapedForPage(std::string_view text) {
    std::string out;
    // The input size is only a lower bound, since entities lengthen the text.
    out.reserve(text.size());
    for (const char c : text) {
        if (const char* entity = markupEntity(c))
            out += entity;
        else if (c == '$')
            out += "&#36;"; // a value never completes a placeholder of the template
        else
            out += c;
    }
    return out;
}

} // namespace lodestar
