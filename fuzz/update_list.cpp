// What the update server sends: the list of databases (names and addresses on alternate lines),
// the names the user ticks, and the answer's header lines the download reads its length from.
#include "core/lines.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "tools/dbupdatecore.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(update_list) {
    const auto parts = fuzz::inputParts(fuzz::asText(data, size), 3);
    const Lines list = splitLines(parts[0]);
    const Lines names = updateListNames(list);
    fuzz::require(names.size() == (list.size() + 1) / 2, "the list names are not every other line");
    Lines ticked = splitLines(parts[1]);
    ticked.insert(ticked.end(), names.begin(), names.end());
    fuzz::require(downloadUrls(list, ticked).size() <= ticked.size(), "more addresses than ticked names");
    contentLength(splitLines(parts[2]));
    return 0;
}
