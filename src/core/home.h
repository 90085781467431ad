#pragma once
#include <filesystem>

namespace lodestar {

// Where the program's home is, the same rule for the window and the command line: `explicitHome`
// (a --home option) when given, else $LODESTAR_HOME, else the program's own folder when it holds
// DB.ini and is writable (the build tree, a portable copy), else $XDG_DATA_HOME/lodestar
// (~/.local/share/lodestar). Only finds the path; creates nothing.
std::filesystem::path locateHome(const std::filesystem::path& explicitHome = {});

// The files a new home starts with: share/lodestar of the installation the program runs from.
std::filesystem::path sharedDataDir();

// Gives `home` the folders the program expects and every file of `from` it does not have yet. A file
// already there, changed or not, is never touched; each copied file appears only when written whole.
// A missing `from` seeds nothing. Throws Error naming the file or folder that failed.
void seedHome(const std::filesystem::path& home, const std::filesystem::path& from);

// Makes a home named by --home or $LODESTAR_HOME ready. A folder with DB.ini is used as it is; a new or
// empty folder, or one holding only what seeding puts there, is made and seeded from `from` as the
// user's data home is. Any other folder is refused (Error naming it): a home in it would scatter the
// program's files among the user's own.
void prepareNamedHome(const std::filesystem::path& home, const std::filesystem::path& from);

// The home entered by enterHome, or the one locateHome finds.
std::filesystem::path homeDir();

// Fixes the home for this process and makes it the working directory, so the scratch and result
// files land there. A home in the user's data folder is created and seeded from `seedFrom` on every
// start, so files added by a newer installation reach it; a named one is made ready by
// prepareNamedHome. Throws Error if it cannot.
void enterHome(const std::filesystem::path& explicitHome = {},
               const std::filesystem::path& seedFrom = sharedDataDir());

} // namespace lodestar
