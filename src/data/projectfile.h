#pragma once
#include "core/lines.h"
#include "profile.h"
#include "settings.h"

#include <string>
#include <vector>

namespace lodestar {

// Everything a project file holds: the saved image of the main window's project state.
struct ProjectState {
    Profile profile;
    std::vector<bool> treeTicks = std::vector<bool>(generalCategoryNodes().size()); // by generalCategoryNodes()
    Lines checkedEngines; // ticked engines, in engine list order
    Lines siteChoices;    // pairs: engine name, chosen category position; a site without a pair has none
    Lines dateList;       // pairs: engine name, date text of the last pass
    Lines notes;
    Lines log;
    std::string lastModified;
    ReportSettings report;
    ConnectionSettings connection; // written by Save only, never read back
};

// Save writes the connection lines after the report section and drops empty site choice lines;
// Save As does neither.
enum class SaveVariant { Save, SaveAs };

// The lines of a project file; `savedOn` is the date text written as the day of saving.
Lines writeProjectLines(const ProjectState& state, SaveVariant variant, const std::string& savedOn);
void writeProjectLines(const ProjectState& state, SaveVariant variant, const std::string& savedOn, LineSink& out);

// What the reader needs from the main window to resolve names: the engine list in displayed order.
struct ProjectContext {
    Lines engineNames;
};

struct ProjectReadResult {
    ProjectState state; // filled up to the point where reading stopped
    std::string error;  // empty when the whole file was read
};

// Reads a project file's lines into `base` (the state after a reset, which keeps what the file
// does not set). `fileName` names the file in error messages.
ProjectReadResult readProjectLines(const Lines& lines, ProjectState base, const ProjectContext& context,
                                   const std::string& fileName);

// The empty project that New shows and every open starts from: texts, description, ticks, site
// category choices and the per-project lists emptied, site type "Business"; the language, country,
// adult choice, "Last Modified:" date and the settings stay as they are in `current`. A category site
// has no choice until the user picks one: a run refuses it rather than send a category nobody chose.
ProjectState resetProjectState(const ProjectState& current);

// The tree lines of the ticked nodes ("Parent=Child" or "Parent"), in tree order.
Lines treeLines(const std::vector<bool>& ticks);
// The run's selected general categories: "Parent=>Child" or "Parent", in tree order.
Lines selectedGeneralCategories(const std::vector<bool>& ticks);

} // namespace lodestar
