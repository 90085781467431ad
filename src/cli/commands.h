#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace lodestar::cli {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

using Args = std::vector<std::string>;

// `db decrypt FILE`, `db encrypt IN OUT`, `db engines`.
int runDb(const Args& args);

// `request PROJECT ENGINE`, `submit PROJECT [-j N] [--timeout S]`, `report html|txt PROJECT`.
int runProjectCommand(const std::string& command, const Args& args);

// `batch FILE.dat`: every listed project submitted in order, one summary line each.
int runBatch(const Args& args);

// `builder engines FILE` (names as the Engine Builder lists them), `builder show FILE ENGINE` (the
// editor's content as "key: value" lines).
int runBuilder(const Args& args);

// A file name given on the command line, taken relative to the folder the caller started us in
// (the process works inside home).
std::filesystem::path callerPath(const std::string& name);

// Prints the usage text to stderr and returns kUsage.
int usage();

} // namespace lodestar::cli
