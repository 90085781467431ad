// Whatever is typed into a project's free-text fields (every profile field, the description, the
// notes, the log, the report's texts) and whatever names its category choices and date list hold,
// saved as the window saves a project and opened again, comes back field for field.
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

#include <filesystem>

using namespace lodestar;

namespace {

const ProjectContext kContext{{"Alpha", "Beta"}};

// A text field of several lines: the lines between line feeds, so each may hold anything else.
Lines linesOf(std::string_view text) {
    Lines lines;
    if (text.empty()) return lines;
    for (size_t from = 0;;) {
        const size_t end = text.find('\n', from);
        lines.emplace_back(text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
        if (end == std::string_view::npos) return lines;
        from = end + 1;
    }
}

Lines pairsOf(std::string_view text) {
    Lines lines = linesOf(text);
    if (lines.size() % 2) lines.pop_back();
    return lines;
}

} // namespace

LODESTAR_FUZZ_TARGET(project_roundtrip) {
    // The choices, the profile's fields, the description, notes and log, the report's five texts, the
    // category choices and the date list.
    constexpr size_t kTexts = kProfileFieldCount + 8;
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), kTexts + 3);
    const std::string_view choices = parts[0];
    const auto bit = [&](size_t i) { return choices.size() > i / 8 && (choices[i / 8] >> (i % 8) & 1); };

    ProjectState state = resetProjectState(ProjectState{});
    Profile& p = state.profile;
    for (int i = 0; i < kProfileFieldCount; ++i)
        p.text[static_cast<size_t>(i)] = parts[1 + static_cast<size_t>(i)];
    size_t at = 1 + kProfileFieldCount;
    p.description = linesOf(parts[at++]);
    state.notes = linesOf(parts[at++]);
    state.log = linesOf(parts[at++]);
    ReportSettings& r = state.report;
    for (auto* text : {&r.name, &r.pageTitle, &r.headerTitle, &r.subTitle, &r.templatePath})
        *text = parts[at++];
    state.siteChoices = pairsOf(parts[at++]);
    state.dateList = pairsOf(parts[at++]);
    p.adult = bit(0);
    p.siteType = bit(1) ? 1 : 0;
    r.noEngineURL = bit(2);
    r.noFailed = bit(3);
    r.onlyThisDate = bit(4);
    r.date = Date{2026, 2, 28};
    r.perPage = choices.size() > 1 ? static_cast<unsigned char>(choices[1]) : 50;
    if (bit(5)) state.checkedEngines = {"Beta"};
    state.treeTicks[0] = bit(6);
    state.treeTicks[3] = bit(7);

    const auto& home = fuzz::scratchDir();
    std::filesystem::create_directories(home / "Projects");
    Lines projects;
    saveProject(home, "Site", state, rebuildReportTable(kContext.engineNames), SaveVariant::Save, "3/9/2026",
                projects);
    const OpenedProject opened = openProject(home, "Site", kContext, resetProjectState(state));
    fuzz::require(opened.error.empty(), "a saved project cannot be opened again");
    ProjectState expected = state;
    expected.lastModified = "3/9/2026";
    if (opened.state == expected) return 0;
    fuzz::requireSameLines(writeProjectLines(expected, SaveVariant::Save, "3/9/2026"),
                           writeProjectLines(opened.state, SaveVariant::Save, "3/9/2026"),
                           "a saved project opens as another project");
    fuzz::require(false, "a saved project opens with a field changed that its file does not show");
    return 0;
}
