#include "runrecord.h"

#include "core/files.h"

namespace lodestar {

std::string submissionLogLine(const std::string& dateText, size_t passed, size_t failed) {
    return "Submitted On " + dateText + " :: S/F " + std::to_string(passed) + "/" + std::to_string(failed);
}

void applyRunResults(Lines& log, ReportTable& table, const RunLists& lists, const std::string& dateText) {
    recordRunResults(table, lists.passed, lists.failed, dateText);
    if (lists.passed.empty()) return;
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
    , dateText_(std::move(dateText)) {}

void RunResults::pass(const std::string& engine) {
    lists_.passed.push_back(engine);
    if (const auto sent = indexNowUrls_.find(engine); sent != indexNowUrls_.end())
        lists_.indexNowSent.push_back("IndexNow " + engine + ": " + std::to_string(sent->second) + " URLs");
    target_.stampDate(engine, dateText_);
    target_.untick(engine);
    ++summary_.passed;
}

void RunResults::fail(const std::string& engine, const std::string& failureText) {
    lists_.failed.push_back(engine);
    lists_.failed.push_back(failureText);
    ++summary_.failed;
}

void RunResults::refuse(const std::string& engine) {
    target_.untick(engine);
    ++summary_.refused;
}

std::string finishRun(const std::filesystem::path& home, const RunResults& results, Lines& log, ReportTable& table,
                      const std::function<void()>& save) {
    std::string failure;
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
