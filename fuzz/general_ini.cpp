// General.ini, the list of recent projects, read at every start and written at every save.
#include "data/catalogue.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(general_ini) {
    const auto& home = fuzz::scratchDir();
    fuzz::putFile(home / "General.ini", fuzz::asText(data, size));
    Lines projects = readCatalogue(home);
    for (const auto& name : projects)
        projectNameFault(name);
    moveToFront(projects, "Site");
    fuzz::require(projects.size() <= kProjectListLimit || projects.front() == "Site",
                  "the list is not led by the save");

    // What a save writes is read back as the names it holds.
    writeCatalogue(home, projects);
    Lines kept;
    for (const auto& name : projects)
        if (!name.empty()) kept.push_back(name);
    fuzz::requireSameLines(kept, readCatalogue(home), "a saved project list reads back otherwise");
    return 0;
}
