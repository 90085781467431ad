#pragma once
#include "core/lines.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace lodestar {

// The start page's project list keeps at most this many names through the program's own use.
inline constexpr size_t kProjectListLimit = 7;

// General.ini: the names between "$Projects$" and "$END$". Any failure ends the reading silently,
// keeping the names read so far.
Lines readCatalogue(const std::filesystem::path& home);
// Writes "$Projects$", every non-empty name, "$END$"; throws Error when the file cannot be written.
void writeCatalogue(const std::filesystem::path& home, const Lines& projects);
Lines catalogueLines(const Lines& projects);

// After a save or an open of `name`: the name goes first (once, compared ignoring case) and the
// list is cut to seven entries.
void moveToFront(Lines& projects, const std::string& name);

// Why `name` cannot be a project name (it would name a place outside Projects/), or empty.
std::string projectNameFault(std::string_view name);

std::filesystem::path projectDirectory(const std::filesystem::path& home, const std::string& name);
std::filesystem::path projectFilePath(const std::filesystem::path& home, const std::string& name);

// The folders directly inside home/Projects, in the order the file system lists them.
Lines projectDirectories(const std::filesystem::path& home);

// Deletes a project's folder: the files of its sub-folders, the sub-folders, its own files, then
// the folder itself. True when the folder is gone afterwards. Refuses names that projectNameFault
// rejects, and never follows a symbolic link out of the folder.
bool deleteProjectDirectory(const std::filesystem::path& home, const std::string& name);

} // namespace lodestar
