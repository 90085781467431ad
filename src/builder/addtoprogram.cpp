#include "addtoprogram.h"

#include "builderdatabase.h"
#include "core/error.h"
#include "core/files.h"
#include "core/markers.h"
#include "core/text.h"
#include "data/enginedb.h"
#include "submit/engineblock.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace lodestar {

namespace {

constexpr std::string_view kCategorySites = "$CAT SITES$";
constexpr std::string_view kLineEnd = "\r\n";

using FoldedSet = std::unordered_set<std::string, FoldedHash, FoldedEqual>;

// One engine to install, as the program will hold it.
struct Engine {
    std::string name; // as the program lists it
    Lines block;      // its start line up to its end line, both included
    bool category = false;
    bool listed = false; // already in the program's engine list
};

// Where a line lies in the text: its first byte and the end of its content, its break left out.
struct LineSpan {
    size_t from, to;
};

// Bytes [from, to) of the text replaced by `text`; an insertion has from == to.
struct Edit {
    size_t from, to;
    std::string text;
};

std::vector<LineSpan> lineSpans(std::string_view text) {
    std::vector<LineSpan> spans;
    forEachLine(text, [&](std::string_view line) {
        const auto from = static_cast<size_t>(line.data() - text.data());
        spans.push_back({from, from + line.size()});
    });
    return spans;
}

bool hasCategorySection(const Lines& block) {
    const Lines rules = blockRules(block);
    return findMarker(rules, "$CATF1$") >= 0 || findMarker(rules, "$CATF2$") >= 0;
}

// The engines asked for, read from the project, by the names the project lists them under.
std::vector<Engine> projectEngines(const Lines& project, const Lines& names, const std::string& projectName) {
    BuilderDatabase db;
    try {
        db.replace(project);
    } catch (const Error& e) {
        throw Error("Cannot read " + projectName + ": " + e.what());
    }
    FoldedSet seen;
    std::vector<Engine> engines;
    for (const auto& asked : names.empty() ? db.engineNames() : names) {
        if (asked.empty() || asked.find('$') != std::string::npos)
            throw Error("\"" + asked +
                        "\" cannot be added to the program: an engine name may not be empty or hold \"$\".");
        const std::string name = db.listedName(asked);
        if (name.empty()) throw Error("\"" + asked + "\" is not an engine of " + projectName + ".");
        if (!seen.insert(name).second) continue;
        Lines block = db.engineBlock(name);
        if (block.empty())
            throw Error("The block of \"" + name + "\" in " + projectName + " is missing or cut short.");
        const bool category = hasCategorySection(block);
        engines.push_back({name, std::move(block), category});
    }
    return engines;
}

// The text with the edits made; an insertion goes before a replacement at its place. An edit that lies
// within a replaced block is left out: the block the engine DB project holds decides those bytes, as
// when an engine's block holds another's lines (the result's check says whether it reads as meant).
// Edits that overlap otherwise are refused.
std::string applyEdits(std::string_view text, std::vector<Edit> edits) {
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) {
        if (a.from != b.from) return a.from < b.from;
        if ((a.from == a.to) != (b.from == b.to)) return a.from == a.to;
        return a.to > b.to;
    });
    std::string out;
    size_t at = 0;
    for (const auto& edit : edits) {
        if (edit.from < at) {
            if (edit.to <= at) continue;
            throw Error("The program's engine database cannot be changed safely: the engines' lines overlap.");
        }
        out.append(text.substr(at, edit.from - at)).append(edit.text);
        at = edit.to;
    }
    out.append(text.substr(at));
    return out;
}

// The new text read back must list, name as category sites and hold exactly what was meant, and all
// else the program reads (the other engines' blocks and category-site entries, the version) as before:
// a line of an added block that looks like a marker, or a section that ended inside a replaced block,
// would otherwise hide, cut or lengthen what the program reads.
void checkResult(const EngineDatabase& before, const std::string& text, const std::vector<Engine>& engines) {
    EngineDatabase after;
    after.setText(text);
    if (const auto fault = after.layoutFault(); !fault.empty())
        throw Error("Adding the engines would leave the program's engine database unusable: " + fault);
    Lines names = before.engineNames();
    FoldedSet added;
    for (const auto& e : engines) {
        added.insert(e.name);
        if (!e.listed) names.push_back(e.name);
    }
    if (after.engineNames() != names)
        throw Error("Adding the engines would change the program's list of engines otherwise than meant; nothing "
                    "was added.");
    const auto othersOf = [&](const Lines& list) {
        Lines kept;
        for (const auto& name : list)
            if (!added.contains(name)) kept.push_back(name);
        return kept;
    };
    const Lines sites = after.categorySiteNames();
    if (othersOf(sites) != othersOf(before.categorySiteNames()) || after.version() != before.version())
        throw Error("Adding the engines would change the program's category sites or version otherwise than "
                    "meant; nothing was added.");
    const FoldedSet siteSet(sites.begin(), sites.end());
    for (const auto& e : engines)
        if (siteSet.contains(e.name) != e.category ||
            after.engineBlock(e.name) != Lines(e.block.begin(), e.block.end() - 1))
            throw Error("\"" + e.name +
                        "\" cannot be added: the program would not read it as the project holds it.");
    const Lines others = othersOf(before.engineNames());
    const auto was = before.engineBlocks(others);
    const auto is = after.engineBlocks(others);
    for (size_t i = 0; i < others.size(); ++i)
        if (was[i] != is[i])
            throw Error("Adding the engines would change how the program reads engine \"" + others[i] +
                        "\"; nothing was added.");
}

} // namespace

std::string addEngines(std::string_view programText, const Lines& project, const Lines& names,
                       const std::string& projectName, AddedEngines& changes) {
    std::vector<Engine> engines = projectEngines(project, names, projectName);
    // The text as the program reads it ends at its first NUL; what follows is kept after it.
    const size_t end = std::min(programText.find('\0'), programText.size());
    const std::string_view text = programText.substr(0, end);
    EngineDatabase before;
    before.setText(std::string(text));
    if (const auto fault = before.layoutFault(); !fault.empty())
        throw Error("The program's engine database cannot be used: " + fault);
    const std::vector<LineSpan> spans = lineSpans(text);
    const auto isSectionEnd = [&](size_t line) {
        return text.substr(spans[line].from, spans[line].to - spans[line].from) == kSectionEnd;
    };
    // Where a line's successor starts, with a break first when the line has none.
    const auto afterLine = [&](size_t line, std::string insert) {
        const size_t at = line + 1 < spans.size() ? spans[line + 1].from : end;
        if (at == spans[line].to) insert.insert(0, kLineEnd);
        return Edit{at, at, std::move(insert)};
    };

    const Lines programNames = before.engineNames();
    std::unordered_map<std::string, std::string, FoldedHash, FoldedEqual> listed;
    for (const auto& name : programNames)
        listed.try_emplace(name, name);
    for (auto& e : engines)
        if (const auto it = listed.find(e.name); it != listed.end()) {
            e.name = it->second;
            e.listed = true;
        }

    const int sites = before.findMarker(kCategorySites);
    size_t sitesEnd = 0;
    if (sites >= 0) {
        sitesEnd = static_cast<size_t>(sites) + 1;
        while (sitesEnd < spans.size() && !isSectionEnd(sitesEnd))
            ++sitesEnd;
        if (sitesEnd == spans.size())
            throw Error(
                "The program's engine database cannot be used: its \"$CAT SITES$\" list is not closed by a "
                "line \"$END$\".");
    }

    std::vector<Edit> edits;
    std::string newNames, newSites, newBlocks;
    for (auto& e : engines) {
        e.block.front() = blockStartLine(e.name);
        e.block.push_back(blockEndLine(e.name));
        (e.listed ? changes.replaced : changes.added).push_back(e.name);
        if (!e.listed) newNames.append(e.name).append(kLineEnd);

        bool inSites = false;
        for (size_t i = static_cast<size_t>(sites) + 1; sites >= 0 && i < sitesEnd; ++i) {
            if (!equalsIgnoreCase(text.substr(spans[i].from, spans[i].to - spans[i].from), e.name)) continue;
            inSites = true;
            if (!e.category) edits.push_back({spans[i].from, spans[i + 1].from, {}});
        }
        if (e.category && !inSites) newSites.append(e.name).append(kLineEnd);

        if (const auto old = before.blockLineNumbers(e.name)) {
            std::string block = joinLines(e.block);
            block.resize(block.size() - kLineEnd.size()); // the old end line's break stays
            edits.push_back({spans[static_cast<size_t>(old->first)].from,
                             spans[static_cast<size_t>(old->second)].to, std::move(block)});
        } else {
            newBlocks += joinLines(e.block);
        }
    }
    const size_t nameListEnd = programNames.size(); // the line of the list's "$END$"
    if (!newNames.empty())
        edits.push_back({spans[nameListEnd].from, spans[nameListEnd].from, std::move(newNames)});
    if (!newSites.empty()) {
        if (sites >= 0)
            edits.push_back({spans[sitesEnd].from, spans[sitesEnd].from, std::move(newSites)});
        else
            edits.push_back(afterLine(nameListEnd, std::string(kCategorySites) + std::string(kLineEnd) + newSites +
                                                       std::string(kSectionEnd) + std::string(kLineEnd)));
    }
    if (!newBlocks.empty()) {
        if (end > 0 && text.back() != '\n' && text.back() != '\r') newBlocks.insert(0, kLineEnd);
        edits.push_back({end, end, std::move(newBlocks)});
    }
    std::string result = applyEdits(text, std::move(edits));
    checkResult(before, result, engines);
    result.append(programText.substr(end));
    return result;
}

AddedEngines addEnginesToProgram(const std::filesystem::path& home, const Lines& project, const Lines& names,
                                 const std::string& projectName) {
    const auto path = home / "DB.ini";
    const std::string old = readFile(path);
    AddedEngines changes;
    const std::string text =
        addEngines(decipherDatabase(old, path.string()), project, names, projectName, changes);
    const std::string enciphered = encipherDatabase(text);
    // The backup is renamed into place before the new database, and neither is when either write fails.
    writeFilesAtomic({{home / "DB.ini.bak", old}, {path, enciphered}});
    return changes;
}

} // namespace lodestar
