/*
 * Reads one engine's block by marker search: whether a marker is there, the line after it, and a
 * section up to "$END$". blockRules() drops the start line so that an engine's name is never read
 * as a rule, and isMarkerName() tells whether a name would clash with one of the markers.
 */
#include "engineblock.h"

#include "bodytemplate.h"
#include "core/markers.h"
#include "core/text.h"
#include "indexnow.h"

namespace lodestar {

bool hasMarker(const Lines& block, std::string_view marker) {
    return findMarker(block, marker) >= 0;
}

std::string valueAfterMarker(const Lines& block, std::string_view marker) {
    const int at = findMarker(block, marker);
    // blockLine() gives an empty string when the marker is the last line.
    return at < 0 ? std::string() : blockLine(block, at + 1);
}

Lines sectionLines(const Lines& block, std::string_view marker) {
    const int at = findMarker(block, marker);
    if (at < 0) return {};
    int end = findSectionEnd(block, at);
    // Without an "$END$" the section runs to the end of the block.
    if (end < 0) end = static_cast<int>(block.size());
    return Lines(block.begin() + at + 1, block.begin() + end);
}

std::string blockLine(const Lines& block, int index) {
    return lineAt(block, index);
}

Lines blockRules(const Lines& block) {
    // An empty block gives no rules rather than an iterator past its end.
    return block.empty() ? Lines{} : Lines(block.begin() + 1, block.end());
}

bool isMarkerName(std::string_view name) {
    // Every line of its own that a reader of a database, a block or a request record looks for.
    static constexpr std::string_view kMarkers[] = {kSectionEnd,       "$MANUAL$",     "$CAT SITES$",
                                                    "$VERSION$",       "$CATF1$",      "$CATF2$",
                                                    "$TITLEC$",        "$KEYC$",       "$KEYW$",
                                                    "$DAY$",           "$ADULT$",      "$TYPE$",
                                                    "$CATEGORY$",      "$COUNTRYF1$",  "$STCO$",
                                                    "$CCO$",           "$LAN$",        "$REF$",
                                                    "$POST$",          "$GET$",        kIndexNowMarker,
                                                    kPassedMarker,     kFailedMarker,  kFreshMarker,
                                                    kLoginMarker,      kCharsetMarker, kLiteralPairsMarker,
                                                    kJsonBodiesMarker, kBodyMarker};
    for (const auto marker : kMarkers)
        if (marker.size() == name.size() + 2 && equalsIgnoreCase(marker.substr(1, name.size()), name)) return true;
    return false;
}

} // namespace lodestar
