#pragma once
#include "core/datetext.h"
#include "core/lines.h"
#include "data/enginedb.h"
#include "data/projectfile.h"
#include "data/sitepages.h"
#include "requestbuilder.h"
#include "runrecord.h"

#include <string>

namespace lodestar {

// The one assembly of the request builder's inputs for one engine, shared by the window's run, the
// command line's run and single requests, so all of them send the same thing for the same project.

// The inputs for one engine: its block, the profile, the run's selected categories, and the engine's
// category choice and last date (null when it has none). `profile` and `categories` must outlive the
// inputs.
RequestInputs requestInputs(Lines block, const Profile& profile, const Lines& categories,
                            const std::string* siteChoice, const std::string* lastDate,
                            const ConnectionSettings& proxy, const Date& today);
// The same for one engine of a saved project: its block read from the database, its choice and date
// looked up in the project's lists.
RequestInputs requestInputs(const EngineDatabase& db, const ProjectState& state, const Lines& categories,
                            const std::string& engine, const ConnectionSettings& proxy, const Date& today);

// One engine's record in a run: built from `inputs` with the site's pages, and the URLs an IndexNow
// record sends noted in `results` for the log line of its pass.
RequestOutcome buildRunRecord(RequestInputs inputs, const SitePages& pages, RunResults& results,
                              const std::string& engine);
// The same with the pages held packed (the command line's run).
RequestOutcome buildRunRecord(RequestInputs inputs, const PackedPages& pages, RunResults& results,
                              const std::string& engine);

} // namespace lodestar
