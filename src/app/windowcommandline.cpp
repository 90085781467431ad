/*
 * Reads the window program's options into a WindowCommandLine, keeping only the first fault, and
 * gives the text of --help.
 */
#include "windowcommandline.h"

namespace lodestar {

WindowCommandLine readWindowCommandLine(const std::vector<std::string>& args, bool allowOthers) {
    WindowCommandLine line;
    // Only the first error is kept, and none at all while other options may still be Qt's.
    const auto fail = [&](const std::string& error) {
        if (line.error.empty() && !allowOthers) line.error = error;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "-h" || arg == "--help") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (arg == "--home" || arg.rfind("--home=", 0) == 0) {
            // substr(7) skips the seven characters of "--home=", so "--home=" alone leaves home
            // empty and fails.
            const bool joined = arg != "--home";
            if (!joined && i + 1 == args.size()) {
                fail("--home needs a folder");
                continue;
            }
            // The separate form takes the next argument whatever it is: "--home --help" gives the
            // home "--help" and no help request; a later --home replaces an earlier one.
            line.home = joined ? arg.substr(7) : args[++i];
            if (line.home.empty()) fail("--home needs a folder");
        } else {
            // "-x" is an unknown option; "-" and "foo" are unexpected arguments. The help and
            // version flags stay set even when a fault is recorded.
            fail((arg.size() > 1 && arg[0] == '-' ? "unknown option \"" : "unexpected argument \"") + arg + "\"");
        }
    }
    return line;
}

std::string windowHelpText() {
    return "Keeps one project per web site and submits the site to many search engines at once.\n"
           "usage: lodestar [OPTIONS]\n"
           "\n"
           "Options:\n"
           "  -h,--help             Print this help and exit\n"
           "  --home DIR            Use DIR as the home (a new or empty folder is made one)\n"
           "  --version             Print the version and the home's path, then exit\n"
           "\n"
           "The home is the folder of DB.ini, Options.ini and Projects/: --home DIR, else $LODESTAR_HOME, else "
           "the\n"
           "program's own folder when it holds DB.ini and is writable, else $XDG_DATA_HOME/lodestar\n"
           "(~/.local/share/lodestar), made on first start from the installed share/lodestar.\n"
           "Qt's own options (-platform, -style, ...) are taken too. lodestar-cli does the work without "
           "windows.\n";
}

} // namespace lodestar
