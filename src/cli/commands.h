#pragma once
#include "submit/projectrun.h"

#include <filesystem>
#include <functional>
#include <string>

namespace CLI {
class App;
}

namespace lodestar {
class EngineDatabase;
struct ProjectState;
} // namespace lodestar

namespace lodestar::cli {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;
// submit and batch: a project could not be opened for its run or saved after it.
inline constexpr int kProjectUnusable = 3;

// What the chosen command does once the whole command line has been read; its exit status.
using Action = std::function<int()>;

// Each adds its commands to the command line; the one the user names sets `action`.
// `db decrypt FILE`, `db encrypt IN OUT`, `db engines`, `db add PROJECT [ENGINE ...]`.
void addDbCommands(CLI::App& app, Action& action);
// `request PROJECT ENGINE`, `submit PROJECT [-j N] [--timeout S]`, `report html|txt PROJECT`.
void addProjectCommands(CLI::App& app, Action& action);
// `project new NAME [--FIELD VALUE ...]`, `project set NAME [--FIELD VALUE ...] [--tick ENGINE]
// [--untick ENGINE]`, `project show NAME [--json]`.
void addProjectEditCommands(CLI::App& app, Action& action);
// `batch FILE.dat`: every listed project submitted in order, one summary line each.
void addBatchCommand(CLI::App& app, Action& action);
// `builder engines FILE` (names as the Engine Builder lists them), `builder show FILE ENGINE` (the
// editor's content as "key: value" lines), `builder harvest FILE.html ATTRIBUTE [--catf1|--catf2]`
// (a submit page's field list and category options), `builder read URL|FILE [--name ENGINE] [--form N]
// [--into PROJECT]` (an engine learned from its submit page, printed as a block and stored).
void addBuilderCommands(CLI::App& app, Action& action);

// `check PROJECT` (the IndexNow key file), `pages import PROJECT SITEMAP`, `pages list PROJECT`.
void addIndexNowCommands(CLI::App& app, Action& action);

// `key new PROJECT [--write DIR]`: a new IndexNow key as the project's password, and its key file.
void addKeyCommands(CLI::App& app, Action& action);

// `--no-key-check` of submit and batch: IndexNow engines are sent without the key file checked first.
void addKeyCheckOption(CLI::App& command, bool& noKeyCheck);

// Opens the saved project `name` under its run lock, lets `change` change it and saves it as the
// window saves, all or nothing (projectedit.cpp).
void changeSavedProject(const std::string& name,
                        const std::function<void(ProjectState&, const EngineDatabase&)>& change);

// The exit status of a run that was recorded and saved: kFailed when an engine failed, else kOk (an
// engine refused by its own rules is no error).
int runStatus(const RunSummary& summary);

// How submit and batch run a project.
struct RunChoices {
    int connections = 0, timeout = 0, retries = 0;
    bool keepReports = false; // for --json
    bool noKeyCheck = false;
};
struct CommandRun {
    RunSummary summary;
    std::vector<EngineReport> reports; // when kept
};
// One project's run from the command line: its progress shown only on a terminal and each note a line of
// stderr, both after `prefix`; the key file checked first unless the choices say not to. Throws as
// ProjectRun does (ProjectUnusable when the project cannot be opened or saved), the progress line cleared.
CommandRun runProjectFromCommandLine(const std::string& name, const std::string& prefix, const EngineDatabase& db,
                                     const Options& options, const RunChoices& choices);

// `--retry N` of submit and batch: engines whose server asked to wait are sent again, at most N times.
void addRetryOption(CLI::App& command, int& retries);

// A file name given on the command line, taken relative to the folder the caller started us in
// (the process works inside home).
std::filesystem::path callerPath(const std::string& name);

// Makes the home that --home names, or that the rules find, the working directory. Only commands
// that use the home call it, so deciphering a file creates no home. Throws Error.
void enterCommandHome();

// Makes `work` the action when `command` is the one named. An Error it throws goes to stderr as
// "lodestar-cli: ..." and gives kFailed.
void onChosen(CLI::App& command, Action& action, std::function<int()> work);

} // namespace lodestar::cli
