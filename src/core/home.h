#pragma once
#include <filesystem>

namespace lodestar {

// The program's home: $LODESTAR_HOME when set, else the folder of the running executable.
std::filesystem::path homeDir();

// Fixes the home for this process (an explicit folder wins over the environment) and makes it
// the working directory, so the scratch and result files land there. Throws Error if it cannot.
void enterHome(const std::filesystem::path& explicitHome = {});

} // namespace lodestar
