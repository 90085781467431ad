// Windows.ini, where the resizable windows' places are kept between runs.
#include "core/windowplaces.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"

using namespace lodestar;

LODESTAR_FUZZ_TARGET(window_places) {
    const auto& home = fuzz::scratchDir();
    fuzz::putFile(home / kWindowPlacesFile, fuzz::asText(data, size));
    const auto place = readWindowPlace(home, "EngineBuilder");
    if (place) {
        fuzz::require(place->width >= 1 && place->height >= 1, "a place without a size");
        fuzz::require(place->width <= kWindowPlaceLimit && place->height <= kWindowPlaceLimit &&
                          place->x >= -kWindowPlaceLimit && place->x <= kWindowPlaceLimit &&
                          place->y >= -kWindowPlaceLimit && place->y <= kWindowPlaceLimit,
                      "a place beyond its limits");
    }
    // A place kept is read back as kept, and another window's place is kept beside it.
    const auto other = readWindowPlace(home, "Other");
    const WindowPlace kept{-7, 8, 640, 480};
    try {
        writeWindowPlace(home, "EngineBuilder", kept);
    } catch (const std::exception&) {
        return 0; // a file too large to read is replaced by what is kept; a write may fail on a full disk
    }
    fuzz::require(readWindowPlace(home, "EngineBuilder") == kept, "a kept place read back otherwise");
    fuzz::require(readWindowPlace(home, "Other") == other, "another window's place changed");
    return 0;
}
