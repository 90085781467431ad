// The parser behind the cipher: the input is a plain engine database, enciphered first so that it
// goes through the same load as DB.ini and every input reaches the lines, the index and the blocks.
#include "core/error.h"
#include "core/lines.h"
#include "databasewalk.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(enginedb_plain) {
    const auto& home = fuzz::scratchDir();
    const std::string_view plain = fuzz::asText(data, size);
    fuzz::putFile(home / "DB.ini", encipherDatabase(plain));
    EngineDatabase db;
    try {
        db.load(home);
    } catch (const Error&) {
        fuzz::require(db.empty(), "a refused database is kept");
        fuzz::require(!engineDatabaseFault(splitLines(plain)).empty(), "a usable database is refused");
        return 0;
    }
    fuzz::require(db.lines() == splitLines(plain), "the deciphered database differs from what was enciphered");
    fuzz::walkDatabase(db);
    return 0;
}
