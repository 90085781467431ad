#pragma once
#include "core/lines.h"
#include "data/enginedb.h"

#include <mutex>
#include <string>

namespace lodestar {

// What the main window owns for the life of the process and every other part reads through it:
// the engine database, the run's lists, the project's per-engine lists and the project bookkeeping.
struct MainState {
    EngineDatabase engineDb;
    Lines runQueue;           // engines still to submit in the current run
    Lines currentBlock;       // block of the engine shown in the detail panel or being prepared
    Lines selectedCategories; // general categories ticked when the run started
    Lines siteChoices;        // pairs: category-site engine name, chosen category position
    Lines dateList;           // pairs: engine name, date of its last successful submission
    std::string projectDir;   // empty while the project has never been saved or opened
    bool changed = false;
    std::mutex runLock; // taken only by the submission workers
};

} // namespace lodestar
