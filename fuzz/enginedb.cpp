// The engine database as it arrives in DB.ini (or from the update server): deciphered, split into
// lines, indexed and asked for its blocks.
#include "core/error.h"
#include "databasewalk.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(enginedb) {
    const auto& home = fuzz::scratchDir();
    fuzz::putFile(home / "DB.ini", fuzz::asText(data, size));
    EngineDatabase db;
    try {
        db.load(home);
    } catch (const Error&) {
        fuzz::require(db.empty(), "a refused database is kept");
        return 0;
    }
    fuzz::walkDatabase(db);
    return 0;
}
