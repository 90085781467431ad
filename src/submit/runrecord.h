#pragma once
// How a run's results are recorded in the project, the one rule for the window's run and the
// command line's run.
#include "core/lines.h"
#include "data/reporttable.h"

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lodestar {

// What a run gathered: engines that passed, and failures as pairs of engine name and failure text.
struct RunLists {
    PackedLines passed;
    PackedLines failed;
    // "IndexNow Bing: 25001 URLs" for each IndexNow engine that passed, with the pages it could not send,
    // and "IndexNow Bing: nothing changed" for each that was sent nothing
    Lines indexNowSent;
    size_t failureCount() const { return failed.size() / 2; }
};

// "Submitted On 12/11/2002 :: S/F 25/3"
std::string submissionLogLine(const std::string& dateText, size_t passed, size_t failed);

// The end of a run in the project: results into the report table and, when anything passed or an
// IndexNow engine had nothing to be told, the log line on top of the submission log, followed by what
// each IndexNow engine received.
void applyRunResults(Lines& log, ReportTable& table, const RunLists& lists, const std::string& dateText);

// PS.txt and FA.txt, one list entry per line.
void writeRunListFiles(const std::filesystem::path& dir, const RunLists& lists);

// The project lists a run changes as results come in; the window changes its widgets and model,
// the command line its project state.
class RunTarget {
public:
    virtual void stampDate(const std::string& engine, const std::string& dateText) = 0;
    // An IndexNow engine sent pages: the moment the run began, which the next run's changed pages follow.
    virtual void stampPassTime(const std::string& engine, const std::string& timeText) = 0;
    virtual void untick(const std::string& engine) = 0;

protected:
    ~RunTarget() = default;
};

struct RunSummary {
    size_t passed = 0, failed = 0, refused = 0, skipped = 0;
};

// "12 passed, 3 failed, 1 refused": how a run ends, in the window's status bar and on the command line.
std::string summaryLine(const RunSummary& summary);

// A run's results as they come in: a pass stamps the engine's date and unticks it, a refusal unticks
// it (unless `keepTick`: a refusal that lasts only until the site is put right), a failure is listed
// with its text; nothing is recorded for a skipped engine.
class RunResults {
public:
    RunResults(RunTarget& target, std::string dateText);

    // Room for every engine of a run to pass, their names `nameBytes` long in all.
    void expectPasses(size_t engines, size_t nameBytes) { lists_.passed.reserve(engines, nameBytes); }
    void pass(const std::string& engine);
    void fail(const std::string& engine, const std::string& failureText);
    void refuse(const std::string& engine, bool keepTick = false);
    void skip() { ++summary_.skipped; }
    // The number of URLs the engine's record sends and the site's pages it cannot send, said in the
    // log when it passes.
    void noteIndexNowUrls(const std::string& engine, size_t count,
                          const std::vector<std::string>& unsendable = {});
    // An IndexNow engine with nothing changed since its last pass, said in the log.
    void noteNothingChanged(const std::string& engine);
    // When the run began ("2026-12-13T18:55:48.250Z"), stamped for the IndexNow engines that pass.
    const std::string& passTime() const { return passTime_; }

    const RunLists& lists() const { return lists_; }
    const RunSummary& summary() const { return summary_; }
    const std::string& dateText() const { return dateText_; }

private:
    RunTarget& target_;
    std::string dateText_;
    std::string passTime_;
    RunLists lists_;
    RunSummary summary_;
    std::unordered_map<std::string, std::string> indexNowLines_;
};

// The end of a run: PS.txt and FA.txt into `home`, the results into the log and the report table,
// then `save` saves the project. A failure to write PS.txt or FA.txt does not keep the project from
// being saved; its message is returned (empty when both were written).
std::string finishRun(const std::filesystem::path& home, const RunResults& results, Lines& log, ReportTable& table,
                      const std::function<void()>& save);

} // namespace lodestar
