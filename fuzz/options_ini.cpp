// Options.ini, the program-wide settings: read at start, written by the Options window.
#include "data/options.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(options_ini) {
    const auto& home = fuzz::scratchDir();
    fuzz::putFile(home / "Options.ini", fuzz::asText(data, size));
    const Options options = readOptions(home, fuzz::kToday);
    const ReportSettings& r = options.report;
    fuzz::require(r.perPage >= kPerPageMin && r.perPage <= kPerPageMax, "sites per page out of its limits");
    fuzz::require(options.connection.timeout >= kTimeoutMin && options.connection.timeout <= kTimeoutMax,
                  "time-out out of its limits");
    fuzz::require(options.connection.connections >= kConnectionsMin &&
                      options.connection.connections <= kConnectionsMax,
                  "connections out of their limits");

    // Saved and read again, the options are what they were, whatever the installed databases' names.
    const Lines saved = writeOptionsLines(options);
    fuzz::requireSameLines(saved, writeOptionsLines(readOptionsLines(&saved, home, fuzz::kToday)),
                           "saved options read back otherwise");
    return 0;
}
