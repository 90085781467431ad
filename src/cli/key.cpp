// lodestar-cli key new: the IndexNow key a site serves, made and put in place, and the option that
// lets submit and batch send without checking that it is served.
#include "commands.h"

#include "data/projectfile.h"
#include "submit/indexnowkey.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>

namespace lodestar::cli {

namespace {

struct {
    std::string project;
    std::optional<std::string> writeDir;
} args;

int newKey() {
    const std::string key = newIndexNowKey();
    changeSavedProject(args.project, [&key](ProjectState& state, const EngineDatabase&) {
        // The file first: should it fail, the project keeps the key its site already serves.
        if (args.writeDir) writeKeyFile(callerPath(*args.writeDir), key);
        state.profile[ProfileField::Pass] = key;
    });
    std::printf("%s\n", key.c_str());
    return kOk;
}

} // namespace

void addKeyCheckOption(CLI::App& command, bool& noKeyCheck) {
    command.add_flag("--no-key-check", noKeyCheck,
                     "Send to the IndexNow engines without first checking that the site serves its key file");
}

void addKeyCommands(CLI::App& app, Action& action) {
    auto* key = app.add_subcommand("key", "The IndexNow key of a project's site");
    key->require_subcommand(1);
    auto* create = key->add_subcommand(
        "new", "Make a new IndexNow key (32 hexadecimal digits), save it as PROJECT's password and print it");
    create->add_option("PROJECT", args.project, "A saved project's name")->required();
    create
        ->add_option_function<std::string>(
            "--write", [](const std::string& dir) { args.writeDir = dir; },
            "Also write DIR/KEY.txt holding the key, DIR being the site's web root")
        ->type_name("DIR");
    onChosen(*create, action, newKey);
}

} // namespace lodestar::cli
