#include "enginedbproject.h"

#include "builderdatabase.h"
#include "core/error.h"
#include "core/files.h"
#include "data/catalogue.h"

namespace lodestar {

namespace fs = std::filesystem;

fs::path engineDbFolder(const fs::path& home) {
    return home / kEngineDbFolder;
}

std::string engineDbEntryFault(const std::string& name) {
    if (name.empty()) return "Enter a name for the engine DB project.";
    if (name == "." || name == ".." || name.find('/') != std::string::npos)
        return "\"" + name + "\" cannot be an engine DB project name: it would lead outside the Engine DB folder.";
    return {};
}

std::string engineDbNameFault(const std::string& name) {
    if (std::string fault = engineDbEntryFault(name); !fault.empty()) return fault;
    if (!projectNameFault(name).empty())
        return "\"" + name +
               "\" cannot be an engine DB project name: it may not hold \"\\\" or control characters.";
    return {};
}

Lines readEngineDbProject(const fs::path& path) {
    BuilderDatabase db;
    try {
        db.replace(splitLines(readFile(path)));
    } catch (const Error& e) {
        const std::string why = e.what();
        // The file layer's message names the file already; the layout's does not.
        if (why.find(path.string()) != std::string::npos) throw;
        throw Error("Cannot open " + path.string() + ": " + why);
    }
    return db.lines();
}

fs::path saveDbPath(const std::string& builderFileName) {
    if (builderFileName.find(".ini") != std::string::npos) return fs::path(builderFileName);
    return fs::path(builderFileName + ".ini");
}

void writeEngineDbProject(const fs::path& path, const Lines& lines) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    writeLinesFile(path, lines);
}

std::vector<std::string> engineDbProjects(const fs::path& home) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(engineDbFolder(home), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    return names;
}

bool deleteEngineDbProject(const fs::path& home, const std::string& name) {
    if (!engineDbEntryFault(name).empty()) return false;
    const fs::path path = engineDbFolder(home) / name;
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(fs::symlink_status(path, ec));
}

} // namespace lodestar
