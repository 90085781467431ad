/*
 * Builds the --json documents as nlohmann::json values and writes them to stdout. runJson turns
 * each EngineReport into an object and counts outcomes in the same pass, so the totals are always
 * those of the list. notRunJson and requestJson build flat objects, and printJson serializes any
 * of them with a two-space indent.
 */
#include "jsonresults.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace lodestar::cli {

namespace {

// Skipped breaks out to the shared return, so it, and any value outside the four cases, reads
// "skipped".
const char* outcomeName(EngineReport::Outcome outcome) {
    switch (outcome) {
    case EngineReport::Outcome::Passed:
        return "passed";
    case EngineReport::Outcome::Failed:
        return "failed";
    case EngineReport::Outcome::Refused:
        return "refused";
    case EngineReport::Outcome::Skipped:
        break;
    }
    return "skipped";
}

nlohmann::json engineJson(const EngineReport& report) {
    return {{"name", report.engine},
            {"outcome", outcomeName(report.outcome)},
            {"status", report.status > 0 ? nlohmann::json(report.status) : nlohmann::json()},
            {"reason", report.reason},
            {"milliseconds", report.milliseconds}};
}

} // namespace

nlohmann::json runJson(const std::string& project, const std::vector<EngineReport>& engines) {
    nlohmann::json list = nlohmann::json::array();
    // Indexed by the outcome's underlying value, one slot for each of the four outcomes; this
    // holds as long as those values are 0 to 3.
    size_t counts[4] = {};
    for (const auto& report : engines) {
        list.push_back(engineJson(report));
        ++counts[static_cast<size_t>(report.outcome)];
    }
    return {{"project", project},
            {"passed", counts[static_cast<size_t>(EngineReport::Outcome::Passed)]},
            {"failed", counts[static_cast<size_t>(EngineReport::Outcome::Failed)]},
            {"refused", counts[static_cast<size_t>(EngineReport::Outcome::Refused)]},
            {"skipped", counts[static_cast<size_t>(EngineReport::Outcome::Skipped)]},
            {"engines", std::move(list)}};
}

nlohmann::json notRunJson(const std::string& project, const std::string& error) {
    return {{"project", project}, {"error", error}};
}

nlohmann::json requestJson(const std::string& project, const std::string& engine, const RequestOutcome& outcome,
                           const Lines& steps) {
    // Any kind other than Built or Refused is written as "skipped".
    const char* kind = outcome.kind == RequestOutcome::Kind::Built     ? "built"
                       : outcome.kind == RequestOutcome::Kind::Refused ? "refused"
                                                                       : "skipped";
    return {{"project", project},       {"engine", engine},         {"outcome", kind},
            {"reason", outcome.reason}, {"record", outcome.record}, {"steps", steps}};
}

bool printJson(const nlohmann::json& document) {
    // Indent 2 and ensure_ascii false, so non-ASCII text stays as UTF-8. The replace handler
    // substitutes invalid bytes instead of letting dump throw.
    const std::string text = document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

} // namespace lodestar::cli
