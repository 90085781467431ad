// A project folder as another program or a person left it: the project file and its ReportsList.ini,
// opened as the window and the command line open it and as the batch list shows it; then saved and
// opened again, which must give back the project that was saved.
#include "core/error.h"
#include "core/text.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "submit/batchview.h"

#include <filesystem>

using namespace lodestar;

namespace {

const ProjectContext kContext{{"ALPHA", "Alpha", "Beta", "Gamma Search", "beta"}};

// The project file holds free text without escaping, and its keys and markers are found anywhere in
// the file, first line first: a note "RName=Ann" is the report's name when the file is opened again,
// a description line "$ADULT$" ticks Adult Material, and Save drops the empty lines of the category
// choices. That is the format as it stands; such lines are left out before the comparison.
bool readAsFileSyntax(const std::string& line) {
    static const char* const keys[] = {"Lan",         "Country",     "SiteType",  "RName",      "RPTitle",
                                       "RHTitle",     "RSTitle",     "RTemplate", "EURLCheck",  "SURLCheck",
                                       "ReasonCheck", "FailedCheck", "PerPage",   "RDateCheck", "RDate"};
    if (line.empty() || line[0] == '$') return true;
    const std::string_view key = std::string_view(line).substr(0, line.find('='));
    if (key.size() == line.size()) return false;
    for (const char* k : keys)
        if (equalsIgnoreCase(key, k)) return true;
    for (int i = 0; i < kProfileFieldCount; ++i)
        if (equalsIgnoreCase(key, profileKey(static_cast<ProfileField>(i)))) return true;
    return false;
}

void dropFileSyntax(Lines& lines) {
    std::erase_if(lines, readAsFileSyntax);
}

void dropFileSyntaxPairs(Lines& pairs) {
    Lines kept;
    for (size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (!readAsFileSyntax(pairs[i]) && !readAsFileSyntax(pairs[i + 1]))
            kept.insert(kept.end(), {pairs[i], pairs[i + 1]});
    pairs = std::move(kept);
}

} // namespace

LODESTAR_FUZZ_TARGET(project_file) {
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), 2);
    const auto& home = fuzz::scratchDir();
    const auto dir = projectDirectory(home, "Site");
    std::filesystem::create_directories(dir);
    fuzz::putFile(projectFilePath(home, "Site"), parts[0]);
    std::error_code ec;
    if (parts[1].empty())
        std::filesystem::remove(dir / "ReportsList.ini", ec);
    else
        fuzz::putFile(dir / "ReportsList.ini", parts[1]);

    const ProjectState base = resetProjectState(ProjectState{});
    const OpenedProject opened = openProject(home, "Site", kContext, base);
    viewBatchProject(home, "Site", kContext);
    if (!opened.error.empty()) return 0;

    ProjectState state = opened.state;
    dropFileSyntax(state.profile.description);
    dropFileSyntax(state.notes);
    dropFileSyntax(state.log);
    dropFileSyntaxPairs(state.siteChoices);
    dropFileSyntaxPairs(state.dateList);
    const Lines saved = writeProjectLines(state, SaveVariant::Save, "3/9/2026");
    const auto again = readProjectLines(saved, resetProjectState(state), kContext, "saved");
    fuzz::require(again.error.empty(), "a saved project file cannot be opened again");
    fuzz::requireSameLines(saved, writeProjectLines(again.state, SaveVariant::Save, "3/9/2026"),
                           "a saved project opens as another project");

    fuzz::requireStableReportTable(opened.table, kContext.engineNames);
    return 0;
}
