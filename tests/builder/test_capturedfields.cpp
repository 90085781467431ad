// A form the builder's browser sent, as the grid shows it once the page it came from is read: the
// placeholders typed into the page stand, the other fields take the page form's proposals by name.
#include "builder/capturedfields.h"

#include <gtest/gtest.h>

using namespace lodestar;

TEST(CapturedFields, PlaceholdersStandAndTheRestTakesTheProposals) {
    LearnedForm page;
    page.fields = {{{"title", "$URLTITLE$"}, true},
                   {{"about", "$DESCCW-250-40$"}, true},
                   {{"token", "a1b2"}, false}, // hidden: keeps its value, no proposal
                   {{"hp", ""}, false},        // a honeypot: nothing proposed
                   {{"mail", "$EMAIL$"}, true}};
    const std::vector<FieldRow> sent = {{"url", "$URL$"},  {"title", "My+Site"}, {"about", "$DESCCW-100-9$"},
                                        {"token", "c3d4"}, {"hp", ""},           {"mail", "$email$"},
                                        {"extra", "x"}};
    const std::vector<LearnedField> shown = {
        {{"url", "$URL$"}, false},
        {{"title", "$URLTITLE$"}, true},
        {{"about", "$DESCCW-100-9$"}, false},
        {{"token", "c3d4"}, false},
        {{"hp", ""}, false},
        {{"mail", "$email$"}, false},
        {{"extra", "x"}, false},
    };
    const auto fields = capturedFields(sent, page);
    ASSERT_EQ(fields.size(), shown.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].row, shown[i].row) << i;
        EXPECT_EQ(fields[i].proposed, shown[i].proposed) << i;
    }
}
