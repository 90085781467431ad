// lodestar-cli: the headless companion of the Lodestar window, running the same core.
#include "commands.h"

#include "core/error.h"
#include "core/home.h"
#include "core/programversion.h"

#include <CLI/CLI.hpp>

#include <clocale>
#include <cstdio>
#include <iostream>
#include <malloc.h>

namespace lodestar::cli {

namespace {

std::filesystem::path startDir;
std::string homeOption;
const auto formatter = std::make_shared<CLI::Formatter>();

std::filesystem::path namedHome() {
    return homeOption.empty() ? std::filesystem::path() : callerPath(homeOption);
}

std::string cliVersion() {
    return versionText("lodestar-cli", locateHome(namedHome()));
}

// The message for a command line we cannot read: the error, the usage of the command it concerns
// and where to find more, in the manner of git and curl.
std::string usageError(const CLI::App& top, const CLI::ParseError& error) {
    const CLI::App* failing = &top;
    std::string path = top.get_name();
    while (!failing->get_subcommands().empty()) {
        failing = failing->get_subcommands().front();
        path += " " + failing->get_name();
    }
    // A word left over is what we could not read; name it rather than what it then lacked.
    std::string message = error.what();
    if (const auto left = top.remaining(true); !left.empty()) {
        const std::string& word = left.front();
        const bool option = word.size() > 1 && word[0] == '-';
        message = std::string(option                                 ? "unknown option"
                              : failing->get_subcommands({}).empty() ? "unexpected argument"
                                                                     : "unknown command") +
                  " \"" + word + "\"";
    }
    return "lodestar-cli: " + message + "\n" + formatter->make_usage(failing, path) + "Run \"" + path +
           " --help\" for more.\n";
}

void nameCommandGroups(CLI::App& app) {
    for (auto* command : app.get_subcommands([](CLI::App*) { return true; })) {
        command->group("Commands");
        nameCommandGroups(*command);
    }
}

const char* const kFooter =
    "The home is the folder of DB.ini, Options.ini and Projects/: --home DIR, else $LODESTAR_HOME, else the\n"
    "program's own folder when it holds DB.ini and is writable, else $XDG_DATA_HOME/lodestar\n"
    "(~/.local/share/lodestar), made on first use from the installed share/lodestar.\n"
    "Exit status: 0 done, 1 the work failed (the reason on stderr), 2 a command line we cannot read.\n"
    "submit and batch: 0 when every engine sent passed (or was refused by its own rules), 1 when an engine\n"
    "failed, 3 when a project could not be opened or saved.";

} // namespace

std::filesystem::path callerPath(const std::string& name) {
    const std::filesystem::path path(name);
    return path.is_absolute() ? path : startDir / path;
}

void enterCommandHome() {
    enterHome(namedHome());
}

void onChosen(CLI::App& command, Action& action, std::function<int()> work) {
    command.callback([&action, work = std::move(work)] {
        action = [work] {
            try {
                return work();
            } catch (const Error& e) {
                std::fprintf(stderr, "lodestar-cli: %s\n", e.what());
                return kFailed;
            }
        };
    });
}

} // namespace lodestar::cli

int main(int argc, char** argv) {
    using namespace lodestar::cli;
    // A fixed threshold for allocations that get pages of their own: freeing a large buffer (a part of
    // the engine database, a file's text) would otherwise raise it, and the lists of a large run made
    // after would leave holes in the heap that stay resident.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::setlocale(LC_ALL, "");
    std::error_code ec;
    startDir = std::filesystem::current_path(ec);

    CLI::App app("Submits saved Lodestar projects to search engines, lists engines, writes reports: the\n"
                 "program's work without its windows.",
                 "lodestar-cli");
    app.formatter(formatter);
    formatter->label("Usage", "usage");
    formatter->label("SUBCOMMAND", "COMMAND");
    formatter->label("TEXT", "");
    formatter->label("INT", "");
    formatter->label("REQUIRED", "");
    formatter->column_width(24);
    app.set_help_flag("-h,--help", "Print this help and exit");
    app.add_option("--home", homeOption, "Use DIR as the home")
        ->type_name("DIR")
        ->check([](const std::string& dir) { return dir.empty() ? std::string("DIR is empty") : std::string(); });
    app.set_version_flag("--version", cliVersion, "Print the version and the home's path, then exit");
    app.require_subcommand(1);
    app.fallthrough(); // --home may follow the command too

    Action action;
    addDbCommands(app, action);
    addProjectCommands(app, action);
    addProjectEditCommands(app, action);
    addBatchCommand(app, action);
    addBuilderCommands(app, action);
    addIndexNowCommands(app, action);
    addKeyCommands(app, action);
    nameCommandGroups(app);
    app.footer(kFooter); // after the commands, which would repeat it
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << usageError(app, e);
        return kUsage;
    }
    return action ? action() : kUsage;
}
