#pragma once
#include "core/lines.h"
#include "data/projectfile.h"
#include "data/reporttable.h"
#include "data/settings.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lodestar {

// The "Name" and "Value" cells of one row of the properties grid.
using PropertyRow = std::pair<std::string, std::string>;

// What the Batch List window shows of a listed project, read-only.
struct BatchProjectView {
    // The grid's rows below its heading; none for a cleared panel (the grid then shows one empty row).
    std::vector<PropertyRow> rows;
    Lines description;     // the description box
    ReportSettings report; // the read-only report settings
    ReportTable table;     // the report grid, matching the engine list; fresh when its file is unreadable
    std::string error;     // why the project file or its report table could not be read whole
};

// The report settings of a cleared panel: no titles or template, boxes unticked, 40 sites per page.
ReportSettings clearedReportSettings();

// The properties grid of a project file: URL, URL Title, Category, Site Type, User Name, Password,
// Language, the twelve key words, an empty row, the contact fields, Country, Phone and Fax (each
// part joined by "-"), "Categories Selected:" and one row per line of the general-category section.
std::vector<PropertyRow> projectPropertyRows(const Lines& projectLines);

// Clicking an entry: the cleared panel, then, when the project file exists, its rows, description
// and report settings and its report table reconciled with `context`'s engine list. A name that
// cannot be a project name, or one without a project file, shows the cleared panel.
BatchProjectView viewBatchProject(const std::filesystem::path& home, const std::string& name,
                                  const ProjectContext& context);

} // namespace lodestar
