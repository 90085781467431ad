// lodestar-cli commands that work on a saved project: request, submit, report html and report txt.
#include "commands.h"

#include "core/error.h"
#include "core/files.h"
#include "core/home.h"
#include "core/makerini.h"
#include "core/text.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "report/htmlreport.h"
#include "report/textreport.h"
#include "submit/exchange.h"
#include "submit/projectrun.h"
#include "submit/requestinputs.h"

#include <cstdio>
#include <unistd.h>

namespace lodestar::cli {

namespace {

EngineDatabase loadDatabase() {
    EngineDatabase db;
    db.load(homeDir());
    return db;
}

OpenedProject openSaved(const EngineDatabase& db, const std::string& name, const Options& options) {
    return openProjectWithOptions(homeDir(), name, db, options);
}

int request(const Args& args) {
    if (args.size() != 2) return usage();
    const EngineDatabase db = loadDatabase();
    const Options options = readOptions(homeDir(), today());
    const OpenedProject project = openSaved(db, args[0], options);
    std::string engine;
    for (const auto& name : db.engineNames())
        if (equalsIgnoreCase(name, args[1])) {
            engine = name;
            break;
        }
    if (engine.empty()) throw Error("The engine database has no engine \"" + args[1] + "\".");
    const Lines categories = selectedGeneralCategories(project.state.treeTicks);
    const RequestOutcome outcome =
        buildRequest(requestInputs(db, project.state, categories, engine, options.connection, today()));
    if (outcome.kind == RequestOutcome::Kind::Skipped)
        throw Error("Cannot build a request for " + engine + ": " + outcome.reason + ".");
    std::string out;
    for (const auto& line : outcome.record)
        out.append(line).append("\n");
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kOk;
}

bool parseOption(const Args& args, size_t& i, const char* flag, int& value) {
    if (args[i] != flag || i + 1 >= args.size() || !parseInt(args[i + 1], value)) return false;
    ++i;
    return true;
}

int submit(const Args& args) {
    if (args.empty()) return usage();
    const Options options = readOptions(homeDir(), today());
    int connections = options.connection.connections;
    int timeout = options.connection.timeout;
    for (size_t i = 1; i < args.size(); ++i)
        if (!parseOption(args, i, "-j", connections) && !parseOption(args, i, "--timeout", timeout))
            return usage();
    if (connections < 1 || connections > 20 || timeout < 0) return usage();
    const EngineDatabase db = loadDatabase();
    const bool terminal = ::isatty(2);
    ProjectRun run(
        homeDir(), args[0], db, options,
        [&](const std::string& text) {
            if (terminal) std::fprintf(stderr, "\r\033[K%s", text.c_str());
        },
        [&](const std::string& text) {
            std::fprintf(stderr, "%s%s\n", terminal ? "\r\033[K" : "", text.c_str());
        });
    const auto summary = run.run(connections, timeout, httpExchange);
    if (terminal) std::fputs("\r\033[K", stderr);
    std::printf("%s\n", summaryLine(summary).c_str());
    return kOk;
}

// The pages' paths to stdout, one a line; whatever kept the report from being whole to stderr.
int htmlReport(const EngineDatabase& db, const OpenedProject& project, const std::string& name) {
    ReportSettings settings = project.state.report;
    if (settings.templatePath.empty()) settings.templatePath = defaultTemplatePath(homeDir());
    const HtmlReport report = generateHtmlReport({project.table, db, project.state.profile, settings,
                                                  projectDirectory(homeDir(), name), formatDate(today())});
    for (const auto& page : report.pages)
        std::printf("%s\n", page.c_str());
    if (report.failure.empty()) return kOk;
    std::fprintf(stderr, "lodestar-cli: %s\n", report.failure.c_str());
    return kFailed;
}

int report(const Args& args) {
    if (args.size() != 2 || (args[0] != "txt" && args[0] != "html")) return usage();
    const EngineDatabase db = loadDatabase();
    const Options options = readOptions(homeDir(), today());
    const OpenedProject project = openSaved(db, args[1], options);
    if (args[0] == "html") return htmlReport(db, project, args[1]);
    const auto file = projectDirectory(homeDir(), args[1]) / "Report.txt";
    writeLinesFile(file, textReportLines(project.table, project.state.report, formatDate(today()),
                                         readMakerInfo(homeDir()).webSite));
    std::printf("Report Saved to: %s\n", file.c_str());
    return kOk;
}

} // namespace

int runProjectCommand(const std::string& command, const Args& args) {
    try {
        if (command == "request") return request(args);
        if (command == "submit") return submit(args);
        if (command == "report") return report(args);
    } catch (const Error& e) {
        std::fprintf(stderr, "lodestar-cli: %s\n", e.what());
        return kFailed;
    }
    return usage();
}

} // namespace lodestar::cli
