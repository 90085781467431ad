// lodestar-cli: the headless companion of the Lodestar window, running the same core.
#include "commands.h"

#include "core/error.h"
#include "core/home.h"

#include <clocale>
#include <cstdio>

namespace lodestar::cli {

namespace {
std::filesystem::path startDir;
}

std::filesystem::path callerPath(const std::string& name) {
    const std::filesystem::path path(name);
    return path.is_absolute() ? path : startDir / path;
}

int usage() {
    std::fputs("usage: lodestar-cli [--home DIR] db decrypt FILE\n"
               "       lodestar-cli [--home DIR] db encrypt IN OUT\n"
               "       lodestar-cli [--home DIR] db engines\n"
               "       lodestar-cli [--home DIR] request PROJECT ENGINE\n"
               "       lodestar-cli [--home DIR] submit PROJECT [-j N] [--timeout S]\n"
               "       lodestar-cli [--home DIR] batch FILE.dat\n"
               "       lodestar-cli [--home DIR] report html|txt PROJECT\n"
               "       lodestar-cli [--home DIR] builder engines FILE\n"
               "       lodestar-cli [--home DIR] builder show FILE ENGINE\n",
               stderr);
    return kUsage;
}

} // namespace lodestar::cli

int main(int argc, char** argv) {
    using namespace lodestar::cli;
    std::setlocale(LC_ALL, "");
    std::error_code ec;
    startDir = std::filesystem::current_path(ec);
    Args args(argv + 1, argv + argc);
    std::string home;
    if (!args.empty() && (args[0] == "--home" || args[0].rfind("--home=", 0) == 0)) {
        if (args[0] == "--home") {
            if (args.size() < 2) return usage();
            home = args[1];
            args.erase(args.begin(), args.begin() + 2);
        } else {
            home = args[0].substr(7);
            args.erase(args.begin());
        }
        if (home.empty()) return usage();
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") return usage();
    try {
        lodestar::enterHome(home.empty() ? std::filesystem::path() : callerPath(home));
    } catch (const lodestar::Error& e) {
        std::fprintf(stderr, "lodestar-cli: %s\n", e.what());
        return kFailed;
    }
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "db") return runDb(args);
    if (command == "batch") return runBatch(args);
    if (command == "builder") return runBuilder(args);
    if (command == "request" || command == "submit" || command == "report")
        return runProjectCommand(command, args);
    std::fprintf(stderr, "lodestar-cli: unknown command \"%s\"\n", command.c_str());
    return usage();
}
