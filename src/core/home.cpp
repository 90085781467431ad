/*
 * Finds the program's home folder, readies it and makes it the working directory. locate tries, in
 * order, an explicit path, $LODESTAR_HOME, the executable's folder when portableHome accepts it,
 * and else the user's data folder; only that last case is marked userData. enterHome forgets any
 * earlier choice, then creates and seeds a data-folder home, or hands a named one to
 * prepareNamedHome, which refuses a folder holding foreign entries. Only after chdir succeeds is
 * the path kept in chosenHome, which homeDir returns. seedHome copies a seed file only where no
 * entry of that name exists yet.
 */
#include "home.h"

#include "error.h"
#include "files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace lodestar {

namespace {

// A function-local static, so the path exists before any caller's first use; empty means no home
// was entered, and homeDir then falls back to locateHome.
std::filesystem::path& chosenHome() {
    static std::filesystem::path home;
    return home;
}

std::filesystem::path executableDir() {
    std::error_code ec;
    // On Linux this link names the running binary; when it cannot be read, the current directory
    // is used as the program's folder instead.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path();
    return exe.parent_path();
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable and an empty one both give the empty string, so callers treat them alike.
    return value ? value : "";
}

// $XDG_DATA_HOME/lodestar; a relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
std::filesystem::path userDataHome() {
    std::filesystem::path base = environment("XDG_DATA_HOME");
    if (base.empty() || !base.is_absolute()) {
        std::filesystem::path user = environment("HOME");
        // With HOME unset or empty, the password entry of the real user id gives the folder; if
        // that fails too, the result is the relative path .local/share/lodestar.
        if (user.empty())
            if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) user = entry->pw_dir;
        base = user / ".local" / "share";
    }
    return base / "lodestar";
}

bool portableHome(const std::filesystem::path& dir) {
    std::error_code ec;
    // Both tests must pass, so a folder holding DB.ini that this user cannot write is not taken as
    // home; an error in is_regular_file gives false.
    return std::filesystem::is_regular_file(dir / "DB.ini", ec) && ::access(dir.c_str(), W_OK) == 0;
}

void makeFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) throw Error("Cannot create the folder " + dir.string() + ": " + ec.message());
}

constexpr const char* kHomeFolders[] = {"Projects", "Templates", "Engine DB"};

// Whether `home` (a folder or not) holds only what seedHome puts there: its folders and the entries at
// the top of `from`. Anything else is the user's, and not a home's.
bool onlySeeded(const std::filesystem::path& home, const std::filesystem::path& from) {
    std::error_code ec;
    std::filesystem::directory_iterator it(home, ec), end;
    if (ec) throw Error("Cannot use the folder " + home.string() + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw Error("Cannot use the folder " + home.string() + ": " + ec.message());
        const auto name = it->path().filename();
        const bool folder =
            std::find(std::begin(kHomeFolders), std::end(kHomeFolders), name.string()) != std::end(kHomeFolders);
        // symlink_status looks at the entry itself, so a seed that is a dangling link still counts
        // as present; when `from` is missing, only the three home folders pass.
        if (!folder && !std::filesystem::exists(std::filesystem::symlink_status(from / name))) return false;
    }
    return true;
}

struct Located {
    std::filesystem::path dir;
    bool userData = false; // the home in the user's data folder, made and seeded by the program
};

Located locate(const std::filesystem::path& explicitHome) {
    // A relative path is made absolute against the current directory at this call, before
    // enterHome changes it.
    if (!explicitHome.empty()) return {std::filesystem::absolute(explicitHome)};
    if (const auto env = environment("LODESTAR_HOME"); !env.empty()) return {std::filesystem::absolute(env)};
    if (auto own = executableDir(); portableHome(own)) return {std::move(own)};
    return {userDataHome(), true};
}

} // namespace

std::filesystem::path locateHome(const std::filesystem::path& explicitHome) {
    return locate(explicitHome).dir;
}

std::filesystem::path sharedDataDir() {
    return (executableDir() / LODESTAR_DATA_FROM_BIN).lexically_normal();
}

void seedHome(const std::filesystem::path& home, const std::filesystem::path& from) {
    for (const char* folder : kHomeFolders)
        makeFolder(home / folder);
    std::error_code ec;
    // A missing or unreadable seed folder leaves the home with just its three folders.
    if (!std::filesystem::is_directory(from, ec)) return;
    // The build tree's seeds are links to the files an installation copies.
    std::filesystem::recursive_directory_iterator it(
        from, std::filesystem::directory_options::follow_directory_symlink, ec),
        end;
    if (ec) throw Error("Cannot read the folder " + from.string() + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) throw Error("Cannot read the folder " + from.string() + ": " + ec.message());
        // E.g. from /usr/share/lodestar and entry /usr/share/lodestar/Templates/a.txt give
        // home/Templates/a.txt.
        const auto target = home / it->path().lexically_relative(from);
        // Any entry already at the target, even a dangling link, is left alone, so the user's
        // edits survive every reseeding.
        if (it->is_directory(ec))
            makeFolder(target);
        else if (it->is_regular_file(ec) && !std::filesystem::exists(std::filesystem::symlink_status(target)))
            writeNewFile(target, readFile(it->path()));
    }
}

void prepareNamedHome(const std::filesystem::path& home, const std::filesystem::path& from) {
    std::error_code ec;
    // A home with DB.ini is not seeded again, unlike the data-folder home, which enterHome seeds
    // on each start.
    if (std::filesystem::is_regular_file(home / "DB.ini", ec)) return;
    if (std::filesystem::exists(home, ec) && !onlySeeded(home, from))
        throw Error("Cannot use the folder " + home.string() +
                    " as the home: it holds other files but no DB.ini. Name a new or empty folder, or a home "
                    "used before.");
    makeFolder(home);
    seedHome(home, from);
}

std::filesystem::path homeDir() {
    if (!chosenHome().empty()) return chosenHome();
    return locateHome();
}

void enterHome(const std::filesystem::path& explicitHome, const std::filesystem::path& seedFrom) {
    // Cleared first, so that if anything below throws, homeDir falls back to locateHome instead of
    // the earlier home.
    chosenHome().clear();
    const auto [home, userData] = locate(explicitHome);
    if (userData) {
        makeFolder(home);
        seedHome(home, seedFrom);
    } else {
        prepareNamedHome(home, seedFrom);
    }
    if (::chdir(home.c_str()) != 0)
        throw Error("Cannot use the folder " + home.string() + ": " + systemErrorText(errno));
    chosenHome() = home;
}

} // namespace lodestar
