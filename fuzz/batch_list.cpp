// A batch list file (.dat) chosen by the user or named on the command line.
#include "core/error.h"
#include "data/catalogue.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "submit/batchfile.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(batch_list) {
    const auto file = fuzz::scratchDir() / "list.dat";
    fuzz::putFile(file, fuzz::asText(data, size));
    Lines names;
    try {
        names = readBatchFile(file);
    } catch (const Error&) {
        return 0;
    }
    for (const auto& name : names)
        fuzz::require(!name.empty() && projectNameFault(name).empty(), "a batch entry names no project");
    const auto saved = fuzz::scratchDir() / "saved.dat";
    writeBatchFile(saved, names);
    fuzz::requireSameLines(names, readBatchFile(saved), "a saved batch list reads back otherwise");
    return 0;
}
