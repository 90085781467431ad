#pragma once
#include <filesystem>
#include <string>

namespace lodestar::bench {

// Lays out a program home for a run of `engines` generated engines: DB.ini, Options.ini (20
// connections) and the project "Bench" with a profile that meets every engine's rules and every
// engine ticked, each last submitted 60 days ago; the profile passes Verify Details. `getOnly` makes every engine a GET engine.
void writeBenchHome(const std::filesystem::path& home, int engines, const std::string& actionBase,
                    bool getOnly = false);

// A curl config (--config) sending exactly the requests the project's run sends, bodies discarded.
void writeCurlConfig(const std::filesystem::path& home, const std::filesystem::path& config);

} // namespace lodestar::bench
