#include "core/pairindex.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lodestar;

// Whatever happened to the list since the index was built, the index answers as a scan of the list as
// it is now, and stamps the pair a scan would find.
TEST(PairIndex, AnswersAsTheListIsAfterChangesMadeWithoutIt) {
    struct Case {
        const char* change;
        std::function<void(Lines&, PairIndex&)> apply;
    } cases[] = {
        {"nothing", [](Lines&, PairIndex&) {}},
        {"cleared", [](Lines& list, PairIndex&) { list.clear(); }},
        {"first pair of a name removed", [](Lines& list, PairIndex&) { removePair(list, "alpha"); }},
        {"value changed in place", [](Lines& list, PairIndex&) { list[3] = "9/9/2026"; }},
        {"pair appended", [](Lines& list, PairIndex&) { PairList(list).set("Gamma", "4/4/2026"); }},
        {"pairs reordered", [](Lines& list, PairIndex&) {
             list = {"beta", "2/2/2026", "Alpha", "1/1/2026", "ALPHA", "3/3/2026"};
         }},
        {"replaced whole and dropped", [](Lines& list, PairIndex& index) {
             list = {"gamma", "5/5/2026", "x", "y", "z", "w"};
             index.drop();
         }},
    };
    for (const auto& c : cases) {
        Lines list{"Alpha", "1/1/2026", "beta", "2/2/2026", "ALPHA", "3/3/2026"};
        PairIndex index(list);
        ASSERT_NE(index.find("beta"), nullptr);
        c.apply(list, index);
        for (const char* name : {"alpha", "BETA", "gamma", "x", "1/1/2026"}) {
            const std::string* scanned = pairValue(list, name);
            const std::string* indexed = index.find(name);
            ASSERT_EQ(scanned, indexed) << c.change << ": " << name; // the very line of the list
        }
        Lines stamped = list;
        PairList(stamped).set("ALPHA", "7/7/2026");
        index.set("ALPHA", "7/7/2026");
        EXPECT_EQ(list, stamped) << c.change;
        EXPECT_EQ(*index.find("alpha"), "7/7/2026") << c.change;
    }
}
