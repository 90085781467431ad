#pragma once
// The window program's few options: --home DIR, --version and --help, read as lodestar-cli reads them.
#include <string>
#include <vector>

namespace lodestar {

struct WindowCommandLine {
    bool help = false;
    bool version = false;
    std::string home;  // --home DIR; empty when not given
    std::string error; // what could not be read; empty when all was read
};

// Reads the arguments after the program's name. Qt's own options are taken away by QApplication
// first; until then `allowOthers` lets them pass, so --help and --version work without a display.
WindowCommandLine readWindowCommandLine(const std::vector<std::string>& args, bool allowOthers);

// The text of --help.
std::string windowHelpText();

} // namespace lodestar
