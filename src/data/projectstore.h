#pragma once
// Opening and saving a whole project: the project file, its report table and the catalogue entry.
// Here, in the data layer, because the window, the command line and batches all open and save
// projects the same way.
#include "enginedb.h"
#include "options.h"
#include "projectfile.h"
#include "reporttable.h"
#include "sitepages.h"

#include <filesystem>
#include <string>

namespace lodestar {

// Writes a project to home/Projects/NAME/: the project file (creating the folder, one level) and
// its ReportsList.ini, General.ini with NAME moved to the front of `projectList`, and, when `pages` is
// given, Pages.txt (removed for none). The save is all or nothing, also when the program is killed
// during it (the save's journal, which the next open or save of the project completes), and holds
// the project's save lock (ProjectLock): a failure leaves every file as it was and `projectList`
// unchanged, and throws Error naming the file that failed and why. Throws Error (refused names
// included) before anything is written when the name is unusable.
void saveProject(const std::filesystem::path& home, const std::string& name, const ProjectState& state,
                 const ReportTable& table, SaveVariant variant, const std::string& savedOn, Lines& projectList,
                 const SitePages* pages = nullptr);

struct OpenedProject {
    ProjectState state;
    ReportTable table;
    std::string error; // empty when the project file and the report table were read whole
};

// Reads home/Projects/NAME/NAME.ini over `base` (the reset state) and the report table beside it,
// under the project's read lock, so a save of another program is never seen half done; a save that
// was stopped half done is completed first.
OpenedProject openProject(const std::filesystem::path& home, const std::string& name,
                          const ProjectContext& context, ProjectState base);

// The engine list of an engine database, in the order the window shows it.
ProjectContext projectContext(const EngineDatabase& db);

// A saved project as a run or a command sees it without windows: opened over the reset state with
// the options' report and connection settings, and then the options' connection settings in force
// (a save writes them, as the window's save writes the Options window's). Throws Error when the
// project cannot be read whole.
OpenedProject openProjectWithOptions(const std::filesystem::path& home, const std::string& name,
                                     const EngineDatabase& db, const Options& options);

} // namespace lodestar
