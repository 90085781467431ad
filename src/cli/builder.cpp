// `builder engines FILE` and `builder show FILE ENGINE`: the Engine Builder's reading of an engine DB
// project, without its window.
#include "commands.h"

#include "builder/builderdatabase.h"
#include "builder/enginedbproject.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace lodestar::cli {

namespace {

struct {
    std::string file, engine;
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

} // namespace

void addBuilderCommands(CLI::App& app, Action& action) {
    auto* builder = app.add_subcommand("builder", "Read an engine DB project of the Engine Builder");
    builder->require_subcommand(1);

    auto* engines = builder->add_subcommand("engines", "List its engines as the Engine Builder sorts them");
    engines->add_option("FILE", args.file, "An engine DB project file")->required();
    onChosen(*engines, action, [] { return printLines(openProject().sortedEngineNames()); });

    auto* show = builder->add_subcommand("show", "Print an engine's definition as \"key: value\" lines");
    show->add_option("FILE", args.file, "An engine DB project file")->required();
    show->add_option("ENGINE", args.engine, "The engine's name")->required();
    onChosen(*show, action, [] { return printLines(describeEditor(openProject().load(args.engine))); });
}

} // namespace lodestar::cli
