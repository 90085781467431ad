#include "runrecord.h"

#include "core/files.h"
#include "core/pairs.h"

namespace lodestar {

void stampDate(Lines& dateList, const std::string& engine, const std::string& dateText) {
    PairList(dateList).set(engine, dateText);
}

std::string submissionLogLine(const std::string& dateText, size_t passed, size_t failed) {
    return "Submitted On " + dateText + " :: S/F " + std::to_string(passed) + "/" + std::to_string(failed);
}

void applyRunResults(Lines& log, ReportTable& table, const RunLists& lists, const std::string& dateText) {
    recordRunResults(table, lists.passed, lists.failed, dateText);
    if (!lists.passed.empty())
        log.insert(log.begin(),
                         submissionLogLine(dateText, lists.passed.size(), lists.failureCount()));
}

void writeRunListFiles(const std::filesystem::path& dir, const RunLists& lists) {
    writeLinesFile(dir / "PS.txt", lists.passed);
    writeLinesFile(dir / "FA.txt", lists.failed);
}

} // namespace lodestar
