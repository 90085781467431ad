/*
 * Keeps the start page's project list in home/General.ini and maps project names to folders under
 * home/Projects. readCatalogue and catalogueLines are two halves of one format: the lines after
 * "$Projects$" up to kSectionEnd, unescaped when read and escaped when built. writeCatalogue
 * writes what catalogueLines builds. moveToFront reorders a list in memory before it is written.
 * projectNameFault guards the folder helpers, and deleteProjectDirectory refuses any name it
 * rejects.
 */
#include "catalogue.h"

#include "core/files.h"
#include "core/markers.h"
#include "core/text.h"
#include "projectfile.h"

namespace fs = std::filesystem;

namespace lodestar {

Lines readCatalogue(const fs::path& home) {
    Lines projects;
    try {
        const Lines lines = readLinesFile(home / "General.ini");
        const int marker = findMarker(lines, "$Projects$");
        if (marker < 0) return projects;
        // The names start on the line after the marker. A file with no closing line gives every
        // line after the marker.
        for (size_t i = static_cast<size_t>(marker) + 1; i < lines.size() && lines[i] != kSectionEnd; ++i)
            projects.push_back(unescapeText(lines[i]));
    } catch (const std::exception&) {
        // A missing or unreadable catalogue just means an empty project list.
    }
    return projects;
}

Lines catalogueLines(const Lines& projects) {
    Lines lines{"$Projects$"};
    // A project may be named "$END$": names are escaped as the project file escapes its lines.
    for (const auto& name : projects)
        if (!name.empty()) lines.push_back(escapeLine(name, false));
    lines.emplace_back(kSectionEnd);
    return lines;
}

void writeCatalogue(const fs::path& home, const Lines& projects) {
    writeLinesFile(home / "General.ini", catalogueLines(projects));
}

// Only the first match ignoring case is erased, and the new front entry keeps the caller's casing.
// Example: ["a","B"] with "b" gives ["b","a"]. One pop_back means a list already over the limit
// shrinks by one entry per call.
void moveToFront(Lines& projects, const std::string& name) {
    for (auto it = projects.begin(); it != projects.end(); ++it)
        if (equalsIgnoreCase(*it, name)) {
            projects.erase(it);
            break;
        }
    projects.insert(projects.begin(), name);
    if (projects.size() > kProjectListLimit) projects.pop_back();
}

// Bytes are checked as unsigned, so UTF-8 bytes of 128 and above pass and only 0–31 and 127 count
// as control characters.
std::string projectNameFault(std::string_view name) {
    if (name.empty()) return "Please enter a project name.";
    if (name == "." || name == "..") return std::string("\"").append(name).append("\" cannot be a project name.");
    for (unsigned char c : name) {
        if (c == '/' || c == '\\') return "A project name cannot hold \"/\" or \"\\\".";
        if (c < 32 || c == 127) return "A project name cannot hold control characters.";
    }
    return {};
}

fs::path projectDirectory(const fs::path& home, const std::string& name) {
    return home / "Projects" / name;
}

fs::path projectFilePath(const fs::path& home, const std::string& name) {
    return projectDirectory(home, name) / (name + ".ini");
}

// Any error opening or advancing the iterator ends the loop with the names found so far, so a
// missing Projects folder gives an empty list. is_directory follows links, so a link to a folder
// is listed.
Lines projectDirectories(const fs::path& home) {
    Lines names;
    std::error_code ec;
    for (fs::directory_iterator it(home / "Projects", ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec)) names.push_back(it->path().filename().string());
    return names;
}

bool deleteProjectDirectory(const fs::path& home, const std::string& name) {
    if (!projectNameFault(name).empty()) return false;
    const fs::path dir = projectDirectory(home, name);
    std::error_code ec;
    if (fs::is_symlink(dir, ec)) {
        fs::remove(dir, ec); // the link only, never what it points at
        return !fs::exists(fs::symlink_status(dir, ec));
    }
    // Only two levels are emptied: a folder nested deeper is left in place, its parent's removal
    // then fails, and so does the removal of dir. The separate entryError keeps a failing entry
    // from ending this loop.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code entryError;
        if (it->is_directory(entryError) && !it->is_symlink(entryError)) {
            for (fs::directory_iterator inner(it->path(), entryError), innerEnd; !entryError && inner != innerEnd;
                 inner.increment(entryError))
                if (!inner->is_directory(entryError) || inner->is_symlink(entryError))
                    fs::remove(inner->path(), entryError);
            fs::remove(it->path(), entryError);
        } else {
            fs::remove(it->path(), entryError);
        }
    }
    fs::remove(dir, ec);
    // symlink_status counts a link that is left behind as still present, even when it dangles.
    return !fs::exists(fs::symlink_status(dir, ec));
}

} // namespace lodestar
