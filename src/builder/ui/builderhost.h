#pragma once
// What the Engine Builder needs from the rest of the program: the options' connection for its
// downloads and requests, the project open in the main window for its test submissions, and the
// program's engine database for Add to Program. Declared here where it is used, so the builder never
// sees the windows that answer it (AppWindows does).
#include "builder/addtoprogram.h"
#include "core/lines.h"
#include "data/profile.h"
#include "data/settings.h"

#include <string>

namespace lodestar {

class BuilderHost {
public:
    // The options' proxy and time-out.
    virtual ConnectionSettings connection() const = 0;
    // The open project's folder, ending with "/"; empty while the project has never been saved.
    virtual std::string projectDir() const = 0;
    virtual Profile currentProfile() const = 0;
    // The main window's ticked general categories, as a run reads them at its start.
    virtual Lines selectedCategories() const = 0;
    virtual Lines dateList() const = 0;
    // True while a submission run of the main window is going on.
    virtual bool submissionRunning() const = 0;
    // The engine counts as a passed site in the open project's report table (dated today, one more
    // pass); false when the table has no row for it.
    virtual bool recordPassedSite(const std::string& engine) = 0;
    // Adds or replaces every engine of the engine DB project's lines in the program's engine database
    // (addEnginesToProgram; `projectName` names it in messages) and has the main window use the new
    // database at once, the open project keeping its ticks and category choices. Throws Error saying why
    // when nothing was added.
    virtual AddedEngines addToProgram(const Lines& project, const std::string& projectName) = 0;

protected:
    ~BuilderHost() = default;
};

} // namespace lodestar
