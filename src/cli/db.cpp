// `db decrypt`, `db encrypt` and `db engines`: the engine database file.
#include "commands.h"

#include "core/files.h"
#include "core/home.h"
#include "data/enginedb.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace lodestar::cli {

namespace {

struct {
    std::string file, in, out;
} args;

bool writeStdout(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

int decrypt() {
    const auto path = callerPath(args.file);
    return writeStdout(decipherDatabase(readFile(path), path.string())) ? kOk : kFailed;
}

int encrypt() {
    writeFileAtomic(callerPath(args.out), encipherDatabase(readFile(callerPath(args.in))));
    return kOk;
}

int engines() {
    enterCommandHome();
    EngineDatabase db;
    db.load(homeDir());
    std::string out;
    for (const auto& name : db.engineNames())
        out += name + "\n";
    return writeStdout(out) ? kOk : kFailed;
}

} // namespace

void addDbCommands(CLI::App& app, Action& action) {
    auto* db = app.add_subcommand("db", "The engine database: decipher, encipher, list its engines");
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
}

} // namespace lodestar::cli
