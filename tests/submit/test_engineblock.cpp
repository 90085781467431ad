/*
 * Exercises the readers of an engine block, a list of lines, against one sample block. Marker
 * lookup ignores case but compares whole lines, so a trailing space misses. The value after a
 * marker is its next line, or "" when the marker is absent or is the last line. A section is the
 * lines after its marker up to the first line that equals "$END$" exactly. blockLine reads a line
 * by position and gives "" for any index outside the block.
 */
#include "submit/engineblock.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

// The $STCO$ section holds "$End$", which differs from the end line only in case, and $LAN$ closes
// the block, so it has no next line to give.
const Lines kBlock{"$Shop$",
                   "http://home/",
                   "http://home/add",
                   "http://home/cgi",
                   "a=$CATF2$",
                   "$catf2$",
                   "a1",
                   "b1",
                   "a2",
                   "b2",
                   "$END$",
                   "$TYPE$",
                   "Business",
                   "$DAY$",
                   "30",
                   "$STCO$",
                   "CA",
                   "$End$",
                   "NY",
                   "$END$",
                   "$LAN$"};

} // namespace

TEST(EngineBlock, ReadersFindMarkersIgnoringCaseAndEndSectionsExactly) {
    EXPECT_TRUE(hasMarker(kBlock, "$CATF2$"));
    EXPECT_TRUE(hasMarker(kBlock, "$type$"));
    EXPECT_FALSE(hasMarker(kBlock, "$ADULT$"));
    EXPECT_FALSE(hasMarker(kBlock, "$TYPE$ ")); // nothing is trimmed

    EXPECT_EQ(valueAfterMarker(kBlock, "$TYPE$"), "Business");
    EXPECT_EQ(valueAfterMarker(kBlock, "$DAY$"), "30");
    EXPECT_EQ(valueAfterMarker(kBlock, "$LAN$"), ""); // marker on the last line
    EXPECT_EQ(valueAfterMarker(kBlock, "$KEYC$"), "");

    EXPECT_EQ(sectionLines(kBlock, "$CATF2$"), (Lines{"a1", "b1", "a2", "b2"}));
    // "$End$" stays inside the section because section ends are compared exactly, unlike markers.
    EXPECT_EQ(sectionLines(kBlock, "$STCO$"), (Lines{"CA", "$End$", "NY"}));
    EXPECT_TRUE(sectionLines(kBlock, "$CCO$").empty());
    // A section without its end runs to the end of the block.
    EXPECT_EQ(sectionLines({"$x$", "$CCO$", "US   United States"}, "$CCO$"), (Lines{"US   United States"}));
}

TEST(EngineBlock, PositionalLinesOfShortBlocks) {
    EXPECT_EQ(blockLine(kBlock, 1), "http://home/");
    EXPECT_EQ(blockLine(kBlock, 4), "a=$CATF2$");
    EXPECT_EQ(blockLine({"$x$", "h"}, 2), "");
    EXPECT_EQ(blockLine({}, 0), "");
    EXPECT_EQ(blockLine(kBlock, -1), "");
}
