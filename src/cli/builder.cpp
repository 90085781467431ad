// `builder engines FILE`, `builder show FILE ENGINE`, `builder harvest FILE.html ATTRIBUTE` and
// `builder read URL|FILE`: the Engine Builder's reading of an engine DB project and of a submit page,
// without its window.
#include "commands.h"

#include "builder/blockmapping.h"
#include "builder/builderdatabase.h"
#include "builder/enginedbproject.h"
#include "builder/formharvest.h"
#include "builder/formlearning.h"
#include "builder/pageloads.h"
#include "core/datetext.h"
#include "core/error.h"
#include "core/files.h"
#include "core/home.h"
#include "core/text.h"
#include "data/options.h"
#include "net/httpclient.h"
#include "net/urlparts.h"
#include "submit/exchange.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace lodestar::cli {

namespace {

struct {
    std::string file, engine, attribute, source, name, into;
    bool catf1 = false, catf2 = false;
    size_t form = 0; // counted from 1; 0 when none is asked for
} args;

int printLines(const Lines& lines) {
    for (const auto& line : lines)
        if (std::fprintf(stdout, "%s\n", line.c_str()) < 0) return kFailed;
    return std::fflush(stdout) == 0 ? kOk : kFailed;
}

BuilderDatabase openProject() {
    BuilderDatabase db;
    db.replace(readEngineDbProject(callerPath(args.file)));
    return db;
}

// The field list as "Field: " lines, then the harvest box as "Harvest: " lines.
int printHarvest() {
    const std::string page = readFile(callerPath(args.file), kPageLimit);
    const CategorySection section = args.catf1   ? CategorySection::Catf1
                                    : args.catf2 ? CategorySection::Catf2
                                                 : CategorySection::None;
    const FormHarvest harvest = harvestForm(page, args.attribute, section);
    Lines out;
    for (const auto& line : harvest.fieldList)
        out.push_back("Field: " + line);
    for (const auto& line : harvest.categories)
        out.push_back("Harvest: " + line);
    return printLines(out);
}

bool isWebAddress(const std::string& source) {
    const std::string lower = toLowerAscii(source.substr(0, 8));
    return lower.starts_with("http://") || lower.starts_with("https://");
}

// The engine as Add Site would store it, learned from a submit page at an address (loaded twice in
// one session, with the options' connection and User Agent) or in a file (loaded once, its action as
// written). The page is never sent.
EngineEditor learnedEngine() {
    // A name that cannot be stored is told before anything is loaded.
    if (const std::string fault = BuilderDatabase::nameFault(args.name); !args.name.empty() && !fault.empty())
        throw Error(fault);
    EngineEditor editor;
    LearnedForm form;
    const std::optional<size_t> formIndex = args.form > 0 ? std::optional<size_t>(args.form - 1) : std::nullopt;
    if (isWebAddress(args.source)) {
        enterCommandHome();
        const ConnectionSettings connection = readOptions(homeDir(), today()).connection;
        HttpClient client;
        useConnection(client, connection);
        PageLoads loads;
        try {
            loads = loadPageTwice(client, args.source, connection.userAgent);
        } catch (const HttpError& error) {
            throw Error("Cannot load " + args.source + ": " + error.what());
        }
        form = learnForm(loads.first, loads.url, loads.second, formIndex, loads.contentType);
        const auto parts = splitUrl(args.source);
        editor.engineName = parts ? parts->host : args.source;
        editor.homeUrl = parts ? originOf(*parts) + "/" : std::string();
        editor.submitUrl = args.source;
        editor.referer = args.source; // as the builder's browser leaves it after reading its page
    } else {
        const auto path = callerPath(args.source);
        form = learnForm(readFile(path, kPageLimit), {}, {}, formIndex);
        editor.engineName = path.stem().string();
    }
    if (!args.name.empty()) editor.engineName = args.name;
    applyLearnedForm(form, editor);
    if (form.method.empty() && form.login)
        std::fprintf(stderr,
                     "lodestar-cli: %s asks to log in first: its login is learned, the form behind it is not. "
                     "Read the form's page once logged in, as a file or in the Engine Builder.\n",
                     args.source.c_str());
    return editor;
}

// The block to stdout; with --into, stored in that engine DB project, a new one when there is none.
int readPage() {
    const EngineEditor editor = learnedEngine();
    if (const std::string fault = BuilderDatabase::editorFault(editor); !fault.empty()) throw Error(fault);
    if (!args.into.empty()) {
        const auto path = callerPath(args.into);
        BuilderDatabase db;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) db.replace(readEngineDbProject(path));
        db.store(editor);
        writeEngineDbProject(path, db.lines());
    }
    return printLines(blockFromEditor(editor));
}

} // namespace

void addBuilderCommands(CLI::App& app, Action& action) {
    auto* builder = app.add_subcommand(
        "builder", "The Engine Builder's reading of engine DB projects and submit pages, without its window");
    builder->require_subcommand(1);

    auto* engines = builder->add_subcommand("engines", "List its engines as the Engine Builder sorts them");
    engines->add_option("FILE", args.file, "An engine DB project file")->required();
    onChosen(*engines, action, [] { return printLines(openProject().sortedEngineNames()); });

    auto* show = builder->add_subcommand("show", "Print an engine's definition as \"key: value\" lines");
    show->add_option("FILE", args.file, "An engine DB project file")->required();
    show->add_option("ENGINE", args.engine, "The engine's name")->required();
    onChosen(*show, action, [] { return printLines(describeEditor(openProject().load(args.engine))); });

    auto* harvest = builder->add_subcommand(
        "harvest", "Read a submit page's form: its fields, then the options of the category field ATTRIBUTE");
    harvest->add_option("FILE", args.file, "The submit page, an HTML file")->required();
    harvest->add_option("ATTRIBUTE", args.attribute, "The category field's name")->required();
    auto* catf1 = harvest->add_flag("--catf1", args.catf1, "One line per option, as a $CATF1$ list");
    harvest->add_flag("--catf2", args.catf2, "Value and text of each option, as a $CATF2$ list")->excludes(catf1);
    onChosen(*harvest, action, printHarvest);

    auto* read = builder->add_subcommand(
        "read",
        "Learn an engine from its submit page without sending it, and print its block as Add Site stores it");
    read->add_option("SOURCE", args.source,
                     "The submit page: an http or https address (loaded twice), or an HTML file")
        ->required();
    read->add_option("--name", args.name, "The engine's name (by default the page's host, or the file's name)");
    read->add_option("--form", args.form, "Read the page's Nth form (by default the one with most fields)")
        ->check(CLI::PositiveNumber);
    read->add_option("--into", args.into,
                     "Store the engine in this engine DB project, such as \"Engine DB/Mine.ini\"");
    onChosen(*read, action, readPage);
}

} // namespace lodestar::cli
