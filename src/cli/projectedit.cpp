// lodestar-cli project new, set and show: a project made, changed and read by a script, through the
// same save as the window's (all or nothing, under the project's lock).
#include "commands.h"
#include "jsonresults.h"
#include "projectfields.h"

#include "core/error.h"
#include "core/files.h"
#include "core/home.h"
#include "core/text.h"
#include "data/catalogue.h"
#include "data/projectlock.h"
#include "data/projectstore.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <unordered_set>

namespace lodestar::cli {

namespace {

namespace fs = std::filesystem;

// A description or notes file: text, however long a person writes one.
constexpr size_t kTextFileLimit = size_t{1} << 20;

// An empty optional means "not given", so only given fields change. `fields` is indexed by the
// ProfileField value, one slot for each of kProfileFieldCount fields.
struct {
    std::string project;
    std::array<std::optional<std::string>, kProfileFieldCount> fields;
    std::optional<std::string> language, country, siteType, adult, descriptionFile, notesFile;
    std::vector<std::string> tick, untick;
    bool json = false;
} args;

// The position of `text` in `list` (ignoring letter case, or `also` of an entry), -1 for "";
// Error naming `what` when there is none.
int listPosition(const std::vector<std::string>& list, const std::string& text, const char* what,
                 const std::function<bool(const std::string&)>& also = {}) {
    // An empty text gives -1, the "none" that the help's "\"\" for none" asks for.
    if (text.empty()) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (equalsIgnoreCase(list[i], text) || (also && also(list[i]))) return static_cast<int>(i);
    throw Error("There is no " + std::string(what) + " \"" + text + "\".");
}

// A country by its list text, its two-letter code or its name.
int countryPosition(const std::string& text) {
    // "de" matches an entry whose first two letters are "DE" in any case. An entry longer than
    // five characters also matches by its text from the sixth character on.
    return listPosition(countries(), text, "country", [&](const std::string& entry) {
        return equalsIgnoreCase(entry.substr(0, 2), text) ||
               (entry.size() > 5 && equalsIgnoreCase(entry.substr(5), text));
    });
}

// The lines of a text file named on the command line ("-" for standard input).
Lines textFile(const std::string& name) {
    std::string text;
    if (name == "-") {
        // Standard input is read in 64 KiB chunks until read() returns 0 at end of input.
        char buffer[65536];
        ssize_t got;
        while ((got = ::read(0, buffer, sizeof buffer)) != 0) {
            if (got < 0) throw Error("Cannot read standard input: " + systemErrorText(errno));
            text.append(buffer, static_cast<size_t>(got));
            // The limit is checked after each chunk, so at most one chunk beyond it is read before
            // the refusal.
            if (text.size() > kTextFileLimit)
                throw Error("Standard input holds more than " + std::to_string(kTextFileLimit) + " bytes.");
        }
    } else {
        text = readFile(callerPath(name), kTextFileLimit);
    }
    // A NUL byte marks the input as not text and refuses it, whether it came from a file or
    // standard input.
    if (text.find('\0') != std::string::npos)
        throw Error((name == "-" ? std::string("Standard input") : "The file " + name) +
                    " is not text: it holds a NUL byte.");
    return splitLines(text);
}

// The changes the command line asks for, made to `state`; ticks follow the engine list's order.
void applyChanges(ProjectState& state, const Lines& engines) {
    Profile& p = state.profile;
    for (int i = 0; i < kProfileFieldCount; ++i)
        if (args.fields[static_cast<size_t>(i)])
            p[static_cast<ProfileField>(i)] = *args.fields[static_cast<size_t>(i)];
    if (args.language) p.language = listPosition(languages(), *args.language, "language");
    if (args.country) p.country = countryPosition(*args.country);
    if (args.siteType)
        p.siteType = listPosition(Lines(kSiteTypes.begin(), kSiteTypes.end()), *args.siteType, "site type");
    // Only "yes" sets it; the option's IsMember check admits nothing but yes and no.
    if (args.adult) p.adult = *args.adult == "yes";
    if (args.descriptionFile) p.description = textFile(*args.descriptionFile);
    if (args.notesFile) state.notes = textFile(*args.notesFile);
    // With no tick options, checkedEngines is left exactly as it was, order included.
    if (args.tick.empty() && args.untick.empty()) return;

    using Names = std::unordered_set<std::string, FoldedHash, FoldedEqual>;
    // Every set compares through FoldedHash and FoldedEqual, so lookups follow the same matching
    // as the database names.
    const Names listed(engines.begin(), engines.end());
    // All names are checked before anything is cleared, so one unknown name leaves the ticks
    // untouched.
    for (const auto* named : {&args.tick, &args.untick})
        for (const auto& name : *named)
            if (!listed.count(name)) throw Error("The engine database has no engine \"" + name + "\".");
    const Names ticked(state.checkedEngines.begin(), state.checkedEngines.end());
    const Names tick(args.tick.begin(), args.tick.end()), untick(args.untick.begin(), args.untick.end());
    // The ticks are rebuilt in the engine list's order, and untick wins. With engines [A, B, C], C
    // ticked, and --tick A --untick C, the result is [A]. A ticked name no longer in the list
    // drops out.
    state.checkedEngines.clear();
    for (const auto& engine : engines)
        if ((ticked.count(engine) || tick.count(engine)) && !untick.count(engine))
            state.checkedEngines.push_back(engine);
}

EngineDatabase loadDatabase() {
    EngineDatabase db;
    db.load(homeDir());
    return db;
}

int newProject() {
    enterCommandHome();
    // The name is checked before any path is built from it.
    if (const auto fault = projectNameFault(args.project); !fault.empty()) throw Error(fault);
    const Options options = readOptions(homeDir(), today());
    const ProjectContext context = projectContext(loadDatabase());
    // Starts from the reset state, with report and connection defaults taken from Options.ini.
    ProjectState state = resetProjectState(ProjectState{});
    state.report = options.report;
    state.connection = options.connection;
    // Changes are applied before the folder exists, so a bad option leaves nothing on disk.
    applyChanges(state, context.engineNames);
    // Made here rather than by the save, so that of two scripts making one project the second is refused.
    const fs::path dir = projectDirectory(homeDir(), args.project);
    std::error_code error;
    // Any error here is left to create_directory below, which reports it.
    fs::create_directories(dir.parent_path(), error);
    // create_directory returns false without an error when the folder already exists; that is the
    // "already a project" case.
    if (!fs::create_directory(dir, error)) {
        if (error) throw Error("Cannot create the project folder " + dir.string() + ": " + error.message());
        throw Error("There is already a project \"" + args.project + "\".");
    }
    try {
        Lines projects = readCatalogue(homeDir());
        saveProject(homeDir(), args.project, state, rebuildReportTable(context.engineNames), SaveVariant::SaveAs,
                    formatDate(today()), projects);
    } catch (const Error&) {
        // Any error from the removal is ignored, so the save's Error is the one that propagates.
        fs::remove_all(dir, error); // nothing of it was saved
        throw;
    }
    return kOk;
}

int setProject() {
    // Engine names come from the loaded database, as in newProject.
    changeSavedProject(args.project, [](ProjectState& state, const EngineDatabase& db) {
        applyChanges(state, projectContext(db).engineNames);
    });
    return kOk;
}

int showProject() {
    enterCommandHome();
    const Options options = readOptions(homeDir(), today());
    const OpenedProject opened = openProjectWithOptions(homeDir(), args.project, loadDatabase(), options);
    // Without --json, projectText is printed as is.
    if (args.json) return printJson(projectJson(args.project, opened.state)) ? kOk : kFailed;
    const std::string text = projectText(opened.state);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return kOk;
}

void addChangeOptions(CLI::App& command) {
    // One option for each profile field. Its lambda keeps a reference into the static args array,
    // which lives as long as the program.
    for (int i = 0; i < kProfileFieldCount; ++i) {
        const auto field = static_cast<ProfileField>(i);
        auto& value = args.fields[static_cast<size_t>(i)];
        command
            .add_option_function<std::string>(
                fieldOption(profileKey(field)), [&value](const std::string& text) { value = text; },
                std::string(fieldLabel(field)))
            ->type_name("VALUE");
    }
    // Returns the Option so the caller can chain a check onto it, as --adult does.
    const auto text = [&](const std::string& name, std::optional<std::string>& value, const std::string& help,
                          const char* type) {
        return command
            .add_option_function<std::string>(
                name, [&value](const std::string& given) { value = given; }, help)
            ->type_name(type);
    };
    text("--lan", args.language, "A language of the list, \"\" for none", "NAME");
    text("--country", args.country, "A country of the list by its code or name, \"\" for none", "COUNTRY");
    text("--site-type", args.siteType, "Business or Personal", "TYPE");
    text("--adult", args.adult, "Adult material: yes or no", "yes|no")
        ->check(CLI::IsMember({"yes", "no"}).description(""));
    text("--description-file", args.descriptionFile, "The description: the lines of F (- for standard input)",
         "F");
    text("--notes-file", args.notesFile, "The notes: the lines of F (- for standard input)", "F");
    // One name an occurrence, so a name after the option is never taken for the project's NAME,
    // and every occurrence is kept.
    for (auto [name, names, help] : {std::tuple{"--tick", &args.tick, "Tick ENGINE (again for more)"},
                                     std::tuple{"--untick", &args.untick, "Untick ENGINE (again for more)"}})
        command.add_option(name, *names, help)
            ->type_name("ENGINE")
            ->allow_extra_args(false)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

} // namespace

// Shared by "project set" and "key new". The home is entered, the options and database are loaded,
// then the lock is taken, the project opened, changed and saved. If `change` throws, nothing is
// saved.
void changeSavedProject(const std::string& name,
                        const std::function<void(ProjectState&, const EngineDatabase&)>& change) {
    enterCommandHome();
    const Options options = readOptions(homeDir(), today());
    const EngineDatabase db = loadDatabase();
    // Held from the reading to the saving: a run of the project would save over the change.
    const ProjectLock running(homeDir(), name, ProjectLock::Kind::Run);
    OpenedProject opened = openProjectWithOptions(homeDir(), name, db, options);
    change(opened.state, db);
    Lines projects = readCatalogue(homeDir());
    // The table opened with the project is saved back unchanged; only "project new" saves with
    // SaveAs and a rebuilt table.
    saveProject(homeDir(), name, opened.state, opened.table, SaveVariant::Save, formatDate(today()), projects);
}

void addProjectEditCommands(CLI::App& app, Action& action) {
    auto* project = app.add_subcommand("project", "Make, change or show a saved project");
    // "project" needs new, set or show after it.
    project->require_subcommand(1);

    auto* create = project->add_subcommand("new", "Make and save the project NAME, its fields given as to set");
    create->add_option("NAME", args.project, "The new project's name")->required();
    addChangeOptions(*create);
    onChosen(*create, action, newProject);

    auto* set = project->add_subcommand(
        "set", "Change the saved project NAME and save it: an option for each field show prints");
    set->add_option("NAME", args.project, "A saved project's name")->required();
    addChangeOptions(*set);
    onChosen(*set, action, setProject);

    auto* show = project->add_subcommand("show", "Print the fields of the saved project NAME");
    show->add_option("NAME", args.project, "A saved project's name")->required();
    // Only show takes --json; new and set share args with it but never read the flag.
    show->add_flag("--json", args.json, "Print them as one JSON document");
    onChosen(*show, action, showProject);
}

} // namespace lodestar::cli
