#include "builderlink.h"

#include "core/datetext.h"
#include "data/enginedb.h"
#include "mainwin/mainwindow.h"
#include "submit/ui/windowrun.h"
#include "tools/ui/optionswindow.h"

namespace lodestar {

ConnectionSettings BuilderLink::connection() const {
    return options_.currentOptions().connection;
}

std::string BuilderLink::projectDir() const {
    return main_.state().projectDir;
}

Profile BuilderLink::currentProfile() const {
    return main_.currentProfile();
}

Lines BuilderLink::selectedCategories() const {
    return selectedGeneralCategories(main_.currentProjectState().treeTicks);
}

Lines BuilderLink::dateList() const {
    return main_.state().dateList;
}

bool BuilderLink::submissionRunning() const {
    return run_ && run_->running();
}

bool BuilderLink::recordPassedSite(const std::string& engine) {
    if (!lodestar::recordPassedSite(main_.reportTable(), engine, formatDate(today()))) return false;
    main_.showReportTable();
    main_.state().changed = true; // saved with the project, as a run's results are
    return true;
}

AddedEngines BuilderLink::addToProgram(const Lines& project, const std::string& projectName) {
    const AddedEngines changes = addEnginesToProgram(home_, project, {}, projectName);
    // Loaded as at start-up, so the main window lists what DB.ini now holds without a restart.
    EngineDatabase db;
    db.load(home_);
    main_.reloadEngineDatabase(db);
    return changes;
}

} // namespace lodestar
