// An engine DB project's engines added to the program's engine database, both as plain text (the
// names to add in the third part): what is written is a database that reads as meant, and adding the
// same engines to it again changes nothing.
#include "builder/addtoprogram.h"
#include "core/error.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(add_to_program) {
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), 3);
    const Lines project = splitLines(parts[1]);
    Lines names = splitLines(parts[2]);
    if (names.size() > 16) names.resize(16);
    AddedEngines changes;
    std::string text;
    try {
        text = addEngines(parts[0], project, names, "Mine.ini", changes);
    } catch (const Error&) {
        return 0;
    }
    AddedEngines again;
    std::string twice;
    try {
        twice = addEngines(text, project, names, "Mine.ini", again);
    } catch (const Error&) {
        fuzz::require(false, "engines added once cannot be added again");
    }
    fuzz::require(twice == text, "adding the same engines again changes the database");
    fuzz::require(again.added.empty(), "an engine added once is added again");
    fuzz::require(again.replaced.size() == changes.added.size() + changes.replaced.size(),
                  "adding again replaces other engines than the first time");
    return 0;
}
