// ReportsList.ini as found in a project folder, read against an engine list, then a run's results
// recorded (failure reasons as a server may send them) and the table saved and read back.
#include "core/error.h"
#include "core/lines.h"
#include "data/reporttable.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

using namespace lodestar;

namespace {

const Lines kEngines{"Alpha", "ALPHA", "Beta", "Zeta", "gamma"};

} // namespace

LODESTAR_FUZZ_TARGET(reports_list) {
    // The table file, then the run's passes, then its failures (pairs of engine and reason).
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), 3);
    const auto file = fuzz::scratchDir() / "ReportsList.ini";
    fuzz::putFile(file, parts[0]);
    ReportTable table;
    try {
        table = loadReportTable(file, kEngines);
    } catch (const Error&) {
        return 0;
    }
    recordRunResults(table, splitLines(parts[1]), splitLines(parts[2]), "3/9/2026");

    fuzz::requireStableReportTable(table, kEngines);
    return 0;
}
