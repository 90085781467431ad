#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lodestar::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
    long maxRssKb = 0; // the largest resident size the program reached
};

// Environment variables a run sets; an empty value unsets the variable.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `program` with `args` in `workDir`, without LODESTAR_HOME from the environment and with `env`.
CliResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workDir, const Environment& env = {});

// Runs the lodestar-cli of this build so.
CliResult runCli(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                 const Environment& env = {});

// Runs the lodestar-cli of this build with `home` read-only to it: for root, whom permissions do not
// stop, through a read-only bind mount of `home` in a mount namespace of the run's own; for anyone
// else with the write permissions of `home` and all below it taken away for the run. Nothing when this
// machine offers neither (root without the right to mount).
std::optional<CliResult> runCliOnReadOnlyHome(const std::vector<std::string>& args,
                                              const std::filesystem::path& home);

} // namespace lodestar::test
