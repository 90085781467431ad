#include "home.h"

#include "error.h"
#include "files.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace lodestar {

namespace {

std::filesystem::path& chosenHome() {
    static std::filesystem::path home;
    return home;
}

std::filesystem::path executableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

} // namespace

std::filesystem::path homeDir() {
    if (!chosenHome().empty()) return chosenHome();
    if (const char* env = std::getenv("LODESTAR_HOME"); env && *env) return std::filesystem::absolute(env);
    return executableDir();
}

void enterHome(const std::filesystem::path& explicitHome) {
    chosenHome().clear();
    const auto home = explicitHome.empty() ? homeDir() : std::filesystem::absolute(explicitHome);
    if (::chdir(home.c_str()) != 0)
        throw Error("Cannot use the folder " + home.string() + ": " + systemErrorText(errno));
    chosenHome() = home;
}

} // namespace lodestar
