// A project folder as another program or a person left it: the project file and its ReportsList.ini,
// opened as the window and the command line open it and as the batch list shows it; then saved and
// opened again, which must give back the project that was saved.
#include "core/error.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "submit/batchview.h"

#include <filesystem>

using namespace lodestar;

namespace {

const ProjectContext kContext{{"ALPHA", "Alpha", "Beta", "Gamma Search", "beta"}};

} // namespace

LODESTAR_FUZZ_TARGET(project_file) {
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), 2);
    const auto& home = fuzz::scratchDir();
    const auto dir = projectDirectory(home, "Site");
    std::filesystem::create_directories(dir);
    fuzz::putFile(projectFilePath(home, "Site"), parts[0]);
    std::error_code ec;
    if (parts[1].empty())
        std::filesystem::remove(dir / "ReportsList.ini", ec);
    else
        fuzz::putFile(dir / "ReportsList.ini", parts[1]);

    const ProjectState base = resetProjectState(ProjectState{});
    const OpenedProject opened = openProject(home, "Site", kContext, base);
    viewBatchProject(home, "Site", kContext);
    if (!opened.error.empty()) return 0;

    const ProjectState& state = opened.state;
    const Lines saved = writeProjectLines(state, SaveVariant::Save, "3/9/2026");
    const auto again = readProjectLines(saved, resetProjectState(state), kContext, "saved");
    fuzz::require(again.error.empty(), "a saved project file cannot be opened again");
    fuzz::requireSameLines(saved, writeProjectLines(again.state, SaveVariant::Save, "3/9/2026"),
                           "a saved project opens as another project");

    fuzz::requireStableReportTable(opened.table, kContext.engineNames);
    return 0;
}
