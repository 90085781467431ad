/*
 * Saves and opens a whole project: the project file, its report table, the catalogue and
 * optionally the page list. saveProject checks the name, creates the folder and takes the save
 * lock. It then completes any stopped save from the journal and writes every file in one atomic
 * step through that same journal, updating `projectList` only after success. openProject completes
 * a stopped save first, then reads the project file over the base state and the report table under
 * the read lock. Any failure yields an error text with a table rebuilt from the engine list, and
 * openProjectWithOptions turns that error into an Error.
 */
#include "projectstore.h"

#include "catalogue.h"
#include "core/error.h"
#include "core/files.h"
#include "core/text.h"
#include "projectlock.h"

namespace fs = std::filesystem;

namespace lodestar {

namespace {

// The journal of a save of the project's files, in its folder.
fs::path saveJournal(const fs::path& home, const std::string& name) {
    // The journal sits in the project folder, which saveProject creates before anything uses the
    // journal.
    return projectDirectory(home, name) / "Save.journal";
}

} // namespace

void saveProject(const fs::path& home, const std::string& name, const ProjectState& state,
                 const ReportTable& table, SaveVariant variant, const std::string& savedOn, Lines& projectList,
                 const SitePages* pages) {
    if (const auto fault = projectNameFault(name); !fault.empty()) throw Error(fault);
    const fs::path dir = projectDirectory(home, name);
    std::error_code ec;
    if (!fs::is_directory(dir) && !fs::create_directory(dir, ec))
        throw Error("Cannot create the project folder " + dir.string() + ": " + ec.message());
    Lines listed = projectList;
    // A copy is reordered, so `projectList` stays unchanged when any later step throws.
    moveToFront(listed, name);
    const ProjectLock lock(home, name, ProjectLock::Kind::Save);
    // A save left half done by a killed program is completed under this lock before the new files
    // are written.
    finishSave(saveJournal(home, name));
    // Written straight into each file: a project of many engines is not held twice over.
    const std::string catalogue = joinLines(catalogueLines(listed));
    std::vector<FileContent> files{
        {projectFilePath(home, name),
         {},
         [&](LineSink& sink) { writeProjectLines(state, variant, savedOn, sink); }},
        {dir / "ReportsList.ini", {}, [&](LineSink& sink) { writeReportLines(table, sink); }},
        {home / "General.ini", catalogue}};
    const std::string pageText = pages ? sitePagesText(*pages) : std::string();
    // The last member is true for an empty page list, which the header says removes Pages.txt.
    if (pages) files.push_back({sitePagesFile(dir), pageText, {}, pages->empty()});
    writeFilesAtomic(files, saveJournal(home, name));
    projectList = std::move(listed);
}

OpenedProject openProject(const fs::path& home, const std::string& name, const ProjectContext& context,
                          ProjectState base) {
    // The table is built once: from the file, or from the engine list when the project cannot be read.
    OpenedProject opened{std::move(base), {}, {}};
    // The state read so far is kept, because opened.state is assigned before the error check; only
    // the table is replaced by fresh rows.
    const auto failed = [&](std::string error) {
        opened.error = std::move(error);
        opened.table = rebuildReportTable(context.engineNames);
        return opened;
    };
    if (const auto fault = projectNameFault(name); !fault.empty()) return failed(fault);
    const fs::path file = projectFilePath(home, name);
    try {
        if (const auto journal = saveJournal(home, name); fs::exists(journal)) {
            // A Save lock, since finishing the journal writes files; it ends with this block,
            // before the Read lock, because two locks of one process exclude each other.
            const ProjectLock lock(home, name, ProjectLock::Kind::Save);
            finishSave(journal);
        }
        const ProjectLock lock(home, name, ProjectLock::Kind::Read);
        auto read = readProjectLines(readLinesFile(file), opened.state, context, file.string());
        opened.state = std::move(read.state);
        if (!read.error.empty()) return failed(read.error);
        opened.table = loadReportTable(projectDirectory(home, name) / "ReportsList.ini", context.engineNames);
    } catch (const Error& e) {
        return failed(e.what());
    }
    return opened;
}

ProjectContext projectContext(const EngineDatabase& db) {
    ProjectContext context{db.engineNames()};
    // Sorted ignoring letter case, the order the window shows the engines in.
    sortIgnoringCase(context.engineNames);
    return context;
}

OpenedProject openProjectWithOptions(const fs::path& home, const std::string& name, const EngineDatabase& db,
                                     const Options& options) {
    ProjectState base;
    base.report = options.report;
    base.connection = options.connection;
    auto opened = openProject(home, name, projectContext(db), base);
    if (!opened.error.empty()) throw Error(opened.error);
    // Set again after opening, so the options' connection settings are the ones in force.
    opened.state.connection = options.connection;
    return opened;
}

} // namespace lodestar
