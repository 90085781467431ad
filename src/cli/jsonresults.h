#pragma once
// The --json documents of request, submit and batch, for scripts and schedulers.
#include "core/lines.h"
#include "submit/submissionrun.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace lodestar::cli {

// {"project", "passed", "failed", "refused", "skipped", "engines": [{"name", "outcome", "status",
// "reason", "milliseconds"}]}; the counts are those of the list, status is null when no HTTP answer came.
nlohmann::json runJson(const std::string& project, const std::vector<EngineReport>& engines);

// {"project", "error"}: a project of a batch that could not run.
nlohmann::json notRunJson(const std::string& project, const std::string& error);

// {"project", "engine", "outcome": built|refused|skipped, "reason", "record": [lines]}.
nlohmann::json requestJson(const std::string& project, const std::string& engine, const RequestOutcome& outcome,
                           const Lines& steps);

// The document and a line end on stdout. Bytes that are not UTF-8 become U+FFFD, as JSON must be UTF-8.
bool printJson(const nlohmann::json& document);

} // namespace lodestar::cli
