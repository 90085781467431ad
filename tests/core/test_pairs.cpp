/*
 * Checks PairList and the free functions over a Lines list read as name, value, name, value:
 * lookups through a PairList must give the same answer as the scan done by pairValue, set must
 * change the wrapped list in place, and removePair must take out one pair.
 */
#include "core/pairs.h"

#include <gtest/gtest.h>

using namespace lodestar;

TEST(Pairs, IndexedLookupAnswersAsTheScanAndStampsInPlace) {
    Lines dates{"Alpha", "1/1/2026", "beta", "2/2/2026", "ALPHA", "3/3/2026", "0", "4/4/2026"};
    const Lines original = dates;
    PairList list(dates);
    // The probes cover a name in each letter case, "0" used as a name, strings that occur only as
    // values, an absent name and the empty string, which both paths must miss.
    for (const char* name : {"alpha", "Alpha", "BETA", "0", "4/4/2026", "1/1/2026", "gamma", ""}) {
        const std::string* scanned = pairValue(original, name);
        const std::string* indexed = list.find(name);
        ASSERT_EQ(scanned == nullptr, indexed == nullptr) << name;
        if (scanned) {
            EXPECT_EQ(*scanned, *indexed) << name; // names only, never values, are matched
        }
    }
    list.set("ALPHA", "5/5/2026"); // the first pair of the name is replaced
    list.set("Gamma", "6/6/2026"); // a new name is appended
    EXPECT_EQ(dates, (Lines{"Alpha", "5/5/2026", "beta", "2/2/2026", "ALPHA", "3/3/2026", "0", "4/4/2026", "Gamma",
                            "6/6/2026"}));
    EXPECT_EQ(*list.find("gamma"), "6/6/2026");

    // An odd count leaves "dangling" without a value, and the appended pair takes its place
    // instead of following it.
    Lines odd{"Alpha", "1/1/2026", "dangling"};
    PairList(odd).set("Beta", "2/2/2026");
    EXPECT_EQ(odd, (Lines{"Alpha", "1/1/2026", "Beta", "2/2/2026"}));
}

TEST(Pairs, RemovingTakesTheFirstPairOfTheNameOnly) {
    Lines dates{"Alpha", "1/1/2026", "beta", "2/2/2026", "ALPHA", "3/3/2026"};
    EXPECT_FALSE(removePair(dates, "2/2/2026")); // a value is not a name
    EXPECT_FALSE(removePair(dates, "gamma"));
    EXPECT_EQ(dates.size(), 6u);
    EXPECT_TRUE(removePair(dates, "alpha"));
    EXPECT_EQ(dates, (Lines{"beta", "2/2/2026", "ALPHA", "3/3/2026"}));
}
