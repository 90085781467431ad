/*
 * Builds a program home for the benchmarks and derives a curl config from it. writeBenchHome
 * writes an enciphered generated engine database and options with 20 connections. It also saves a
 * project "Bench" whose profile is filled in and ticks every engine, each dated 60 days back.
 * writeCurlConfig must come after it on the same home: it reloads that DB.ini, the options and the
 * saved project. It then builds each ticked engine's request through the same request-building
 * calls a run uses.
 */
#include "benchhome.h"

#include "core/datetext.h"
#include "core/files.h"
#include "core/markers.h"
#include "data/enginedb.h"
#include "data/options.h"
#include "data/projectstore.h"
#include "generated_db.h"
#include "submit/projectrun.h"
#include "submit/requestinputs.h"

namespace lodestar::bench {

void writeBenchHome(const std::filesystem::path& home, int engines, const std::string& actionBase, bool getOnly) {
    std::filesystem::create_directories(home / "Projects");
    // The generated lines are joined and enciphered, so db.load below reads them as it would any
    // DB.ini.
    writeFileAtomic(home / "DB.ini", encipherDatabase(joinLines(generatedDatabase(engines, actionBase, getOnly))));
    // Only the connection count is changed from what readOptionsLines returns before the options
    // are written back.
    Options options = readOptionsLines(nullptr, home, today());
    options.connection.connections = 20;
    writeOptions(home, options);

    EngineDatabase db;
    // Loaded from the DB.ini just written, so the context's engine names are exactly the generated
    // ones.
    db.load(home);
    const ProjectContext context = projectContext(db);
    ProjectState state;
    Profile& p = state.profile;
    p[ProfileField::URL] = "http://www.example.com/";
    p[ProfileField::URLTitle] = "Example Site";
    p[ProfileField::Email] = "owner@example.com";
    p[ProfileField::First] = "Ann";
    p[ProfileField::Last] = "Lee";
    p[ProfileField::StateCo] = "CA";
    // Asked for by Verify Details before the window's run, though no generated engine sends them.
    p[ProfileField::User] = "ann";
    p[ProfileField::Pass] = "secret";
    p[ProfileField::Street] = "1 Main Street";
    p[ProfileField::City] = "Springfield";
    // Each keyword slot gets a distinct value: "keyword0", "keyword1" and so on.
    for (int k = 0; k < kKeywordCount; ++k)
        p[Profile::keyword(k)] = "keyword" + std::to_string(k);
    p.description = {"A site about examples, with a description long enough to be cut by the limits."};
    state.treeTicks[0] = true; // Business
    state.checkedEngines = context.engineNames;
    // Every category site has its first category chosen, as a user would have picked one.
    for (const auto& site : db.categorySiteNames())
        state.siteChoices.insert(state.siteChoices.end(), {site, "0"});
    // Every engine gets the same past date; for example, with today as 30 June the date is 1 May.
    const std::string past = formatDate(addDays(today(), -60));
    for (const auto& name : context.engineNames)
        state.dateList.insert(state.dateList.end(), {name, past});
    Lines projects;
    saveProject(home, "Bench", state, rebuildReportTable(context.engineNames), SaveVariant::Save,
                formatDate(today()), projects);
}

void writeCurlConfig(const std::filesystem::path& home, const std::filesystem::path& config) {
    EngineDatabase db;
    db.load(home);
    const Options options = readOptions(home, today());
    ProjectState base;
    const auto opened = openProject(home, "Bench", projectContext(db), base);
    const Lines categories = selectedGeneralCategories(opened.state.treeTicks);
    std::string out = "user-agent = \"Mozilla/3.0 (compatible)\"\n"
                      "header = \"Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\"\n";
    bool first = true;
    // Entries are joined by "next", curl's separator that starts a new URL with its own options,
    // so only entries after the first are preceded by one.
    for (const auto& engine : opened.state.checkedEngines) {
        const auto built =
            buildRequest(requestInputs(db, opened.state, categories, engine, options.connection, today()));
        // Engines whose request is not built are left out, so the config holds only requests the
        // run would send.
        if (built.kind != RequestOutcome::Kind::Built) continue;
        const Lines& r = built.record;
        if (!first) out += "next\n";
        first = false;
        // A record carrying the GET marker sends r[4] as the query after r[3]; otherwise r[4] goes
        // as curl data, which curl sends as a POST body to r[3].
        if (findMarker(r, "$GET$") >= 0)
            out += "url = \"" + r[3] + "?" + r[4] + "\"\n";
        else
            out += "url = \"" + r[3] + "\"\ndata = \"" + r[4] + "\"\n";
        // Each response body is thrown away, so only the exchange itself is timed.
        out += "output = \"/dev/null\"\n";
    }
    writeFileAtomic(config, out);
}

} // namespace lodestar::bench
