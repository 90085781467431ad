// The HTML report: page templates from the Templates folder or wherever the project's settings point,
// filled with a small report table and profile and with report settings as a project file may hold
// them (titles full of placeholders, any page size, any date).
#include "core/lines.h"
#include "core/markers.h"
#include "data/options.h"
#include "data/reporttable.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "report/htmlreport.h"

#include <filesystem>

using namespace lodestar;

namespace {

const Lines kEngines{"Alpha", "Beta <b>", "Gamma $PASS$", "Delta"};

EngineDatabase engines() {
    EngineDatabase db;
    db.setLines({"Alpha", "Beta <b>", "Gamma $PASS$", "Delta", "$END$", "$Alpha$", "http://a/?x=1&y=$URL$",
                 "http://a/add", "http://a/cgi", "x=1", "$Alpha$END$", "$Beta <b>$", "http://b/\"'", "$HOMEURL$",
                 "http://b/cgi", "x=1", "$Beta <b>$END$"});
    return db;
}

} // namespace

LODESTAR_FUZZ_TARGET(html_report) {
    // First-page template, second-page template, report settings (Options.ini lines), the report
    // table (ReportsList.ini lines) and the profile (project file key lines).
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), 5);
    static const EngineDatabase db = engines();
    const auto& scratch = fuzz::scratchDir();
    const auto projectDir = scratch / "Projects" / "Site";
    std::filesystem::create_directories(projectDir);
    fuzz::putFile(scratch / "Report_1.html", parts[0]);
    fuzz::putFile(scratch / "Report_2.html", parts[1]);

    const Lines settingLines = splitLines(parts[2]);
    ReportSettings settings = readOptionsLines(&settingLines, scratch, fuzz::kToday).report;
    // Every page of the table goes through the templates; thousands of pages would only repeat them.
    if (settings.perPage > 0) settings.perPage = 1 + settings.perPage % 8;
    settings.templatePath = (scratch / "Report_1.html").string();

    ReportTable table = rebuildReportTable(kEngines);
    try {
        readReportLines(splitLines(parts[3]), table, "ReportsList.ini");
    } catch (const std::exception&) {
    }
    if (table.rows.size() > 64) table.rows.resize(64);

    const Lines profileLines = splitLines(parts[4]);
    Profile profile;
    for (int i = 0; i < kProfileFieldCount; ++i)
        profile[static_cast<ProfileField>(i)] = keyValue(profileLines, profileKey(static_cast<ProfileField>(i)));
    profile.description = profileLines;

    const HtmlReport report = generateHtmlReport({table, db, profile, settings, projectDir, "3/9/2026"});
    fuzz::require(report.pages.size() <= table.rows.size() + 1, "more pages than rows");
    return 0;
}
