#include "cli/clihome.h"

#include "core/datetext.h"
#include "core/files.h"
#include "data/enginedb.h"
#include "data/options.h"
#include "data/projectstore.h"

#include <algorithm>

namespace lodestar::test {

void writeDatabase(const std::filesystem::path& home, const std::vector<EngineSpec>& engines) {
    Lines lines;
    for (const auto& e : engines)
        lines.push_back(e.name);
    lines.insert(lines.end(), {"$END$", "$MANUAL$", "$END$", "$CAT SITES$"});
    for (const auto& e : engines)
        if (std::find(e.rules.begin(), e.rules.end(), "$CATF1$") != e.rules.end() ||
            std::find(e.rules.begin(), e.rules.end(), "$CATF2$") != e.rules.end())
            lines.push_back(e.name);
    lines.insert(lines.end(), {"$END$", "$VERSION$", "t1", "1.1.0.3"});
    for (const auto& e : engines) {
        lines.insert(lines.end(), {"$" + e.name + "$", "http://home/", e.submitPage, e.action, e.data});
        lines.insert(lines.end(), e.rules.begin(), e.rules.end());
        lines.push_back("$" + e.name + "$END$");
    }
    writeFileAtomic(home / "DB.ini", encipherDatabase(joinLines(lines)));
}

void saveSite(const std::filesystem::path& home, const std::string& name, const Lines& ticked,
              const Lines& engines, const std::function<void(ProjectState&)>& adjust) {
    std::filesystem::create_directories(home / "Projects");
    ProjectState state;
    state.profile[ProfileField::URL] = "http://www.site.com/";
    state.profile[ProfileField::URLTitle] = "My Site";
    state.profile[ProfileField::Company] = "A&B Co.";
    state.checkedEngines = ticked;
    if (adjust) adjust(state);
    Lines projects;
    saveProject(home, name, state, rebuildReportTable(engines), SaveVariant::SaveAs, "1/1/2026", projects);
}

void writeRunOptions(const std::filesystem::path& home, int connections, int timeout) {
    Options options = readOptionsLines(nullptr, home, today());
    options.connection.connections = connections;
    options.connection.timeout = timeout;
    writeOptions(home, options);
}

} // namespace lodestar::test
