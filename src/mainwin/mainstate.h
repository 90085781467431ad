#pragma once
#include "core/lines.h"
#include "data/enginedb.h"

#include <string>

namespace lodestar {

// What the main window owns for the life of the process and every other part reads through it:
// the engine database, the project's per-engine lists and the project bookkeeping.
struct MainState {
    EngineDatabase engineDb;
    Lines currentBlock;     // block of the engine shown in the detail panel or being prepared
    Lines siteChoices;      // pairs: category-site engine name, chosen category position
    Lines dateList;         // pairs: engine name, date of its last successful submission
    Lines passTimes;        // pairs: engine name, moment of its last pass with pages (ProjectState)
    std::string projectDir; // empty while the project has never been saved or opened
    bool changed = false;
};

} // namespace lodestar
