// `builder engines FILE`, `builder show FILE ENGINE` and `builder harvest FILE.html ATTRIBUTE`: the
// Engine Builder's reading of an engine DB project and of a submit page, without its window.
#include "commands.h"

#include "builder/builderdatabase.h"
#include "builder/enginedbproject.h"
#include "builder/formharvest.h"
#include "core/files.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace lodestar::cli {

namespace {

struct {
    std::string file, engine, attribute;
    bool catf1 = false, catf2 = false;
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
}

} // namespace lodestar::cli
