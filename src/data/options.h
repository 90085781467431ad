#pragma once
#include "core/lines.h"
#include "settings.h"

#include <filesystem>

namespace lodestar {

// The program-wide settings kept in Options.ini.
struct Options {
    ReportSettings report;
    ConnectionSettings connection;
    Lines installedDatabases; // carried, never changed by the program
};

// The page template a fresh installation reports with.
std::string defaultTemplatePath(const std::filesystem::path& home);

// Reads Options.ini's lines over the defaults in their fixed key order; a number or date that does
// not parse ends the reading silently there, keeping what was set before it. `lines` is null when
// the file could not be read. The page template falls back to the default path.
Options readOptionsLines(const Lines* lines, const std::filesystem::path& home, const Date& today);
// Reads home/Options.ini; never fails.
Options readOptions(const std::filesystem::path& home, const Date& today);

Lines writeOptionsLines(const Options& options);
// Writes home/Options.ini atomically; throws Error when it cannot.
void writeOptions(const std::filesystem::path& home, const Options& options);

} // namespace lodestar
