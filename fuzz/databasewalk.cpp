#include "databasewalk.h"

#include "core/blockwalk.h"
#include "core/markers.h"
#include "core/text.h"
#include "data/projectstore.h"
#include "fuzzsupport.h"
#include "submit/engineblock.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace lodestar::fuzz {

namespace {

// Enough to reach every kind of line without making a long input quadratic.
constexpr size_t kChecked = 64;

constexpr const char* kBlockMarkers[] = {"$GET$",   "$POST$", "$TITLEC$",   "$KEYC$",     "$KEYW$",  "$DAY$",
                                         "$ADULT$", "$TYPE$", "$LAN$",      "$REF$",      "$CATF1$", "$CATF2$",
                                         "$CCO$",   "$STCO$", "$CATEGORY$", "$COUNTRYF1$"};

} // namespace

void walkDatabase(const EngineDatabase& db) {
    const Lines lines = db.lines();
    size_t checked = 0;
    for (size_t i = 0; i < lines.size() && checked < kChecked; ++i) {
        if (lines[i].empty() || lines[i][0] != '$') continue;
        ++checked;
        require(db.findMarker(lines[i]) == findMarker(lines, lines[i]), "the marker index differs from a search");
    }
    const Lines names = db.engineNames();
    for (size_t n = 0; n < names.size() && n < kChecked; ++n) {
        const std::string& name = names[n];
        const int start = findMarker(lines, blockStartLine(name));
        const int end = findMarker(lines, blockEndLine(name));
        require(db.findMarker(blockStartLine(name)) == start, "a block's start line is found elsewhere");
        require(db.findMarker(blockEndLine(name)) == end, "a block's end line is found elsewhere");
        // The index finds the block where a reading of the lines in order finds it, at its own start line.
        const Lines block = db.engineBlock(name);
        const BlockLines where = findBlock(lines, name);
        const bool found = where.start >= 0 && where.end >= 0;
        require(block == (found ? Lines(lines.begin() + where.start, lines.begin() + where.end) : Lines{}),
                "a block is found elsewhere than where a reading of the lines finds it");
        require(db.blockLineNumbers(name) ==
                    (found ? std::optional(std::pair(where.start, where.end)) : std::nullopt),
                "a block's lines are numbered otherwise than where it stands");
        require(!found || equalsIgnoreCase(block.front(), blockStartLine(name)),
                "a block opens with another line");
        for (int k = 0; k < 5; ++k)
            blockLine(block, k);
        const Lines rules = blockRules(block);
        for (const char* marker : kBlockMarkers) {
            hasMarker(rules, marker);
            valueAfterMarker(rules, marker);
            sectionLines(rules, marker);
        }
    }
    // Read together, as a run reads a batch ahead, the blocks must be the ones read alone, also for
    // names repeated or out of order.
    Lines some(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(names.size(), kChecked)));
    std::reverse(some.begin() + static_cast<std::ptrdiff_t>(some.size() / 2), some.end());
    if (!some.empty()) some.push_back(some.front());
    const std::vector<Lines> blocks = db.engineBlocks(some);
    for (size_t n = 0; n < some.size(); ++n)
        require(blocks[n] == db.engineBlock(some[n]), "a block read with others differs from it read alone");
    db.categorySiteNames();
    db.version();
    projectContext(db);
}

} // namespace lodestar::fuzz
