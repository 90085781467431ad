/*
 * Tests the project file as lines. writeProjectLines turns a ProjectState into key lines and
 * $...$-marked sections in two variants: Save appends the connection lines, while SaveAs stops at
 * the last section. readProjectLines parses such lines against a base state and a context of known
 * engines. It returns the state, or an error naming the file and the key. The tests cover
 * byte-exact round trips, the section layout, the optional Feed key, trailing pass times, a
 * hand-written fixture, recovery of tree ticks, error messages and reset. They also check that
 * user text resembling a key or marker is written so that whole-file searches by keyValue and
 * findMarker only hit the real ones. The fixture's SetUp sets LC_ALL to C.
 */
#include "core/datetext.h"
#include "core/files.h"
#include "core/markers.h"
#include "data/projectfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace lodestar;

namespace {

// Engine names the reader knows; the hand-written file expects checked engines back in this order
// and spelling.
const ProjectContext kContext{{"Alpha", "beta", "Shop"}};

// Finds a general category node by name. An empty parent means a top-level node (parent < 0);
// otherwise the node's parent must carry that name. Example: node("Accounting", "Business") skips
// any Accounting under another parent. When nothing matches, it records a test failure and returns
// 0.
size_t node(const std::string& name, const std::string& parent = "") {
    const auto& nodes = generalCategoryNodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        const bool parentMatches =
            parent.empty() ? nodes[i].parent < 0
                           : nodes[i].parent >= 0 && nodes[static_cast<size_t>(nodes[i].parent)].name == parent;
        if (nodes[i].name == name && parentMatches) return i;
    }
    ADD_FAILURE() << "no node " << parent << "/" << name;
    return 0;
}

// Builds a state in which every field has a value. Each profile text holds "value i a=b", so an
// '=' inside a value is exercised.
ProjectState fullState() {
    ProjectState s;
    for (int i = 0; i < kProfileFieldCount; ++i)
        s.profile.text[static_cast<size_t>(i)] = "value " + std::to_string(i) + " a=b";
    s.profile[ProfileField::URL] = "http://www.example.com/";
    s.profile.language = 35;
    s.profile.country = 70;
    s.profile.siteType = 1;
    s.profile.adult = true;
    // The second line holds a non-ASCII character, so the round trip covers more than ASCII.
    s.profile.description = {"First line of the description.", "Second, with é."};
    s.treeTicks[node("Business")] = true;
    s.treeTicks[node("Accounting", "Business")] = true;
    s.treeTicks[node("Consultants", "Computers")] = true;
    s.treeTicks[node("Trucks", "Transportation")] = true;
    s.checkedEngines = {"Alpha", "Shop"};
    s.siteChoices = {"beta", "3", "Shop", "0"};
    // Date list and site choices are flat name/value pairs.
    s.dateList = {"Alpha", "3/4/2026", "Shop", "12/1/2025"};
    s.notes = {"note one", "note two"};
    s.log = {"Submitted On 3/4/2026 :: S/F 2/1"};
    // Report fields are positional: four titles, four check boxes, per page, the date box, the
    // date and the template.
    s.report = {"Me", "Page", "Head", "Sub", true, false, true, false, 25, true, Date{2026, 2, 28}, "/t/R_1.html"};
    // Proxy flag, server, port, timeout and connections; Save writes these as its last five lines.
    s.connection = {true, "proxy.local", "3128", 60, 5};
    return s;
}

// Joins the written lines into one text stamped "3/5/2026", so states compare by exact bytes.
std::string bytesOf(const ProjectState& s, SaveVariant v) {
    return joinLines(writeProjectLines(s, v, "3/5/2026"));
}

class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("LC_ALL", "C", 1); }
};

} // namespace

TEST_F(ProjectFile, WriteReadWriteIsByteExactForBothVariants) {
    for (const auto variant : {SaveVariant::Save, SaveVariant::SaveAs}) {
        const std::string first = bytesOf(fullState(), variant);
        ProjectState base; // connection lines are never read back: they come from the options
        base.connection = fullState().connection;
        // Splitting the joined text makes the round trip go through the byte form, not the line
        // vector.
        const auto read = readProjectLines(splitLines(first), base, kContext, "P.ini");
        ASSERT_EQ(read.error, "");
        // The stamp handed to the writer is read back as lastModified.
        EXPECT_EQ(read.state.lastModified, "3/5/2026");
        EXPECT_EQ(bytesOf(read.state, variant), first);
    }
    // Save differs from SaveAs only by the five connection lines at its end.
    const Lines save = writeProjectLines(fullState(), SaveVariant::Save, "d");
    const Lines saveAs = writeProjectLines(fullState(), SaveVariant::SaveAs, "d");
    EXPECT_EQ(saveAs.back(), "$END$");
    EXPECT_EQ(Lines(save.end() - 5, save.end()),
              (Lines{"ProxyCheck=1", "PServer=proxy.local", "PPort=3128", "Time=60", "Connections=5"}));
    EXPECT_EQ(Lines(save.begin(), save.end() - 5), saveAs);
}

TEST_F(ProjectFile, LayoutOfSectionsAndOptionalLines) {
    ProjectState s;
    s.profile.description = {"ab", "cd"};
    s.treeTicks[node("Accounting", "Business")] = true;
    s.siteChoices = {"beta", "", "Shop", "2"};
    const Lines save = writeProjectLines(s, SaveVariant::Save, "1/2/2026");
    // Returns up to count lines after the first copy of the marker, cut short at the end of the
    // file.
    const auto after = [&](const std::string& marker, size_t count) {
        auto it = std::find(save.begin(), save.end(), marker);
        EXPECT_NE(it, save.end()) << marker;
        return Lines(it + 1, std::min(save.end(), it + 1 + static_cast<long>(count)));
    };
    // A description is followed by a blank line before $END$.
    EXPECT_EQ(after("$Desc$", 4), (Lines{"ab", "cd", "", "$END$"}));
    // Only the ticked child is written, as Parent=Child.
    EXPECT_EQ(after("$Tree$", 2), (Lines{"Business=Accounting", "$END$"}));
    // An empty date list gives $END$ at once, with no blank line; compare the blank that follows a
    // non-empty list.
    EXPECT_EQ(after("$DATELIST$", 1), (Lines{"$END$"}));
    // An empty choice is still written, so names and choices stay in pairs.
    EXPECT_EQ(after("$CAT2LIST$", 5), (Lines{"beta", "", "Shop", "2", "$END$"})); // pairs stay pairs
    // The save stamp follows the log's $END$.
    EXPECT_EQ(after("$LOG$", 2), (Lines{"$END$", "1/2/2026"}));
    // With adult off, no $ADULT$ marker is written, and with the date box off no RDate line.
    EXPECT_EQ(std::count(save.begin(), save.end(), "$ADULT$"), 0);
    EXPECT_EQ(
        std::count_if(save.begin(), save.end(), [](const std::string& l) { return l.rfind("RDate", 0) == 0; }), 0);

    s.profile.description.clear();
    s.dateList = {"Alpha", "3/4/2026"};
    const Lines other = writeProjectLines(s, SaveVariant::SaveAs, "x");
    auto desc = std::find(other.begin(), other.end(), "$Desc$");
    // An empty description still gets its blank line before $END$.
    EXPECT_EQ(Lines(desc + 1, desc + 3), (Lines{"", "$END$"}));
    auto dates = std::find(other.begin(), other.end(), "$DATELIST$");
    EXPECT_EQ(Lines(dates + 1, dates + 5), (Lines{"Alpha", "3/4/2026", "", "$END$"}));
}

// The feed address is a key earlier versions did not write: after the fax fields when there is one, else
// no line at all, so a project without a feed keeps the bytes an earlier version saved.
TEST_F(ProjectFile, AFeedIsWrittenOnlyWhenThereIsOne) {
    ProjectState s = fullState();
    s.profile[ProfileField::Feed] = "https://www.example.com/feed.xml?a=1&b=2";
    const Lines save = writeProjectLines(s, SaveVariant::SaveAs, "3/5/2026");
    const auto feed = std::find(save.begin(), save.end(), "Feed=https://www.example.com/feed.xml?a=1&b=2");
    ASSERT_NE(feed, save.end());
    // The Feed line sits right after FECode, which holds profile text 35.
    EXPECT_EQ(*(feed - 1), "FECode=value 35 a=b");
    // The feed is read back along with the rest of the profile.
    EXPECT_EQ(readProjectLines(save, ProjectState{}, kContext, "P.ini").state.profile, s.profile);
    // A note that reads as the key is kept apart from it, as every key's is.
    s.notes = {"Feed=http://elsewhere.example/"};
    s.profile[ProfileField::Feed].clear();
    const Lines without = writeProjectLines(s, SaveVariant::SaveAs, "3/5/2026");
    // With an empty feed no line starts with "Feed=", not even the note that reads like one.
    EXPECT_EQ(
        std::count_if(without.begin(), without.end(), [](const std::string& l) { return l.starts_with("Feed="); }),
        0);
    EXPECT_EQ(readProjectLines(without, ProjectState{}, kContext, "P.ini").state.profile[ProfileField::Feed], "");
}

// The moments of the engines' last passes stand last, in a section of their own: an earlier version finds
// its keys and markers where they were (an engine named like a key is escaped, as in every section), and
// a file without the section, as an earlier version saves it, reads with none.
TEST_F(ProjectFile, PassTimesStandLastAndAreMissedByNoEarlierKey) {
    ProjectState s = fullState();
    // The second engine name looks like the RName key.
    s.passTimes = {"Alpha", "2026-03-04T10:00:00.250Z", "RName=x", "2026-03-04T10:00:01Z"};
    const Lines save = writeProjectLines(s, SaveVariant::Save, "3/5/2026");
    const auto section = std::find(save.begin(), save.end(), "$PASSTIME$");
    ASSERT_NE(section, save.end());
    // That name is written with an ESC prefix, so it no longer starts with "RName=".
    EXPECT_EQ(Lines(section + 1, save.end()),
              (Lines{"Alpha", "2026-03-04T10:00:00.250Z", "\x1bRName=x", "2026-03-04T10:00:01Z", "$END$"}));
    // In Save, the section follows the five connection lines.
    EXPECT_EQ(Lines(section - 5, section),
              (Lines{"ProxyCheck=1", "PServer=proxy.local", "PPort=3128", "Time=60", "Connections=5"}));
    // A layout lookup still finds the real RName, "Me".
    EXPECT_EQ(ProjectFileLayout(save).value("RName"), "Me");
    ProjectState base;
    base.connection = s.connection;
    const auto read = readProjectLines(save, base, kContext, "P.ini");
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.state.passTimes, s.passTimes);
    // Cutting the file before the section reads no pass times but keeps everything earlier, such
    // as the date list.
    const auto earlier = readProjectLines(Lines(save.begin(), section), base, kContext, "P.ini");
    EXPECT_EQ(earlier.state.passTimes, Lines{});
    EXPECT_EQ(earlier.state.dateList, s.dateList);
}

TEST_F(ProjectFile, ReadsAHandWrittenFile) {
    ProjectState base;
    base.profile.language = 5; // a reset keeps language, country and adult choice
    base.report.date = Date{2020, 1, 1};
    // The fixture path is built from the LODESTAR_FIXTURES directory.
    const auto read =
        readProjectLines(readLinesFile(LODESTAR_FIXTURES "/projects/Hand.ini"), base, kContext, "Hand.ini");
    ASSERT_EQ(read.error, "");
    const ProjectState& s = read.state;
    EXPECT_EQ(s.profile[ProfileField::URLTitle], "Hand Made"); // keys in any letter case
    EXPECT_EQ(s.profile[ProfileField::Pass], "secret");
    EXPECT_EQ(s.profile[ProfileField::Company], "Hand & Co");
    EXPECT_EQ(s.profile[ProfileField::Key2], ""); // missing keys give empty fields
    EXPECT_EQ(s.profile.language, -1);
    EXPECT_EQ(s.profile.country, 221);
    EXPECT_EQ(s.profile.siteType, 1);
    EXPECT_FALSE(s.profile.adult);
    EXPECT_EQ(s.profile.description, (Lines{"First line", "Second line"})); // blank line inside is lost
    // The cursor passes "Nowhere" and runs off the tree: "Travel" after it ticks nothing.
    Lines ticked = treeLines(s.treeTicks);
    EXPECT_EQ(ticked, (Lines{"Business=Accounting", "Computers=Hardware"}));
    EXPECT_EQ(s.checkedEngines, (Lines{"Alpha", "beta"})); // engine list order and spelling
    EXPECT_EQ(s.siteChoices, Lines{}); // the file stores none, and no site gets one it did not choose
    EXPECT_EQ(s.dateList, (Lines{"Alpha", "3/4/2026"}));
    EXPECT_EQ(s.notes, (Lines{"RName=From a note", "Call back"}));
    EXPECT_EQ(s.lastModified, "3/5/2026");
    EXPECT_EQ(s.report.name, "Report Name"); // a key is never taken from the text of a section
    EXPECT_EQ(s.report.pageTitle, "Page");
    EXPECT_TRUE(s.report.noEngineURL);
    EXPECT_FALSE(s.report.noSubmitURL);
    EXPECT_TRUE(s.report.noReason);
    EXPECT_EQ(s.report.perPage, 25);
    EXPECT_FALSE(s.report.onlyThisDate);
    EXPECT_EQ(s.report.date, (Date{2020, 1, 1})); // left as it was
    EXPECT_EQ(s.report.templatePath, "/t/Regular_1.html");
}

TEST_F(ProjectFile, TicksOfTheTreeComeBackWhateverTheirNames) {
    struct Case {
        const char* name;
        // Each case is written under $Tree$; what comes back must match it line for line.
        Lines ticked; // "Parent=Child" or "Parent", in tree order
    };
    const Case cases[] = {
        {"two children of one parent", {"Business=Accounting", "Business=Banking"}},
        {"a top-level name that is also a child's", {"Business=Accounting", "Travel"}},
        {"parent, children, later parents", {"Business", "Business=Travel", "Travel", "Travel=Hotels"}},
        {"first and last nodes", {"Business", "Transportation=Trucks"}},
    };
    for (const auto& c : cases) {
        // Lan, Country and SiteType come first because the reader stops with an error when they
        // are missing.
        Lines lines{"Lan=29", "Country=221", "SiteType=0", "$Tree$"};
        lines.insert(lines.end(), c.ticked.begin(), c.ticked.end());
        // PerPage after the tree keeps the reader from failing on a missing key.
        lines.insert(lines.end(), {"$END$", "PerPage=5"});
        const auto read = readProjectLines(lines, ProjectState{}, kContext, "T.ini");
        ASSERT_EQ(read.error, "") << c.name;
        // A name can appear both at top level and as a child, as "Travel" does; each tick must
        // come back at its own place.
        EXPECT_EQ(treeLines(read.state.treeTicks), c.ticked) << c.name;
    }
}

TEST_F(ProjectFile, TreeLinesInTreeOrderComeBack) {
    ProjectState s;
    const Lines lines{"Lan=29",         "Country=221", "SiteType=0", "$Tree$", "Business=Accounting",
                      "Medical=Dental", "$END$",       "PerPage=5"};
    const auto read = readProjectLines(lines, s, kContext, "T.ini");
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(treeLines(read.state.treeTicks), (Lines{"Business=Accounting", "Medical=Dental"}));
    // selectedGeneralCategories joins parent and child with "=>" instead of "=".
    EXPECT_EQ(selectedGeneralCategories(read.state.treeTicks), (Lines{"Business=>Accounting", "Medical=>Dental"}));
    // Ticking a child leaves its parent unticked.
    EXPECT_FALSE(read.state.treeTicks[node("Business")]);
}

TEST_F(ProjectFile, BrokenFilesStopWithAMessageNamingFileAndKey) {
    const Lines good = writeProjectLines(fullState(), SaveVariant::Save, "3/5/2026");
    // Replaces every line that starts with the prefix; a prefix that names a different key, as
    // "Nation=3" does, removes the key.
    const auto replaced = [&](const std::string& prefix, const std::string& line) {
        Lines lines = good;
        for (auto& l : lines)
            if (l.rfind(prefix, 0) == 0) l = line;
        return lines;
    };
    const auto cut = [&](const std::string& marker) { // the file ends early, inside that section
        Lines lines = good;
        lines.erase(std::find(lines.begin(), lines.end(), marker) + 1, lines.end());
        return lines;
    };
    struct Case {
        const char* name;
        Lines lines;
        const char* reason;
        bool urlRead; // fields before the failure stay read
    };
    const Case cases[] = {
        {"Lan not a number", replaced("Lan=", "Lan=English"), "\"Lan\" is missing or not a whole number", true},
        {"Country missing", replaced("Country=", "Nation=3"), "\"Country\" is missing or not a whole number",
         true},
        {"SiteType empty", replaced("SiteType=", "SiteType="), "\"SiteType\" is missing", true},
        {"PerPage not a number", replaced("PerPage=", "PerPage=many"), "\"PerPage\" is missing", true},
        {"RDate not a date", replaced("RDate=", "RDate=31/31/2026"), "\"RDate\" is not a valid date", true},
        {"ends inside the description", cut("$Desc$"), "section \"$Desc$\" ends early", true},
        {"ends inside the log", cut("$LOG$"), "section \"$LOG$\" ends early", true},
        {"empty file", {}, "\"Lan\" is missing", false},
    };
    for (const auto& c : cases) {
        const auto read = readProjectLines(c.lines, ProjectState{}, kContext, "/home/Projects/P/P.ini");
        // The message carries the full path given to the reader, not just the file name.
        EXPECT_NE(read.error.find("/home/Projects/P/P.ini"), std::string::npos) << c.name << ": " << read.error;
        EXPECT_NE(read.error.find(c.reason), std::string::npos) << c.name << ": " << read.error;
        // The URL is read before every failure except the empty file's, so it shows how far
        // reading went.
        EXPECT_EQ(read.state.profile[ProfileField::URL] == "http://www.example.com/", c.urlRead) << c.name;
    }
}

TEST_F(ProjectFile, SiteChoicesAreReadAsStored) {
    // A stored "0" stays the first category; Shop, a category site the file has no choice for (one added
    // to the database since), has none, so a run refuses it until one is picked.
    ProjectState s;
    // Only beta has a stored choice; Shop, although known to the context, gets none.
    s.siteChoices = {"beta", "0"};
    const auto read =
        readProjectLines(writeProjectLines(s, SaveVariant::Save, "1/2/2026"), ProjectState{}, kContext, "P.ini");
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.state.siteChoices, (Lines{"beta", "0"}));
}

TEST_F(ProjectFile, ResetEmptiesTheProjectButKeepsChoicesAndSettings) {
    ProjectState full = fullState();
    full.lastModified = "3/1/2026";
    const ProjectState reset = resetProjectState(full);

    // Reset keeps language, country, the adult choice, report and connection; siteType goes to 0
    // and everything else empties.
    ProjectState expected;
    expected.profile.language = 35;
    expected.profile.country = 70;
    expected.profile.adult = true;
    expected.profile.siteType = 0;
    expected.report = full.report;
    expected.connection = full.connection;
    // Comparing written bytes covers every field without comparing states member by member.
    EXPECT_EQ(bytesOf(reset, SaveVariant::Save), bytesOf(expected, SaveVariant::Save));
    // Reset keeps the modification stamp.
    EXPECT_EQ(reset.lastModified, "3/1/2026");
}

TEST_F(ProjectFile, WhatAUserTypesComesBackAsTypedAndNeverAsFormat) {
    struct Case {
        const char* name;
        std::function<void(ProjectState&)> type;
    };
    // Builds an edit that appends one note.
    const auto note = [](std::string line) { return [line](ProjectState& s) { s.notes.push_back(line); }; };
    // Builds an edit that inserts a description line after the first, so the text sits inside the
    // section rather than at its edge.
    const auto described = [](std::string line) {
        return [line](ProjectState& s) { s.profile.description.insert(s.profile.description.begin() + 1, line); };
    };
    const Case cases[] = {
        {"note PerPage=many", note("PerPage=many")},
        {"note RDateCheck=1, date box off",
         [](ProjectState& s) {
             // With the box off, a note spelling the key must not turn it on.
             s.report.onlyThisDate = false;
             s.notes.push_back("RDateCheck=1");
             s.notes.push_back("rdate=nonsense");
         }},
        {"log line PerPage=x", [](ProjectState& s) { s.log.push_back("PerPage=x"); }},
        {"note $LOG$", note("$LOG$")},
        {"description $ADULT$, adult off",
         [](ProjectState& s) {
             s.profile.adult = false;
             s.profile.description.push_back("$ADULT$");
         }},
        {"note $adult$, adult off",
         [](ProjectState& s) {
             s.profile.adult = false;
             s.notes.push_back("$adult$");
         }},
        {"note RName=evil", note("RName=evil")},
        {"note RTemplate=/etc/passwd", note("RTemplate=/etc/passwd")},
        {"description PerPage=5", described("PerPage=5")},
        {"$END$ in description", described("$END$")},
        {"$END$ in notes", note("$END$")},
        {"$END$ in the log", [](ProjectState& s) { s.log.insert(s.log.begin(), "$END$"); }},
        {"description $NOTES$", described("$NOTES$")},
        {"description $Checked$", described("$Checked$")},
        {"empty site name in the choices",
         [](ProjectState& s) {
             s.siteChoices = {"", "3", "beta", "1"};
         }},
        {"empty choice",
         [](ProjectState& s) {
             s.siteChoices = {"beta", "", "Shop", "0"};
         }},
        {"date list pair with an empty date",
         [](ProjectState& s) {
             s.dateList = {"Alpha", "", "Shop", "1/1/2026"};
         }},
        {"blank lines in description, notes and log",
         [](ProjectState& s) {
             s.profile.description = {"", "a", "", "", "b", ""};
             s.notes = {"", "n"};
             s.log = {"l", ""};
         }},
        {"a description of one blank line", [](ProjectState& s) { s.profile.description = {""}; }},
        {"line breaks, NUL and ESC in single-line fields",
         [](ProjectState& s) {
             s.profile[ProfileField::URLTitle] = "two\r\nlines";
             // The length 8 keeps the NUL inside the string.
             s.profile[ProfileField::Company] = std::string("nul\0byte", 8);
             s.profile[ProfileField::Key1] = "\x1b";
             s.profile[ProfileField::Key2] = "\x1b%0A";
             s.profile[ProfileField::Street] = "lone\rCR and lone\nLF";
             s.report.name = "$END$\n$REPORT$";
             s.report.templatePath = "\x1bpath";
         }},
        {"line breaks, NUL, ESC and % in section lines",
         [](ProjectState& s) {
             s.notes = {"a\rb", std::string("\0", 1), "\x1b", "100%", "\x1b%25", "%0D"};
             s.profile.description = {"c\nd", "$Desc$"};
         }},
        {"lines of Options.ini and sections of the file",
         [](ProjectState& s) { s.notes = {"DBList", "END", "$REPORT$", "$Tree$", "$CAT2LIST$", "Agent=x"}; }},
    };
    for (const auto& c : cases) {
        ProjectState typed = fullState();
        // Applies the typed edit to a fresh full state.
        c.type(typed);
        for (const auto variant : {SaveVariant::Save, SaveVariant::SaveAs}) {
            const Lines lines = writeProjectLines(typed, variant, "3/5/2026");
            ProjectState base;
            base.connection = typed.connection;   // never read back
            base.report.date = typed.report.date; // kept as it was while the date box is off
            // Reading from joined and re-split bytes checks that escaped breaks, NUL and ESC
            // survive a save to disk.
            const auto read = readProjectLines(splitLines(joinLines(lines)), base, kContext, "P.ini");
            ASSERT_EQ(read.error, "") << c.name;
            ProjectState expected = typed;
            expected.lastModified = "3/5/2026";
            // The whole state must come back unchanged, apart from the new stamp.
            EXPECT_TRUE(read.state == expected) << c.name << "\n" << bytesOf(read.state, variant);
            // A reader that takes keys and markers anywhere, as earlier versions did, finds none in it.
            EXPECT_EQ(unescapeText(keyValue(lines, "RName")), typed.report.name) << c.name;
            EXPECT_EQ(keyValue(lines, "PerPage"), std::to_string(typed.report.perPage)) << c.name;
            EXPECT_EQ(keyValue(lines, "RDateCheck") == "1", typed.report.onlyThisDate) << c.name;
            EXPECT_EQ(findMarker(lines, "$ADULT$") >= 0, typed.profile.adult) << c.name;
            // The first line equal to each marker must be the real section marker, so no typed
            // copy comes before it.
            for (const char* marker : {"$NOTES$", "$LOG$", "$Checked$"})
                EXPECT_EQ(lines[static_cast<size_t>(findMarker(lines, marker))], marker) << c.name;
        }
    }
}
