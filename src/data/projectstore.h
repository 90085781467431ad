#pragma once
#include "projectfile.h"
#include "reporttable.h"

#include <filesystem>
#include <string>

namespace lodestar {

// Writes a project to home/Projects/NAME/: the project file (creating the folder, one level) and
// its ReportsList.ini; then moves NAME to the front of `projectList` and writes General.ini.
// Throws Error (refused names included) before anything is written when the name is unusable.
void saveProject(const std::filesystem::path& home, const std::string& name, const ProjectState& state,
                 const ReportTable& table, SaveVariant variant, const std::string& savedOn, Lines& projectList);

struct OpenedProject {
    ProjectState state;
    ReportTable table;
    std::string error; // empty when the project file and the report table were read whole
};

// Reads home/Projects/NAME/NAME.ini over `base` (the reset state) and the report table beside it.
OpenedProject openProject(const std::filesystem::path& home, const std::string& name,
                          const ProjectContext& context, ProjectState base);

} // namespace lodestar
