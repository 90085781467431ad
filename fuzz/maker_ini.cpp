// Maker.ini, the maker's addresses beside the program.
#include "core/makerini.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

using namespace lodestar;

// Writes the input as Maker.ini in the scratch folder and reads it back with the program's reader.
LODESTAR_FUZZ_TARGET(maker_ini) {
    const auto& home = fuzz::scratchDir();
    fuzz::putFile(home / "Maker.ini", fuzz::asText(data, size));
    const MakerInfo info = readMakerInfo(home);
    // This must hold for any input, an empty file included: the reader may leave neither address
    // empty.
    fuzz::require(!info.webSite.empty() && !info.updateList.empty(), "an address is left empty");
    return 0;
}
