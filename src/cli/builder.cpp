// `builder engines FILE` and `builder show FILE ENGINE`: the Engine Builder's reading of an engine DB
// project, without its window.
#include "commands.h"

#include "builder/builderdatabase.h"
#include "builder/enginedbproject.h"
#include "core/error.h"

#include <cstdio>

namespace lodestar::cli {

namespace {

int printLines(const Lines& lines) {
    for (const auto& line : lines)
        if (std::fprintf(stdout, "%s\n", line.c_str()) < 0) return kFailed;
    return std::fflush(stdout) == 0 ? kOk : kFailed;
}

} // namespace

int runBuilder(const Args& args) {
    const bool engines = args.size() == 2 && args[0] == "engines";
    const bool show = args.size() == 3 && args[0] == "show";
    if (!engines && !show) return usage();
    try {
        BuilderDatabase db;
        db.replace(readEngineDbProject(callerPath(args[1])));
        return printLines(engines ? db.sortedEngineNames() : describeEditor(db.load(args[2])));
    } catch (const Error& e) {
        std::fprintf(stderr, "lodestar-cli: %s\n", e.what());
        return kFailed;
    }
}

} // namespace lodestar::cli
