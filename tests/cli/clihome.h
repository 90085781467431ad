#pragma once
#include "core/lines.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lodestar::test {

// One engine of a test database.
struct EngineSpec {
    std::string name;
    std::string action;
    std::string data;
    Lines rules; // lines after the data line, the method included
};

// Enciphers a database of these engines into home/DB.ini.
void writeDatabase(const std::filesystem::path& home, const std::vector<EngineSpec>& engines);

// Saves project NAME ticking `ticked`, as the window's Save As would.
void saveSite(const std::filesystem::path& home, const std::string& name, const Lines& ticked,
              const Lines& engines);

// Options.ini with the defaults but for the run's connections and time-out.
void writeRunOptions(const std::filesystem::path& home, int connections, int timeout);

} // namespace lodestar::test
