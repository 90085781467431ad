#pragma once
#include "core/lines.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lodestar {

// The folder inside home that holds the Engine Builder's database projects.
inline constexpr const char* kEngineDbFolder = "Engine DB";
std::filesystem::path engineDbFolder(const std::filesystem::path& home);

// Why a name cannot reach an entry of the folder (it is empty, or would lead outside: "/", "." or
// ".."), or empty when it can. Opening and deleting what the folder lists need no more than this.
std::string engineDbEntryFault(const std::string& name);
// Why a name cannot be given to a new project: an entry's faults, and "\" or control characters, as
// for the program's projects; empty when it is fine. "v1..2" is a name like any other.
std::string engineDbNameFault(const std::string& name);

// Reads a project file: any line ends, no larger than the file layer reads. Throws Error naming the
// file when it cannot be read or its list of engine names is not closed by "$END$".
Lines readEngineDbProject(const std::filesystem::path& path);

// Where Save DB writes for a builder file name: the name itself when it holds ".ini" anywhere
// (letter case counts), else the name + ".ini".
std::filesystem::path saveDbPath(const std::string& builderFileName);

// Writes the lines with CR LF after each, atomically, creating the Engine DB folder when missing.
void writeEngineDbProject(const std::filesystem::path& path, const Lines& lines);

// The files of the folder (no sub-folders) in the order the file system gives them.
std::vector<std::string> engineDbProjects(const std::filesystem::path& home);

// Deletes a listed project file (none whose name engineDbEntryFault refuses); true when it is gone afterwards.
bool deleteEngineDbProject(const std::filesystem::path& home, const std::string& name);

} // namespace lodestar
