#include "commands.h"

#include "core/error.h"
#include "core/files.h"
#include "core/home.h"
#include "data/enginedb.h"

#include <cstdio>
#include <filesystem>

namespace lodestar::cli {

namespace {

bool writeStdout(const std::string& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

} // namespace

int runDb(const Args& args) {
    if (args.empty()) return usage();
    try {
        if (args[0] == "decrypt" && args.size() == 2) {
            const auto path = callerPath(args[1]);
            return writeStdout(decipherDatabase(readFile(path), path.string())) ? kOk : kFailed;
        }
        if (args[0] == "encrypt" && args.size() == 3) {
            writeFileAtomic(callerPath(args[2]), encipherDatabase(readFile(callerPath(args[1]))));
            return kOk;
        }
        if (args[0] == "engines" && args.size() == 1) {
            EngineDatabase db;
            db.load(homeDir());
            std::string out;
            for (const auto& name : db.engineNames())
                out += name + "\n";
            return writeStdout(out) ? kOk : kFailed;
        }
    } catch (const Error& e) {
        std::fprintf(stderr, "lodestar-cli: %s\n", e.what());
        return kFailed;
    }
    return usage();
}

} // namespace lodestar::cli
