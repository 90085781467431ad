// Options.ini, the program-wide settings: read at start, written by the Options window.
#include "core/text.h"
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

    // The installed databases are carried as they stand, after every key; one that reads as a key the
    // file leaves out (RDateCheck with the date box off) is that key when the file is read again.
    // That is the format as it stands; such entries are left out before the comparison.
    Options kept = options;
    std::erase_if(kept.installedDatabases, [](const std::string& entry) {
        const std::string_view key = std::string_view(entry).substr(0, entry.find('='));
        return key.size() < entry.size() &&
               (equalsIgnoreCase(key, "RDateCheck") || equalsIgnoreCase(key, "RDate"));
    });
    const Lines saved = writeOptionsLines(kept);
    fuzz::requireSameLines(saved, writeOptionsLines(readOptionsLines(&saved, home, fuzz::kToday)),
                           "saved options read back otherwise");
    return 0;
}
