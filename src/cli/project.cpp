// lodestar-cli commands that work on a saved project: request, submit, report html and report txt.
#include "commands.h"
#include "jsonresults.h"

#include "core/error.h"
#include "core/files.h"
#include "core/home.h"
#include "core/makerini.h"
#include "core/text.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "report/htmlreport.h"
#include "report/textreport.h"
#include "submit/engineturn.h"
#include "submit/exchange.h"
#include "submit/projectrun.h"
#include "submit/requestinputs.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <unistd.h>

namespace lodestar::cli {

namespace {

// The option pointers let submit ask, through count(), whether -j or --timeout was given. A value
// of 0 cannot mark "unset", because 0 is a valid timeout.
struct {
    std::string project, engine, reportKind, reportOutput;
    int connections = 0, timeout = 0, retries = 0;
    bool json = false, noKeyCheck = false;
    CLI::Option* connectionsOption = nullptr;
    CLI::Option* timeoutOption = nullptr;
} args;

// Reads from homeDir(), so callers enter the home first.
EngineDatabase loadDatabase() {
    EngineDatabase db;
    db.load(homeDir());
    return db;
}

OpenedProject openSaved(const EngineDatabase& db, const std::string& name, const Options& options) {
    return openProjectWithOptions(homeDir(), name, db, options);
}

int request() {
    enterCommandHome();
    const EngineDatabase db = loadDatabase();
    const Options options = readOptions(homeDir(), today());
    const OpenedProject project = openSaved(db, args.project, options);
    // The engine is matched in any letter case, but the database's spelling is kept: "google"
    // finds "Google", and "Google" appears in the messages and the JSON.
    std::string engine;
    for (const auto& name : db.engineNames())
        if (equalsIgnoreCase(name, args.engine)) {
            engine = name;
            break;
        }
    if (engine.empty()) throw Error("The engine database has no engine \"" + args.engine + "\".");
    // The general categories ticked in the project's tree go into the request.
    const Lines categories = selectedGeneralCategories(project.state.treeTicks);
    // With the site's pages, as a run builds it: an IndexNow engine's record then holds its JSON posts.
    const SitePages pages = readSitePages(projectDirectory(homeDir(), args.project));
    RequestInputs inputs = requestInputs(db, project.state, categories, engine, options.connection, today());
    // A pointer to the local pages, which outlive buildRequest because it runs before this
    // function returns.
    inputs.pages = &pages;
    const RequestOutcome outcome = buildRequest(std::move(inputs));
    // A Refused outcome is neither skipped nor built: it prints its record without steps and
    // returns kOk.
    const bool skipped = outcome.kind == RequestOutcome::Kind::Skipped;
    const bool built = outcome.kind == RequestOutcome::Kind::Built;
    const Lines steps = built ? describeTurn(outcome.record) : Lines();
    // With --json, the document is printed before the skipped check, so a script gets it even when
    // the command then fails with the reason on stderr.
    if (args.json && !printJson(requestJson(args.project, engine, outcome, steps))) return kFailed;
    if (skipped) throw Error("Cannot build a request for " + engine + ": " + outcome.reason + ".");
    if (args.json) return kOk;
    std::string out;
    for (const auto& line : outcome.record)
        out.append(line).append("\n");
    // The turn's steps after the record, a blank line between, so a script reading the record stops there.
    if (!steps.empty()) out.append("\n");
    for (const auto& line : steps)
        out.append(line).append("\n");
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kOk;
}

int submit() {
    enterCommandHome();
    const Options options = readOptions(homeDir(), today());
    // A value from the command line wins only when its option was given: -j 5 gives 5 connections,
    // and with no -j Options.ini decides.
    const RunChoices choices{args.connectionsOption->count() ? args.connections : options.connection.connections,
                             args.timeoutOption->count() ? args.timeout : options.connection.timeout, args.retries,
                             args.json, args.noKeyCheck};
    const EngineDatabase db = loadDatabase();
    try {
        const CommandRun run = runProjectFromCommandLine(args.project, "", db, options, choices);
        // Computed before printing; with --json, a failed write of the document overrides it with
        // kFailed.
        const int status = runStatus(run.summary);
        if (args.json) return printJson(runJson(args.project, run.reports)) ? status : kFailed;
        std::printf("%s\n", summaryLine(run.summary).c_str());
        return status;
    } catch (const ProjectUnusable& e) {
        std::fprintf(stderr, "lodestar-cli: %s\n", e.what());
        return kProjectUnusable;
    }
}

// A report goes into a folder this user can write; in a read-only home that is said before any work,
// with the way out.
void requireWritableFolder(const std::filesystem::path& folder) {
    // access() checks with the real user's permissions, and its errno names the reason in the
    // message.
    if (::access(folder.c_str(), W_OK) == 0) return;
    throw Error("Cannot write the report into " + folder.string() + ": " + systemErrorText(errno) +
                " (--output names another place to write it).");
}

// The pages' paths to stdout, one a line; whatever kept the report from being whole to stderr.
int htmlReport(const EngineDatabase& db, const OpenedProject& project, const std::filesystem::path& folder) {
    requireWritableFolder(folder);
    ReportSettings settings = project.state.report;
    // A copy, so filling in the home's default template leaves the project's own settings
    // untouched.
    if (settings.templatePath.empty()) settings.templatePath = defaultTemplatePath(homeDir());
    const HtmlReport report =
        generateHtmlReport({project.table, db, project.state.profile, settings, folder, formatDate(today())});
    for (const auto& page : report.pages)
        std::printf("%s\n", page.c_str());
    // The pages written are listed even when the report is incomplete; the failure then goes to
    // stderr and the exit is 1.
    if (report.failure.empty()) return kOk;
    std::fprintf(stderr, "lodestar-cli: %s\n", report.failure.c_str());
    return kFailed;
}

int report() {
    // Before the home is entered: --output is taken from the caller's folder.
    const bool toStdout = args.reportOutput == "-";
    // "-" only means stdout for txt. For html it leaves `output` empty, so the pages go to the
    // project folder. lexically_normal turns "out/../r.txt" into "r.txt" under the start folder.
    const std::filesystem::path output = args.reportOutput.empty() || toStdout
                                             ? std::filesystem::path()
                                             : callerPath(args.reportOutput).lexically_normal();
    enterCommandHome();
    const EngineDatabase db = loadDatabase();
    const Options options = readOptions(homeDir(), today());
    const OpenedProject project = openSaved(db, args.project, options);
    const auto folder = projectDirectory(homeDir(), args.project);
    if (args.reportKind == "html") return htmlReport(db, project, output.empty() ? folder : output);
    const Lines lines = textReportLines(project.table, project.state.report, formatDate(today()),
                                        readMakerInfo(homeDir()).webSite);
    if (toStdout) {
        for (const auto& line : lines)
            std::printf("%s\n", line.c_str());
        // The exit status rests on the flush, which catches a write to a closed pipe.
        return std::fflush(stdout) == 0 ? kOk : kFailed;
    }
    // Report.txt in the project folder unless --output named a file.
    const auto file = output.empty() ? folder / "Report.txt" : output;
    // The file's own folder is checked, not the project folder.
    requireWritableFolder(file.parent_path());
    writeLinesFile(file, lines);
    std::printf("Report Saved to: %s\n", file.c_str());
    return kOk;
}

// Every command shares args.json, which is safe because only one command runs.
void addJsonFlag(CLI::App& command, const char* what) {
    command.add_flag("--json", args.json, std::string("Print ") + what + " as one JSON document on stdout");
}

} // namespace

// Only failures count: refused and skipped engines still give kOk.
int runStatus(const RunSummary& summary) {
    return summary.failed > 0 ? kFailed : kOk;
}

CommandRun runProjectFromCommandLine(const std::string& name, const std::string& prefix, const EngineDatabase& db,
                                     const Options& options, const RunChoices& choices) {
    const bool terminal = ::isatty(2);
    // Progress is shown only on a terminal; elsewhere none is even composed.
    ProjectRun::Report progress;
    // No line end, so each message overwrites the last. The prefix is put before every line;
    // submit passes "".
    if (terminal) progress = [&](const std::string& text) { std::fprintf(stderr, "\r\033[K%s%s", prefix.c_str(), text.c_str()); };
    try {
        ProjectRun run(homeDir(), name, db, options, progress, [&](const std::string& text) {
            // Messages that must stay end with a line end and first erase any progress line, so
            // progress resumes on the line below.
            std::fprintf(stderr, "%s%s%s\n", terminal ? "\r\033[K" : "", prefix.c_str(), text.c_str());
        });
        // Both settings are made on the run before run() is called.
        if (choices.keepReports) run.keepReports();
        if (!choices.noKeyCheck) run.checkKeyFile();
        // The summary comes from run(); the per-engine reports are taken afterwards.
        CommandRun done{run.run(choices.connections, choices.timeout, HttpSending{choices.retries}), {}};
        // Clears the progress line before the caller prints its summary on stdout.
        if (terminal) std::fputs("\r\033[K", stderr);
        done.reports = run.reports();
        return done;
    } catch (const Error&) {
        if (terminal) std::fputs("\r\033[K", stderr);
        throw;
    }
}

void addProjectCommands(CLI::App& app, Action& action) {
    auto* requestCommand = app.add_subcommand(
        "request",
        "Print the request ENGINE would be sent for PROJECT and the steps of its turn; nothing is sent");
    requestCommand->add_option("PROJECT", args.project, "A saved project's name")->required();
    requestCommand->add_option("ENGINE", args.engine, "An engine's name, in any letter case")->required();
    addJsonFlag(*requestCommand, "the outcome and the request's lines");
    onChosen(*requestCommand, action, request);

    auto* submitCommand =
        app.add_subcommand("submit", "Submit PROJECT to its ticked engines, record and save the results; exit 1 "
                                     "if an engine failed, 3 if the project could not be opened or saved");
    submitCommand->add_option("PROJECT", args.project, "A saved project's name")->required();
    args.connectionsOption =
        submitCommand->add_option("-j", args.connections, "Requests at once, 1 to 20; default from Options.ini")
            ->type_name("N")
            ->check(CLI::Range(1, 20).description(""));
    args.timeoutOption = submitCommand
                             ->add_option("--timeout", args.timeout,
                                          "Seconds a request may take, 0 for no limit; default from Options.ini")
                             ->type_name("S")
                             ->check(CLI::Range(0, std::numeric_limits<int>::max()).description(""));
    addRetryOption(*submitCommand, args.retries);
    addKeyCheckOption(*submitCommand, args.noKeyCheck);
    addJsonFlag(*submitCommand, "each engine's outcome, status, reason, time");
    onChosen(*submitCommand, action, submit);

    auto* reportCommand =
        app.add_subcommand("report", "Write PROJECT's report: html pages (their paths printed) or Report.txt");
    reportCommand->add_option("KIND", args.reportKind, "html or txt")
        ->required()
        ->check(CLI::IsMember({"html", "txt"}));
    reportCommand->add_option("PROJECT", args.project, "A saved project's name")->required();
    reportCommand
        ->add_option("-o,--output", args.reportOutput,
                     "Write the pages into folder DIR (html), or the text into FILE, - for standard output (txt)")
        ->type_name("DIR|FILE");
    onChosen(*reportCommand, action, report);
}

} // namespace lodestar::cli
