#pragma once
// Installing engines of an engine DB project into the program's own engine database, the step between
// teaching the builder an engine and submitting with it. Only the engines asked for change: every other
// byte of the database stays as it was, so shipped engines and the projects that tick them are kept.
#include "core/lines.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace lodestar {

// What an addition changed, in the order the engines were asked for, each by the name the program
// lists it under.
struct AddedEngines {
    Lines added;    // engines new to the program
    Lines replaced; // engines whose block was replaced
};

// The program's deciphered engine database `programText` with the engines `names` of the engine DB
// project `project` (its lines; every engine of it when `names` is empty) added or replaced. Names are
// compared ignoring letter case. An engine the program already has keeps its place, its name line and
// the name as the program spells it, and its block is replaced where it stands; a new one is named at
// the end of the engine list and its block goes at the end of the text. The "$CAT SITES$" list names
// exactly the added engines that have a "$CATF1$" or "$CATF2$" section. New lines end with CR LF.
// Throws Error naming the engine (and `projectName`) when a name is not in the project, cannot be an
// engine name or has no whole block there, and Error saying why when the program's database is not
// usable or would read any engine otherwise than intended.
std::string addEngines(std::string_view programText, const Lines& project, const Lines& names,
                       const std::string& projectName, AddedEngines& changes);

// The addition on home/DB.ini: the old file is kept byte for byte as home/DB.ini.bak and the new text
// is written enciphered as home/DB.ini, both files in one save that is all or nothing.
AddedEngines addEnginesToProgram(const std::filesystem::path& home, const Lines& project, const Lines& names,
                                 const std::string& projectName);

} // namespace lodestar
