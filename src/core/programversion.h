#pragma once
#include <filesystem>
#include <string>

namespace lodestar {

// The program's own version text; the build passes it in from the project's version.
inline constexpr char kProgramVersion[] = LODESTAR_PROGRAM_VERSION;

// The reverse-DNS name of the desktop entry, the icon and the AppStream data the installation brings.
inline constexpr char kApplicationId[] = LODESTAR_APP_ID;

// What --version prints, the same for the window and the command line: "lodestar-cli 1.1.0.3" and
// "home: /path" on the next line, so a user sees at once which home a program would use.
inline std::string versionText(const std::string& program, const std::filesystem::path& home) {
    return program + " " + kProgramVersion + "\nhome: " + home.string();
}

} // namespace lodestar
