#include "projectfile.h"

#include "core/foldedindex.h"
#include "core/markers.h"
#include "core/text.h"


namespace lodestar {

namespace {

std::string flag(bool on) {
    return on ? "1" : "0";
}

// A section's lines between its marker and "$END$"; with `blockEnd` one empty line after them,
// where the lines were written as one block of text ending in a line break.
void appendSection(LineSink& out, const char* marker, const Lines& lines, bool skipEmpty, bool blockEnd = false) {
    out.add(marker);
    for (const auto& line : lines)
        if (!skipEmpty || !line.empty()) out.add(line);
    if (blockEnd) out.add("");
    out.add(kSectionEnd);
}

enum class Section { Absent, Read, Unclosed };

// The lines of the section opened by `marker`; `endIndex` gets the index of its "$END$" line.
Section readSection(const Lines& lines, const char* marker, Lines& section, int* endIndex = nullptr) {
    const int at = findMarker(lines, marker);
    if (at < 0) return Section::Absent;
    const int end = findSectionEnd(lines, at);
    if (end < 0) return Section::Unclosed;
    section.assign(lines.begin() + at + 1, lines.begin() + end);
    if (endIndex) *endIndex = end;
    return Section::Read;
}

// Taken over rather than copied: a large project's date list is most of its file.
Lines nonEmpty(Lines&& lines) {
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return std::move(lines);
}

// A list position: out-of-range positions select nothing.
int position(int value, size_t size) {
    return value >= 0 && static_cast<size_t>(value) < size ? value : -1;
}

// Walks the tree lines with one cursor that never goes back, ticking the nodes it lands on.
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
        if (group >= nodes.size())
            return;
        size_t target = group;
        if (eq != std::string::npos) {
            const std::string_view child = std::string_view(line).substr(eq + 1);
            do
                ++target;
            while (target < nodes.size() && nodes[target].parent == static_cast<int>(group) &&
                   nodes[target].name != child);
            if (target >= nodes.size() || nodes[target].parent != static_cast<int>(group))
                return;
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

Lines writeProjectLines(const ProjectState& state, SaveVariant variant, const std::string& savedOn) {
    LineList out;
    writeProjectLines(state, variant, savedOn, out);
    return std::move(out.lines);
}

void writeProjectLines(const ProjectState& state, SaveVariant variant, const std::string& savedOn, LineSink& out) {
    const Profile& p = state.profile;
    for (int i = 0; i < kProfileFieldCount; ++i) {
        const auto field = static_cast<ProfileField>(i);
        out.add(std::string(profileKey(field)) + "=" + p[field]);
    }
    out.add("Lan=" + std::to_string(p.language));
    out.add("Country=" + std::to_string(p.country));
    out.add("SiteType=" + std::to_string(p.siteType));
    if (p.adult) out.add("$ADULT$");
    // The description and the date list are written as one block of text ending in a line break,
    // which leaves an empty line after their lines.
    appendSection(out, "$Desc$", p.description, false, true);
    appendSection(out, "$Tree$", treeLines(state.treeTicks), false);
    appendSection(out, "$Checked$", state.checkedEngines, false);
    appendSection(out, "$CAT2LIST$", state.siteChoices, variant == SaveVariant::Save);
    appendSection(out, "$DATELIST$", state.dateList, false, !state.dateList.empty());
    appendSection(out, "$NOTES$", state.notes, true);
    appendSection(out, "$LOG$", state.log, true);
    out.add(savedOn);

    const ReportSettings& r = state.report;
    for (const auto& line :
         {std::string("$REPORT$"), "RName=" + r.name, "RPTitle=" + r.pageTitle, "RHTitle=" + r.headerTitle,
          "RSTitle=" + r.subTitle, "EURLCheck=" + flag(r.noEngineURL), "SURLCheck=" + flag(r.noSubmitURL),
          "ReasonCheck=" + flag(r.noReason), "FailedCheck=" + flag(r.noFailed),
          "PerPage=" + std::to_string(r.perPage)})
        out.add(line);
    if (r.onlyThisDate) {
        out.add("RDateCheck=1");
        out.add("RDate=" + formatDate(r.date));
    }
    out.add("RTemplate=" + r.templatePath);
    out.add(kSectionEnd);

    if (variant == SaveVariant::Save) {
        const ConnectionSettings& c = state.connection;
        for (const auto& line :
             {"ProxyCheck=" + flag(c.useProxy), "PServer=" + c.server, "PPort=" + c.port,
              "Time=" + std::to_string(c.timeout), "Connections=" + std::to_string(c.connections)})
            out.add(line);
    }
}

ProjectReadResult readProjectLines(const Lines& lines, ProjectState base, const ProjectContext& context,
                                   const std::string& fileName) {
    ProjectReadResult result{std::move(base), {}};
    ProjectState& s = result.state;
    Profile& p = s.profile;
    const auto number = [&](const char* key, int& value) {
        if (parseInt(keyValue(lines, key), value)) return true;
        result.error = "Cannot read the project file " + fileName + ": the value of \"" + key +
                       "\" is missing or not a whole number.";
        return false;
    };

    for (int i = 0; i < kProfileFieldCount; ++i) {
        const auto field = static_cast<ProfileField>(i);
        p[field] = keyValue(lines, profileKey(field));
    }
    Lines section;
    // True when the section is there and whole; an unclosed one stops the read.
    const auto take = [&](const char* marker, int* endIndex = nullptr) {
        const Section found = readSection(lines, marker, section, endIndex);
        if (found == Section::Unclosed)
            result.error = "Cannot read the project file " + fileName + ": the section \"" + marker +
                           "\" ends early, without its \"$END$\" line.";
        return found == Section::Read;
    };

    int value = 0;
    if (!number("Lan", value)) return result;
    p.language = position(value, languages().size());
    if (!number("Country", value)) return result;
    p.country = position(value, countries().size());
    if (!number("SiteType", value)) return result;
    p.siteType = position(value, kSiteTypes.size());
    p.adult = findMarker(lines, "$ADULT$") >= 0;

    const auto failed = [&] { return !result.error.empty(); };
    p.description.clear();
    if (take("$Desc$")) p.description = nonEmpty(std::move(section));
    if (failed()) return result;
    s.treeTicks.assign(generalCategoryNodes().size(), false);
    if (take("$Tree$")) readTree(section, s.treeTicks);
    if (failed()) return result;
    // Ticks follow the engine list, so names come back in its spelling and order.
    s.checkedEngines.clear();
    if (take("$Checked$")) {
        // Found through positions in the section rather than a set of copies of every name.
        const auto tickedAt = [&](uint32_t i) -> std::string_view { return section[i]; };
        FoldedIndex ticked;
        ticked.reserve(section.size());
        for (size_t i = 0; i < section.size(); ++i)
            ticked.add(section[i], static_cast<uint32_t>(i), tickedAt);
        for (const auto& name : context.engineNames)
            if (ticked.first(name, tickedAt) >= 0) s.checkedEngines.push_back(name);
    }
    if (failed()) return result;
    s.siteChoices.clear();
    if (take("$CAT2LIST$")) s.siteChoices = section;
    if (failed()) return result;
    if (take("$DATELIST$")) s.dateList = nonEmpty(std::move(section));
    if (failed()) return result;
    if (take("$NOTES$")) s.notes = nonEmpty(std::move(section));
    if (failed()) return result;
    int logEnd = -1;
    if (take("$LOG$", &logEnd)) {
        s.log = nonEmpty(std::move(section));
        s.lastModified = lineAt(lines, logEnd + 1);
    }
    if (failed()) return result;

    ReportSettings& r = s.report;
    r.name = keyValue(lines, "RName");
    r.pageTitle = keyValue(lines, "RPTitle");
    r.headerTitle = keyValue(lines, "RHTitle");
    r.subTitle = keyValue(lines, "RSTitle");
    r.templatePath = keyValue(lines, "RTemplate");
    r.noEngineURL = keyValue(lines, "EURLCheck") == "1";
    r.noSubmitURL = keyValue(lines, "SURLCheck") == "1";
    r.noReason = keyValue(lines, "ReasonCheck") == "1";
    r.noFailed = keyValue(lines, "FailedCheck") == "1";
    if (!number("PerPage", value)) return result;
    r.perPage = clampTo(value, kPerPageMin, kPerPageMax);
    r.onlyThisDate = keyValue(lines, "RDateCheck") == "1";
    if (r.onlyThisDate) {
        const auto date = parseDate(keyValue(lines, "RDate"));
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
