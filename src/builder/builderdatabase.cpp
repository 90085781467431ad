#include "builderdatabase.h"

#include "blockmapping.h"
#include "core/blockwalk.h"
#include "core/error.h"
#include "core/markers.h"
#include "core/text.h"
#include "data/enginedb.h"
#include "submit/engineblock.h"

#include <algorithm>

namespace lodestar {

namespace {

constexpr const char* kCategorySites = "$CAT SITES$";
constexpr const char* kVersionMarker = "$VERSION$";

} // namespace

Lines BuilderDatabase::emptyLines(const std::string& databaseVersion, const std::string& programVersion) {
    return {"$END$", "$MANUAL$", "$END$", kCategorySites, "$END$", "$VERSION$", databaseVersion, programVersion};
}

void BuilderDatabase::replace(Lines lines) {
    if (std::find(lines.begin(), lines.end(), kSectionEnd) == lines.end())
        throw Error("the list of engine names is not closed by a line \"$END$\".");
    lines_ = std::move(lines);
    markModified();
    markSaved();
}

std::pair<std::string, std::string> BuilderDatabase::versions() const {
    const int marker = findMarker(lines_, kVersionMarker);
    if (marker < 0) return {};
    const auto line = [this](size_t at) { return at < lines_.size() ? lines_[at] : std::string(); };
    const size_t first = static_cast<size_t>(marker) + 1;
    return {line(first), line(first + 1)};
}

void BuilderDatabase::setVersions(const std::string& databaseVersion, const std::string& programVersion) {
    const int marker = findMarker(lines_, kVersionMarker);
    if (marker < 0) {
        // Where the layout has it: after the category-site list, else after the list of names.
        const int sites = findMarker(lines_, kCategorySites);
        const int sitesEnd = sites < 0 ? -1 : findSectionEnd(lines_, sites);
        const int at = (sitesEnd >= 0 ? sitesEnd : nameListEnd()) + 1;
        lines_.insert(lines_.begin() + at, {kVersionMarker, databaseVersion, programVersion});
    } else {
        if (versions() == std::pair(databaseVersion, programVersion)) return;
        const size_t first = static_cast<size_t>(marker) + 1;
        if (lines_.size() < first + 2) lines_.resize(first + 2);
        lines_[first] = databaseVersion;
        lines_[first + 1] = programVersion;
    }
    markModified();
}

int BuilderDatabase::nameListEnd() const {
    const auto end = std::find(lines_.begin(), lines_.end(), kSectionEnd);
    return static_cast<int>(end - lines_.begin());
}

Lines BuilderDatabase::engineNames() const {
    return Lines(lines_.begin(), lines_.begin() + nameListEnd());
}

Lines BuilderDatabase::sortedEngineNames() const {
    Lines names = engineNames();
    sortIgnoringCase(names);
    return names;
}

std::string BuilderDatabase::listedName(const std::string& name) const {
    const int end = nameListEnd();
    for (int i = 0; i < end; ++i)
        if (equalsIgnoreCase(lines_[static_cast<size_t>(i)], name)) return lines_[static_cast<size_t>(i)];
    return {};
}

std::string BuilderDatabase::nameFault(const std::string& name) {
    if (name.empty()) return "Enter an Engine Name first; nothing was stored.";
    if (name.find('$') != std::string::npos)
        return "An Engine Name cannot hold \"$\": it ends the engine's marker lines; nothing was stored.";
    if (name.find_first_of("\r\n") != std::string::npos)
        return "An Engine Name cannot hold a line break; nothing was stored.";
    if (isMarkerName(name))
        return "An Engine Name cannot be \"" + name + "\": its block's start line " + blockStartLine(name) +
               " reads as a marker of the engine database; nothing was stored.";
    return {};
}

std::string BuilderDatabase::editorFault(const EngineEditor& e) {
    if (std::string fault = nameFault(e.engineName); !fault.empty()) return fault;
    const auto broken = [](const std::string& value) { return value.find_first_of("\r\n") != std::string::npos; };
    const std::pair<const char*, const std::string*> values[] = {
        {"Home URL:", &e.homeUrl},
        {"Submit URL:", &e.submitUrl},
        {"Submit CGI:", &e.submitCgi},
        {"Days until Resubmit:", &e.days},
        {"Maximum Characters: of the title", &e.titleLimit},
        {"Maximum Characters: of the keywords", &e.keywordCharLimit},
        {"Maximum Words:", &e.keywordWordLimit},
        {"Limit to Language", &e.language},
        {"Referer", &e.referer},
    };
    for (const auto& [caption, value] : values)
        if (broken(*value)) return std::string(caption) + " cannot hold a line break; nothing was stored.";
    for (const auto& row : e.rows)
        if (broken(row.serverValue) || broken(row.programValue))
            return "A field of the grid cannot hold a line break; nothing was stored.";
    for (const auto& line : e.sessionLines)
        if (broken(line)) return "A line of the engine's session cannot hold a line break; nothing was stored.";
    const std::pair<const char*, const Lines*> lists[] = {
        {"Category Values", &e.categoryValues},
        {"Change Country Name", &e.countryNames},
        {"Limit to State Code", &e.stateCodes},
        {"Limit to Country", &e.countryLimits},
    };
    for (const auto& [caption, entries] : lists)
        for (const auto& entry : *entries) {
            if (broken(entry)) return std::string(caption) + " cannot hold a line break; nothing was stored.";
            if (entry == kSectionEnd)
                return std::string(caption) +
                       " cannot hold the entry \"$END$\": it ends the list; nothing was stored.";
        }
    return {};
}

void BuilderDatabase::remove(const std::string& name) {
    const size_t before = lines_.size();
    removeLines(name);
    if (lines_.size() != before) markModified();
}

void BuilderDatabase::removeLines(const std::string& name) {
    // A file edited by hand may list an engine or hold its block twice. Every copy goes: a block left
    // behind would be the one found next time, in place of the block stored after this removal.
    for (int i = 0; i < nameListEnd();)
        if (equalsIgnoreCase(lines_[static_cast<size_t>(i)], name))
            lines_.erase(lines_.begin() + i);
        else
            ++i;
    // A block without its end line stays: deleting up to a line that never comes would take every
    // engine after it along.
    for (BlockRange block = blockRange(name); block.end >= 0; block = blockRange(name))
        lines_.erase(lines_.begin() + block.start, lines_.begin() + block.end + 1);
    const int sites = findMarker(lines_, kCategorySites);
    if (sites < 0) return;
    const int sitesEnd = findSectionEnd(lines_, sites);
    const auto first = lines_.begin() + sites + 1;
    const auto last = sitesEnd < 0 ? lines_.end() : lines_.begin() + sitesEnd;
    lines_.erase(std::remove(first, last, name), last);
}

void BuilderDatabase::store(const EngineEditor& editor) {
    const std::string& name = editor.engineName;
    if (const std::string fault = editorFault(editor); !fault.empty()) throw Error(fault);
    const std::string listed = listedName(name);
    if (!listed.empty()) remove(listed);
    // What is left of this name goes too: a block the name list does not hold would be found before the
    // one stored now, and one cut short would be closed by its end line, with whatever lies between
    // (only its start line goes then; the lines after it stand alone as before).
    for (BlockRange old = blockRange(name); old.start >= 0; old = blockRange(name))
        lines_.erase(lines_.begin() + old.start, lines_.begin() + (old.end < 0 ? old.start : old.end) + 1);
    lines_.insert(lines_.begin(), name);
    if (!categorySectionMarker(editor).empty()) {
        const int sites = findMarker(lines_, kCategorySites);
        if (sites >= 0) lines_.insert(lines_.begin() + sites + 1, name);
    }
    const Lines block = blockFromEditor(editor);
    lines_.insert(lines_.end(), block.begin(), block.end());
    markModified();
}

EngineEditor BuilderDatabase::load(const std::string& asked) const {
    // The editor shows the name as the list holds it.
    const std::string name = listedName(asked);
    if (name.empty()) throw Error(asked + " is not in the list of engines.");
    const BlockRange block = blockRange(name);
    if (block.start < 0) throw Error("The block of " + name + " is missing.");
    if (block.end < 0) throw Error("The block of " + name + " is cut short.");
    return editorFromBlock(name, Lines(lines_.begin() + block.start, lines_.begin() + block.end + 1));
}

Lines BuilderDatabase::engineBlock(const std::string& name) const {
    const BlockRange block = blockRange(name);
    if (block.start < 0 || block.end < 0) return {};
    return Lines(lines_.begin() + block.start, lines_.begin() + block.end);
}

BuilderDatabase::BlockRange BuilderDatabase::blockRange(const std::string& name) const {
    // Found only at its own start line: the rule "$ADULT$" in one engine's block is no start of engine
    // Adult's, and a start line left without its end (a block cut short in a file edited by hand) hides
    // nothing after it.
    const BlockLines block = findBlock(lines_, name);
    return {block.start, block.end};
}

} // namespace lodestar
