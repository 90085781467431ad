#pragma once
#include "core/lines.h"
#include "data/projectfile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lodestar::test {

// One engine of a test database.
struct EngineSpec {
    std::string name;
    std::string action;
    std::string data;
    Lines rules; // lines after the data line, the method included
    std::string submitPage = "http://home/add";
};

// Enciphers a database of these engines into home/DB.ini; those with a "$CATF1$" or "$CATF2$" rule
// are listed as category sites.
void writeDatabase(const std::filesystem::path& home, const std::vector<EngineSpec>& engines);

// Saves project NAME ticking `ticked`, as the window's Save As would.
// `adjust` may change the project before it is saved.
void saveSite(const std::filesystem::path& home, const std::string& name, const Lines& ticked,
              const Lines& engines, const std::function<void(ProjectState&)>& adjust = {});

// Options.ini with the defaults but for the run's connections and time-out.
void writeRunOptions(const std::filesystem::path& home, int connections, int timeout);

} // namespace lodestar::test
