#pragma once
#include <filesystem>
#include <string>

namespace lodestar {

// The program's own version text; the build passes it in from the project's version.
inline constexpr char kProgramVersion[] = LODESTAR_PROGRAM_VERSION;

// The reverse-DNS name of the desktop entry, the icon and the AppStream data the installation brings.
inline constexpr char kApplicationId[] = LODESTAR_APP_ID;

// The User-Agent the options offer at first and give back on "Default": a current desktop browser's,
// since some engines turn away agents they do not know, followed by the program's own name and version.
inline std::string defaultUserAgent() {
    return std::string("Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/156.0.0.0 Safari/537.36 Lodestar/") +
           kProgramVersion;
}

// What --version prints, the same for the window and the command line: "lodestar-cli 1.1.0.3" and
// "home: /path" on the next line, so a user sees at once which home a program would use.
inline std::string versionText(const std::string& program, const std::filesystem::path& home) {
    return program + " " + kProgramVersion + "\nhome: " + home.string();
}

} // namespace lodestar
