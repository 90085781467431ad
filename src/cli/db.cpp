// `db decrypt`, `db encrypt`, `db engines` and `db add`: the engine database file.
#include "commands.h"

#include "builder/addtoprogram.h"
#include "builder/enginedbproject.h"
#include "core/files.h"
#include "core/home.h"
#include "data/enginedb.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace lodestar::cli {

namespace {

// Options are bound into these fields while the command line is parsed, and the chosen command's
// function reads them afterwards. Only one db subcommand runs at a time, so decrypt and add can
// share `file`.
struct {
    std::string file, in, out;
    std::vector<std::string> engines;
} args;

// True only when every byte reached stdout and the flush succeeded, so a closed pipe or a full
// disk gives kFailed rather than a silent success.
bool writeStdout(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

int decrypt() {
    // The path is taken from the folder the program was started in, not the home. Its text goes to
    // decipherDatabase along with the bytes.
    const auto path = callerPath(args.file);
    return writeStdout(decipherDatabase(readFile(path), path.string())) ? kOk : kFailed;
}

int encrypt() {
    // Neither IN nor OUT depends on the home, so the home is never entered. Any Error thrown by
    // these calls becomes kFailed through the onChosen wrapper.
    writeFileAtomic(callerPath(args.out), encipherDatabase(readFile(callerPath(args.in))));
    return kOk;
}

int engines() {
    // The home must be entered before homeDir() is used to load the database.
    enterCommandHome();
    EngineDatabase db;
    db.load(homeDir());
    std::string out;
    for (const auto& name : db.engineNames())
        out += name + "\n";
    return writeStdout(out) ? kOk : kFailed;
}

// An engine DB project named from where the caller stands, or else from the home, where the Engine
// Builder keeps them: `db add "Engine DB/Mine.ini"` works from any folder.
std::filesystem::path projectPath(const std::string& name) {
    const auto path = callerPath(name);
    std::error_code ec;
    // The error_code keeps exists() from throwing, and a path it cannot examine counts as absent.
    // From /tmp, "Engine DB/Mine.ini" is looked up first as /tmp/Engine DB/Mine.ini and then under
    // the home. When neither exists, the caller's path is returned, so the later error names that
    // path.
    if (std::filesystem::path(name).is_relative() && !std::filesystem::exists(path, ec) &&
        std::filesystem::exists(homeDir() / name, ec))
        return homeDir() / name;
    return path;
}

int add() {
    // Entered before projectPath, which falls back to homeDir().
    enterCommandHome();
    const auto path = projectPath(args.file);
    // The name is passed as the user typed it, alongside the project read from the resolved path;
    // an empty engine list stands for all of the project's engines.
    const AddedEngines changes =
        addEnginesToProgram(homeDir(), readEngineDbProject(path), args.engines, args.file);
    std::string out;
    // Every added engine is listed before every replaced one.
    for (const auto& name : changes.added)
        out += "added " + name + "\n";
    for (const auto& name : changes.replaced)
        out += "replaced " + name + "\n";
    return writeStdout(out) ? kOk : kFailed;
}

} // namespace

void addDbCommands(CLI::App& app, Action& action) {
    auto* db = app.add_subcommand("db", "The engine database: decipher, encipher, list its engines, add engines");
    // Exactly one of decrypt, encrypt, engines or add must follow "db".
    db->require_subcommand(1);

    auto* decryptCommand = db->add_subcommand("decrypt", "Write the deciphered engine database FILE to stdout");
    decryptCommand->add_option("FILE", args.file, "An enciphered engine database such as DB.ini")->required();
    onChosen(*decryptCommand, action, decrypt);

    auto* encryptCommand = db->add_subcommand("encrypt", "Encipher the plain engine database IN into OUT");
    encryptCommand->add_option("IN", args.in, "The plain text of an engine database")->required();
    encryptCommand->add_option("OUT", args.out, "The enciphered file to write, such as DB.ini")->required();
    onChosen(*encryptCommand, action, encrypt);

    onChosen(*db->add_subcommand("engines", "List the engines of the home's DB.ini, one name a line"), action,
             engines);

    auto* addCommand = db->add_subcommand(
        "add",
        "Add or replace engines of an engine DB project in the home's DB.ini, keeping the old one as DB.ini.bak");
    addCommand->add_option("PROJECT", args.file, "An engine DB project, such as \"Engine DB/Mine.ini\"")
        ->required();
    // A vector option after the required PROJECT, so every remaining word is taken as an engine
    // name.
    addCommand->add_option("ENGINE", args.engines, "The engines to add; all of the project's when none is named");
    onChosen(*addCommand, action, add);
}

} // namespace lodestar::cli
