#include "clirunner.h"

#include "core/files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lodestar::test {

namespace {

std::string drain(int fd) {
    std::string data;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        data.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return data;
}

} // namespace

CliResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workDir, const Environment& env) {
    // stderr goes to a file so a large stdout cannot dead-lock the two pipes.
    const auto errFile =
        std::filesystem::temp_directory_path() / ("lodestar-cli-stderr-" + std::to_string(::getpid()));
    int outPipe[2];
    if (::pipe(outPipe) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(outPipe[1], 1);
        const int errFd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(errFd, 2);
        ::close(outPipe[0]);
        if (::chdir(workDir.c_str()) != 0) ::_exit(120);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::unsetenv("LODESTAR_HOME");
        for (const auto& [name, value] : env)
            value.empty() ? ::unsetenv(name.c_str()) : ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(outPipe[1]);
    CliResult r;
    r.out = drain(outPipe[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.maxRssKb = usage.ru_maxrss;
    r.err = readFile(errFile);
    std::filesystem::remove(errFile);
    return r;
}

CliResult runCli(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                 const Environment& env) {
    return runProgram(LODESTAR_CLI, args, workDir, env);
}

std::optional<CliResult> runCliOnReadOnlyHome(const std::vector<std::string>& args,
                                              const std::filesystem::path& home) {
    namespace fs = std::filesystem;
    if (::geteuid() != 0) {
        // Permissions stop anyone but root: every folder and file of the home loses its write bits.
        std::vector<std::pair<fs::path, fs::perms>> kept{{home, fs::status(home).permissions()}};
        for (const auto& entry : fs::recursive_directory_iterator(home))
            kept.emplace_back(entry.path(), entry.status().permissions());
        for (const auto& [path, perms] : kept)
            fs::permissions(path,
                            perms & ~(fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write));
        CliResult r = runCli(args, "/");
        for (const auto& [path, perms] : kept)
            fs::permissions(path, perms);
        return r;
    }
    // The home mounted read-only over itself, seen only by the run; a write there fails with EROFS.
    // The last argument of the script's `sh` is the program to run, the ones after it its arguments.
    const std::string script = "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" || exit 125; "
                               "touch \"$0/.writable\" 2>/dev/null && exit 126; exec \"$@\"";
    std::vector<std::string> command{"-m", "sh", "-c", script, home.string(), LODESTAR_CLI};
    command.insert(command.end(), args.begin(), args.end());
    CliResult r = runProgram("/usr/bin/unshare", command, "/");
    if (r.status == 125 || r.status == 126 || r.status == 127 ||
        (r.status != 0 && r.err.find("unshare failed") != std::string::npos))
        return std::nullopt;
    return r;
}

} // namespace lodestar::test
