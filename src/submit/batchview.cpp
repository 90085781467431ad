#include "batchview.h"

#include "core/choicelists.h"
#include "core/error.h"
#include "core/files.h"
#include "core/text.h"
#include "data/catalogue.h"

namespace lodestar {

namespace {

// The list entry at the position a key holds; empty when it is no number or out of range.
std::string listEntry(const Lines& list, const std::string& position) {
    int index = -1;
    return parseInt(position, index) ? lineAt(list, index) : std::string();
}

// The five parts of a phone or fax number from `first` on, always joined by four dashes.
std::string numberParts(const ProjectFileLayout& file, ProfileField first) {
    std::string text;
    for (int i = 0; i < 5; ++i) {
        if (i > 0) text += '-';
        text += file.value(profileKey(static_cast<ProfileField>(static_cast<int>(first) + i)));
    }
    return text;
}

} // namespace

ReportSettings clearedReportSettings() {
    ReportSettings cleared;
    cleared.perPage = 40;
    return cleared;
}

std::vector<PropertyRow> projectPropertyRows(const Lines& lines) {
    using F = ProfileField;
    // Keys and sections as the project file's reader takes them, never from a text of the project.
    const ProjectFileLayout file(lines);
    const auto value = [&](F field) { return file.value(profileKey(field)); };
    const std::string siteType = file.value("SiteType");
    std::vector<PropertyRow> rows{
        {"URL", value(F::URL)},
        {"URL Title", value(F::URLTitle)},
        {"Category", file.value("Category")},
        {"Site Type", siteType == "0" || siteType == "-1" ? "Business" : "Personal"},
        {"User Name", value(F::User)},
        {"Password", value(F::Pass)},
        {"Language", listEntry(languages(), file.value("Lan"))},
    };
    for (int k = 0; k < kKeywordCount; ++k)
        rows.emplace_back("Key Word " + std::to_string(k + 1), value(Profile::keyword(k)));
    rows.emplace_back();
    const std::pair<const char*, F> contact[] = {
        {"Company", F::Company},    {"Title", F::Title},   {"First Name", F::First}, {"Last Name", F::Last},
        {"Email", F::Email},        {"Street", F::Street}, {"City", F::City},        {"State", F::State},
        {"State Code", F::StateCo}, {"Zip", F::Zip},
    };
    for (const auto& [name, field] : contact)
        rows.emplace_back(name, value(field));
    rows.emplace_back("Country", listEntry(countries(), file.value("Country")));
    rows.emplace_back("Phone", numberParts(file, F::CCode));
    rows.emplace_back("Fax", numberParts(file, F::FCCode));
    rows.emplace_back("Categories Selected:", "");
    Lines tree; // an unclosed section runs to the end of the file
    file.section("$Tree$", tree, false);
    for (auto& line : tree)
        rows.emplace_back("", std::move(line));
    return rows;
}

BatchProjectView viewBatchProject(const std::filesystem::path& home, const std::string& name,
                                  const ProjectContext& context) {
    BatchProjectView view;
    view.report = clearedReportSettings();
    if (!projectNameFault(name).empty()) return view;
    const auto file = projectFilePath(home, name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return view;
    Lines lines;
    try {
        lines = readLinesFile(file);
    } catch (const Error& e) {
        view.error = e.what();
        return view;
    }
    view.rows = projectPropertyRows(lines);
    // The project reader's own rules for the description and the report settings; what it read
    // before a fault stays, as in the main window.
    ProjectState base;
    base.report = view.report;
    auto read = readProjectLines(lines, std::move(base), context, file.string());
    view.description = std::move(read.state.profile.description);
    view.report = read.state.report;
    view.error = std::move(read.error);
    try {
        view.table = loadReportTable(projectDirectory(home, name) / "ReportsList.ini", context.engineNames);
    } catch (const Error& e) {
        view.table = rebuildReportTable(context.engineNames);
        if (view.error.empty()) view.error = e.what();
    }
    return view;
}

} // namespace lodestar
