#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace lodestar::test {

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs lodestar-cli with `args` in `workDir`, without LODESTAR_HOME from the environment.
CliResult runCli(const std::vector<std::string>& args, const std::filesystem::path& workDir);

} // namespace lodestar::test
