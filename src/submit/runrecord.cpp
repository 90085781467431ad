/*
 * Records a run's results: `RunResults` gathers passes, failures, refusals and IndexNow lines
 * while stamping dates, pass times and ticks through a `RunTarget`. `finishRun` then writes PS.txt
 * and FA.txt, fills the report table and log, and calls `save`. For an engine's IndexNow line and
 * pass time to be recorded, its `noteIndexNowUrls` must come before its `pass`.
 */
#include "runrecord.h"

#include "core/files.h"
#include "indexnow.h"

#include <algorithm>

namespace lodestar {

std::string submissionLogLine(const std::string& dateText, size_t passed, size_t failed) {
    return "Submitted On " + dateText + " :: S/F " + std::to_string(passed) + "/" + std::to_string(failed);
}

void applyRunResults(Lines& log, ReportTable& table, const RunLists& lists, const std::string& dateText) {
    recordRunResults(table, lists.passed, lists.failed, dateText);
    // The report table is updated even when this returns early and leaves the log as it was.
    if (lists.passed.empty() && lists.indexNowSent.empty()) return;
    // The IndexNow lines go in first and the summary line then goes in front of them. With log
    // [old] and sent [A, B], the log becomes [S, A, B, old].
    log.insert(log.begin(), lists.indexNowSent.begin(), lists.indexNowSent.end());
    log.insert(log.begin(), submissionLogLine(dateText, lists.passed.size(), lists.failureCount()));
}

void writeRunListFiles(const std::filesystem::path& dir, const RunLists& lists) {
    writeLinesFile(dir / "PS.txt", lists.passed);
    writeLinesFile(dir / "FA.txt", lists.failed);
}

std::string summaryLine(const RunSummary& summary) {
    return std::to_string(summary.passed) + " passed, " + std::to_string(summary.failed) + " failed, " +
           std::to_string(summary.refused) + " refused";
}

RunResults::RunResults(RunTarget& target, std::string dateText)
    : target_(target)
    , dateText_(std::move(dateText))
    , passTime_(formatUtcTime(nowUtc())) {}

void RunResults::pass(const std::string& engine) {
    lists_.passed.push_back(engine);
    // Only engines with a noted IndexNow line get a pass time; every passing engine gets the date
    // and is unticked.
    if (const auto line = indexNowLines_.find(engine); line != indexNowLines_.end()) {
        lists_.indexNowSent.push_back(line->second);
        target_.stampPassTime(engine, passTime_);
    }
    target_.stampDate(engine, dateText_);
    target_.untick(engine);
    ++summary_.passed;
}

void RunResults::noteIndexNowUrls(const std::string& engine, size_t count,
                                  const std::vector<std::string>& unsendable) {
    std::string line = "IndexNow " + engine + ": " + std::to_string(count) + " URLs";
    if (!unsendable.empty()) {
        // A few named, each on this one line whatever bytes it holds; the count says how many in all.
        constexpr size_t kNamed = 3;
        line += "; " + std::to_string(unsendable.size()) + " left out that cannot be sent: ";
        // With 5 unsendable pages, the first 3 are named and then " and 2 more" follows.
        for (size_t i = 0; i < std::min(unsendable.size(), kNamed); ++i)
            line += (i ? ", " : "") + percentEncodedUrl(unsendable[i], true);
        if (unsendable.size() > kNamed) line += " and " + std::to_string(unsendable.size() - kNamed) + " more";
    }
    // A later note for the same engine replaces the earlier line.
    indexNowLines_[engine] = std::move(line);
}

void RunResults::noteNothingChanged(const std::string& engine) {
    // Goes straight into the sent list without waiting for a pass.
    lists_.indexNowSent.push_back("IndexNow " + engine + ": " + std::string(kNothingChanged));
}

void RunResults::fail(const std::string& engine, const std::string& failureText) {
    // Name and text alternate in one list, which is why `failureCount` halves its size.
    lists_.failed.push_back(engine);
    lists_.failed.push_back(failureText);
    ++summary_.failed;
}

void RunResults::refuse(const std::string& engine, bool keepTick) {
    if (!keepTick) target_.untick(engine);
    ++summary_.refused;
}

std::string finishRun(const std::filesystem::path& home, const RunResults& results, Lines& log, ReportTable& table,
                      const std::function<void()>& save) {
    std::string failure;
    // The write failure is caught so that the log, the table and the save still happen.
    try {
        writeRunListFiles(home, results.lists());
    } catch (const std::exception& e) {
        failure = e.what();
    }
    applyRunResults(log, table, results.lists(), results.dateText());
    save();
    return failure;
}

} // namespace lodestar
