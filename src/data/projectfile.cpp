#include "projectfile.h"

#include "core/foldedindex.h"
#include "core/markers.h"
#include "core/text.h"

#include <array>

namespace lodestar {

namespace {

constexpr char kEscape = '\x1b';

std::string flag(bool on) {
    return on ? "1" : "0";
}

bool holdsBreak(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Every key of the project file and Options.ini.
bool isFileKey(std::string_view key) {
    static constexpr std::string_view keys[] = {
        "Lan",        "Country",     "SiteType",  "RName",       "RPTitle",     "RHTitle",
        "RSTitle",    "EURLCheck",   "SURLCheck", "ReasonCheck", "FailedCheck", "PerPage",
        "RDateCheck", "RDate",       "RTemplate", "ProxyCheck",  "PServer",     "PPort",
        "Time",       "Connections", "EngineURL", "SubmitURL",   "Reason",      "Failed",
        "Proxy",      "Server",      "Port",      "Conn",        "Agent"};
    for (const auto k : keys)
        if (equalsIgnoreCase(key, k)) return true;
    for (int i = 0; i < kProfileFieldCount; ++i)
        if (equalsIgnoreCase(key, profileKey(static_cast<ProfileField>(i)))) return true;
    return false;
}

bool looksLikeFormat(std::string_view line) {
    if (line.size() >= 2 && line.front() == '$' && line.back() == '$') return true;
    if (equalsIgnoreCase(line, "END") || equalsIgnoreCase(line, "DBList")) return true;
    const auto eq = line.find('=');
    return eq != std::string_view::npos && isFileKey(line.substr(0, eq));
}

std::string escaped(std::string_view text) {
    std::string out(1, kEscape);
    for (const char c : text)
        switch (c) {
        case '%':
            out += "%25";
            break;
        case '\r':
            out += "%0D";
            break;
        case '\n':
            out += "%0A";
            break;
        case '\0':
            out += "%00";
            break;
        default:
            out += c;
        }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A section's lines between its marker and "$END$"; with `blockEnd` one empty line after them,
// where the lines were written as one block of text ending in a line break.
void appendSection(LineSink& out, const char* marker, const Lines& lines, bool emptyIsFormat,
                   bool blockEnd = false) {
    out.add(marker);
    for (const auto& line : lines)
        out.add(escapeLine(line, emptyIsFormat));
    if (blockEnd) out.add("");
    out.add(kSectionEnd);
}

// The sections of a project file, in the order the writer puts them.
constexpr std::string_view kSections[] = {"$Desc$",     "$Tree$",  "$Checked$", "$CAT2LIST$",
                                          "$DATELIST$", "$NOTES$", "$LOG$",     "$PASSTIME$"};
enum SectionId { kDesc, kTree, kChecked, kSiteChoices, kDateList, kNotes, kLog, kPassTimes };
static_assert(std::size(kSections) == 8, "ProjectFileLayout keeps a place for each section");

int sectionAt(std::string_view line) {
    if (!line.starts_with('$')) return -1;
    for (size_t id = 0; id < std::size(kSections); ++id)
        if (equalsIgnoreCase(line, kSections[id])) return static_cast<int>(id);
    return -1;
}

// A list position: out-of-range positions select nothing.
int position(int value, size_t size) {
    return value >= 0 && static_cast<size_t>(value) < size ? value : -1;
}

// Walks the tree lines with a cursor over the top-level categories that never goes back, so the lines
// are read in tree order. A child is looked for among its own parent's children only: a search over
// every node would tick the wrong one (Business has a child "Travel", which shadows the top-level
// Travel) and would lose a second child of the same parent. A line naming a node that is not in the
// tree stops the reading there.
void readTree(const Lines& section, std::vector<bool>& ticks) {
    const auto& nodes = generalCategoryNodes();
    size_t group = 0; // the top-level node the cursor is on
    for (const auto& line : section) {
        const auto eq = line.find('=');
        const std::string_view parent = std::string_view(line).substr(0, eq);
        while (group < nodes.size() && (nodes[group].parent >= 0 || nodes[group].name != parent))
            ++group;
        if (group >= nodes.size()) return;
        size_t target = group;
        if (eq != std::string::npos) {
            const std::string_view child = std::string_view(line).substr(eq + 1);
            do
                ++target;
            while (target < nodes.size() && nodes[target].parent == static_cast<int>(group) &&
                   nodes[target].name != child);
            if (target >= nodes.size() || nodes[target].parent != static_cast<int>(group)) return;
        }
        ticks[target] = true;
    }
}

Lines categoryLines(const std::vector<bool>& ticks, std::string_view joiner) {
    const auto& nodes = generalCategoryNodes();
    Lines out;
    for (size_t i = 0; i < nodes.size() && i < ticks.size(); ++i) {
        if (!ticks[i]) continue;
        const auto& node = nodes[i];
        if (node.parent < 0)
            out.push_back(node.name);
        else
            out.push_back(nodes[static_cast<size_t>(node.parent)].name + std::string(joiner) + node.name);
    }
    return out;
}

} // namespace

int clampTo(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

Lines treeLines(const std::vector<bool>& ticks) {
    return categoryLines(ticks, "=");
}

Lines selectedGeneralCategories(const std::vector<bool>& ticks) {
    return categoryLines(ticks, "=>");
}

ProjectState resetProjectState(const ProjectState& current) {
    ProjectState reset;
    reset.profile.language = current.profile.language;
    reset.profile.country = current.profile.country;
    reset.profile.adult = current.profile.adult;
    reset.profile.siteType = 0;
    reset.lastModified = current.lastModified;
    reset.report = current.report;
    reset.connection = current.connection;
    return reset;
}

ProjectFileLayout::ProjectFileLayout(const Lines& lines)
    : lines_(lines) {
    for (size_t i = 0; i < lines.size(); ++i) {
        const int id = sectionAt(lines[i]);
        if (id < 0) {
            outside_.push_back(i);
            continue;
        }
        Place& place = places_[static_cast<size_t>(id)];
        const int end = findSectionEnd(lines, static_cast<int>(i));
        if (place.status == Section::Absent)
            place = {end < 0 ? Section::Unclosed : Section::Read, i + 1,
                     end < 0 ? lines.size() : static_cast<size_t>(end)};
        if (end < 0) break; // the rest of the file is the unclosed section's
        i = static_cast<size_t>(end);
    }
}

std::string ProjectFileLayout::value(std::string_view key) const {
    for (const size_t i : outside_) {
        const std::string& line = lines_[i];
        const auto eq = line.find('=');
        if (eq != std::string::npos && equalsIgnoreCase(std::string_view(line).substr(0, eq), key))
            return unescapeText(std::string_view(line).substr(eq + 1));
    }
    return {};
}

bool ProjectFileLayout::hasLine(std::string_view line) const {
    for (const size_t i : outside_)
        if (equalsIgnoreCase(lines_[i], line)) return true;
    return false;
}

ProjectFileLayout::Section ProjectFileLayout::section(std::string_view marker, Lines& out,
                                                      bool emptyIsFormat) const {
    // A fresh list: one that held a longer section keeps its room, and moved into the state, holds it
    // for as long as the project is open.
    out = Lines();
    const int id = sectionAt(marker);
    if (id < 0) return Section::Absent;
    const Place& place = places_[static_cast<size_t>(id)];
    out.reserve(place.end - place.begin);
    for (size_t i = place.begin; i < place.end; ++i)
        if (!emptyIsFormat || !lines_[i].empty()) out.push_back(unescapeText(lines_[i]));
    return place.status;
}

std::string ProjectFileLayout::lineAfter(std::string_view marker) const {
    const int id = sectionAt(marker);
    if (id < 0) return {};
    const Place& place = places_[static_cast<size_t>(id)];
    return place.status == Section::Read ? lineAt(lines_, static_cast<int>(place.end) + 1) : std::string();
}

std::string escapeValue(std::string_view value) {
    if (!holdsBreak(value) && !value.starts_with(kEscape)) return std::string(value);
    return escaped(value);
}

std::string escapeLine(std::string_view line, bool emptyIsFormat) {
    if (line.empty() ? !emptyIsFormat : !holdsBreak(line) && !line.starts_with(kEscape) && !looksLikeFormat(line))
        return std::string(line);
    return escaped(line);
}

std::string unescapeText(std::string_view stored) {
    if (!stored.starts_with(kEscape)) return std::string(stored);
    std::string text;
    text.reserve(stored.size());
    for (size_t i = 1; i < stored.size(); ++i) {
        const int high = stored[i] == '%' && i + 2 < stored.size() ? hexDigit(stored[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(stored[i + 2]) : -1;
        if (low < 0) {
            text += stored[i];
            continue;
        }
        text += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return text;
}

Lines writeProjectLines(const ProjectState& state, SaveVariant variant, const std::string& savedOn) {
    LineList out;
    writeProjectLines(state, variant, savedOn, out);
    return std::move(out.lines);
}

void writeProjectLines(const ProjectState& state, SaveVariant variant, const std::string& savedOn, LineSink& out) {
    const Profile& p = state.profile;
    const auto key = [&](std::string_view name, std::string_view value) {
        out.add(std::string(name).append("=").append(escapeValue(value)));
    };
    for (int i = 0; i < kProfileFieldCount; ++i) {
        const auto field = static_cast<ProfileField>(i);
        // A key earlier versions never wrote is left out while empty: a project without a feed keeps
        // the bytes it had.
        if (field == ProfileField::Feed && p[field].empty()) continue;
        key(profileKey(field), p[field]);
    }
    key("Lan", std::to_string(p.language));
    key("Country", std::to_string(p.country));
    key("SiteType", std::to_string(p.siteType));
    if (p.adult) out.add("$ADULT$");
    // The description and the date list are written as one block of text ending in a line break,
    // which leaves an empty line after their lines. Their readers, and the notes' and the log's, pass
    // over empty lines; the category choices keep them, so that the pairs stay pairs.
    appendSection(out, "$Desc$", p.description, true, true);
    appendSection(out, "$Tree$", treeLines(state.treeTicks), false);
    appendSection(out, "$Checked$", state.checkedEngines, false);
    appendSection(out, "$CAT2LIST$", state.siteChoices, false);
    appendSection(out, "$DATELIST$", state.dateList, true, !state.dateList.empty());
    appendSection(out, "$NOTES$", state.notes, true);
    appendSection(out, "$LOG$", state.log, true);
    out.add(savedOn);

    const ReportSettings& r = state.report;
    out.add("$REPORT$");
    key("RName", r.name);
    key("RPTitle", r.pageTitle);
    key("RHTitle", r.headerTitle);
    key("RSTitle", r.subTitle);
    key("EURLCheck", flag(r.noEngineURL));
    key("SURLCheck", flag(r.noSubmitURL));
    key("ReasonCheck", flag(r.noReason));
    key("FailedCheck", flag(r.noFailed));
    key("PerPage", std::to_string(r.perPage));
    if (r.onlyThisDate) {
        key("RDateCheck", "1");
        key("RDate", formatDate(r.date));
    }
    key("RTemplate", r.templatePath);
    out.add(kSectionEnd);

    if (variant == SaveVariant::Save) {
        const ConnectionSettings& c = state.connection;
        key("ProxyCheck", flag(c.useProxy));
        key("PServer", c.server);
        key("PPort", c.port);
        key("Time", std::to_string(c.timeout));
        key("Connections", std::to_string(c.connections));
    }
    // Last, after everything earlier versions read by position.
    if (!state.passTimes.empty()) appendSection(out, "$PASSTIME$", state.passTimes, false);
}

ProjectReadResult readProjectLines(const Lines& lines, ProjectState base, const ProjectContext& context,
                                   const std::string& fileName) {
    ProjectReadResult result{std::move(base), {}};
    ProjectState& s = result.state;
    Profile& p = s.profile;
    const ProjectFileLayout file(lines);
    const auto number = [&](const char* key, int& value) {
        if (parseInt(file.value(key), value)) return true;
        result.error = "Cannot read the project file " + fileName + ": the value of \"" + key +
                       "\" is missing or not a whole number.";
        return false;
    };

    for (int i = 0; i < kProfileFieldCount; ++i) {
        const auto field = static_cast<ProfileField>(i);
        p[field] = file.value(profileKey(field));
    }
    Lines section;
    // True when the section is there and whole; an unclosed one stops the read.
    using Section = ProjectFileLayout::Section;
    const auto take = [&](SectionId id, bool emptyIsFormat) {
        const Section found = file.section(kSections[id], section, emptyIsFormat);
        if (found == Section::Unclosed)
            result.error = "Cannot read the project file " + fileName + ": the section \"" +
                           std::string(kSections[id]) + "\" ends early, without its \"$END$\" line.";
        return found == Section::Read;
    };

    int value = 0;
    if (!number("Lan", value)) return result;
    p.language = position(value, languages().size());
    if (!number("Country", value)) return result;
    p.country = position(value, countries().size());
    if (!number("SiteType", value)) return result;
    p.siteType = position(value, kSiteTypes.size());
    p.adult = file.hasLine("$ADULT$");

    const auto failed = [&] { return !result.error.empty(); };
    p.description.clear();
    if (take(kDesc, true)) p.description = std::move(section);
    if (failed()) return result;
    s.treeTicks.assign(generalCategoryNodes().size(), false);
    if (take(kTree, false)) readTree(section, s.treeTicks);
    if (failed()) return result;
    // Ticks follow the engine list, so names come back in its spelling and order.
    s.checkedEngines.clear();
    if (take(kChecked, false)) {
        // Found through positions in the section rather than a set of copies of every name.
        const auto tickedAt = [&](uint32_t i) -> std::string_view { return section[i]; };
        FoldedIndex ticked;
        ticked.reserve(section.size());
        for (size_t i = 0; i < section.size(); ++i)
            ticked.add(section[i], static_cast<uint32_t>(i), tickedAt);
        s.checkedEngines.reserve(std::min(section.size(), context.engineNames.size()));
        for (const auto& name : context.engineNames)
            if (ticked.first(name, tickedAt) >= 0) s.checkedEngines.push_back(name);
    }
    if (failed()) return result;
    s.siteChoices.clear();
    if (take(kSiteChoices, false)) s.siteChoices = std::move(section);
    if (failed()) return result;
    if (take(kDateList, true)) s.dateList = std::move(section);
    if (failed()) return result;
    s.passTimes.clear();
    if (take(kPassTimes, false)) s.passTimes = std::move(section);
    if (failed()) return result;
    if (take(kNotes, true)) s.notes = std::move(section);
    if (failed()) return result;
    if (take(kLog, true)) {
        s.log = std::move(section);
        s.lastModified = file.lineAfter(kSections[kLog]);
    }
    if (failed()) return result;

    ReportSettings& r = s.report;
    r.name = file.value("RName");
    r.pageTitle = file.value("RPTitle");
    r.headerTitle = file.value("RHTitle");
    r.subTitle = file.value("RSTitle");
    r.templatePath = file.value("RTemplate");
    r.noEngineURL = file.value("EURLCheck") == "1";
    r.noSubmitURL = file.value("SURLCheck") == "1";
    r.noReason = file.value("ReasonCheck") == "1";
    r.noFailed = file.value("FailedCheck") == "1";
    if (!number("PerPage", value)) return result;
    r.perPage = clampTo(value, kPerPageMin, kPerPageMax);
    r.onlyThisDate = file.value("RDateCheck") == "1";
    if (r.onlyThisDate) {
        const auto date = parseDate(file.value("RDate"));
        if (!date) {
            result.error =
                "Cannot read the project file " + fileName + ": the value of \"RDate\" is not a valid date.";
            return result;
        }
        r.date = *date;
    }
    return result;
}

} // namespace lodestar
