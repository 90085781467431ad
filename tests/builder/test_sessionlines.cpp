// An engine's session lines changed one marker at a time: the marker shown is put in place or
// removed, every other marker's lines stay exactly as they were.
#include "builder/sessionlines.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lodestar;

// Flags are added at the end only when no copy exists in any letter case. Removing a flag removes
// every copy, whatever its case. A value marker's next line is its value: it is replaced in place,
// an empty value removes both lines, and that line is never read as a marker. A section runs to
// "$END$", or to the last line if there is none, and a changed section is written with "$END$".
TEST(SessionLines, OneMarkerChangesTheOthersStay) {
    // The $FRESH$ here sits inside the $PASSED$ section, so it is section text, not the flag.
    const Lines kept = {"$PASSED$", "Thank you", "$FRESH$", "$END$", "$failed$", "Error", "$END$"};
    const struct {
        const char* name;
        Lines before;
        std::function<void(Lines&)> change;
        Lines after;
    } cases[] = {
        {"a flag is added after the others",
         kept,
         [](Lines& s) { setSessionFlag(s, "$FRESH$", true); },
         {"$PASSED$", "Thank you", "$FRESH$", "$END$", "$failed$", "Error", "$END$", "$FRESH$"}},
        {"a flag written in small letters is kept as it stands",
         {"$fresh$", "$CHARSET$", "x"},
         [](Lines& s) { setSessionFlag(s, "$FRESH$", true); },
         {"$fresh$", "$CHARSET$", "x"}},
        {"a flag removed, with its later copy",
         {"$FRESH$", "$CHARSET$", "x", "$Fresh$"},
         [](Lines& s) { setSessionFlag(s, "$FRESH$", false); },
         {"$CHARSET$", "x"}},
        {"a value replaced in its place",
         {"$CHARSET$", "ISO-8859-1", "$FRESH$"},
         [](Lines& s) { setSessionValue(s, "$CHARSET$", "windows-1252"); },
         {"$CHARSET$", "windows-1252", "$FRESH$"}},
        {"an empty value removes the marker",
         {"$FRESH$", "$CHARSET$", "ISO-8859-1"},
         [](Lines& s) { setSessionValue(s, "$CHARSET$", ""); },
         {"$FRESH$"}},
        {"a value that is a marker's name is not taken for that marker",
         {"$CHARSET$", "$FRESH$"},
         [](Lines& s) { setSessionFlag(s, "$FRESH$", false); },
         {"$CHARSET$", "$FRESH$"}},
        {"a section replaced in its place; a text inside another section is no marker",
         kept,
         [](Lines& s) {
             // The $failed$ section is found regardless of letter case and replaced where it
             // stood. Because it changed, its marker is rewritten as "$FAILED$".
             setSessionSection(s, "$FAILED$", {"Rejected", "Spam"});
         },
         {"$PASSED$", "Thank you", "$FRESH$", "$END$", "$FAILED$", "Rejected", "Spam", "$END$"}},
        {"an unchanged section keeps its marker's letter case", kept,
         [](Lines& s) { setSessionSection(s, "$FAILED$", {"Error"}); }, kept},
        {"a login section added, then none removes it",
         {},
         [](Lines& s) {
             // Adding sections to empty lines appends them in order, and an empty section then
             // removes the login with its "$END$".
             setSessionSection(s, "$LOGIN$", {"http://h/login", "u=$USER$&p=$PASS$"});
             setSessionSection(s, "$PASSED$", {"Thanks"});
             setSessionSection(s, "$LOGIN$", {});
         },
         {"$PASSED$", "Thanks", "$END$"}},
        {"a section without \"$END$\" runs to the end",
         {"$CHARSET$", "x", "$LOGIN$", "http://h/login"},
         [](Lines& s) {
             // The open-ended login section takes all remaining lines, and its replacement gets an
             // "$END$".
             setSessionSection(s, "$LOGIN$", {"http://h/in", "a=1"});
         },
         {"$CHARSET$", "x", "$LOGIN$", "http://h/in", "a=1", "$END$"}},
    };
    for (const auto& c : cases) {
        Lines session = c.before;
        c.change(session);
        EXPECT_EQ(session, c.after) << c.name;
    }
}

// Markers are looked up regardless of letter case, and each tells what follows it: a section, one
// value line or nothing. Unknown names give nullptr.
TEST(SessionLines, MarkersAreKnownLetterCaseAside) {
    ASSERT_NE(sessionMarkerOf("$Login$"), nullptr);
    EXPECT_EQ(sessionMarkerOf("$Login$")->follows, SessionFollows::Section);
    EXPECT_EQ(sessionMarkerOf("$charset$")->follows, SessionFollows::Value);
    EXPECT_EQ(sessionMarkerOf("$FRESH$")->follows, SessionFollows::Nothing);
    EXPECT_EQ(sessionMarkerOf("$REF$"), nullptr);
}
