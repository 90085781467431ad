/*
 * Tests the builder's engine database, a list of lines in a fixed layout: the engine names closed
 * by "$END$", a "$MANUAL$" section, a "$CAT SITES$" section, a "$VERSION$" marker with two version
 * lines, and then one block per engine from "$Name$" to "$Name$END$". The tests store, load,
 * remove and replace whole files, and check which block lines an EngineEditor writes and in what
 * order. They also cover the text of each refusal and the modified flag. Line-for-line round trips
 * through editorFromBlock and blockFromEditor check that a block read and written again keeps
 * every line.
 */
#include "builder/blockmapping.h"
#include "builderfixture.h"
#include "support/errortext.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lodestar;
using lodestar::test::categoryNode;
using lodestar::test::errorText;
using lodestar::test::exampleEngine;

namespace {

// These are the eight lines of an empty database: the name list has only its "$END$", the manual
// and category-site sections are empty, and both version values are blank.
const Lines kEmpty{"$END$", "$MANUAL$", "$END$", "$CAT SITES$", "$END$", "$VERSION$", "", ""};

// The cast gives the iterator arithmetic a signed offset; `from` must not exceed the size of
// `lines`.
Lines tail(const Lines& lines, size_t from) {
    return Lines(lines.begin() + static_cast<long>(from), lines.end());
}

// An engine stored alone is preceded by its name line and the eight empty-database lines, so its
// block starts at index 9. This holds only while the store adds no category-site line; an engine
// with a category section is also listed after "$CAT SITES$", which moves the block down one.
Lines storedBlock(const EngineEditor& e) {
    BuilderDatabase db;
    db.store(e);
    return tail(db.lines(), kEmpty.size() + 1);
}

} // namespace

// reset writes its two arguments into the two lines after "$VERSION$" and leaves the other six
// lines as they are.
TEST(BuilderDatabase, StartsAsTheEightLinesOfAnEmptyDatabase) {
    BuilderDatabase db;
    EXPECT_EQ(db.lines(), kEmpty);
    EXPECT_EQ(db.engineCount(), 0);
    db.reset("3", "1.1");
    EXPECT_EQ(db.lines(), (Lines{"$END$", "$MANUAL$", "$END$", "$CAT SITES$", "$END$", "$VERSION$", "3", "1.1"}));
}

TEST(BuilderDatabase, StoreWritesTheExampleBlockAndHeadsTheNameList) {
    BuilderDatabase db;
    db.store(exampleEngine());
    Lines expected{"A"};
    expected.insert(expected.end(), kEmpty.begin(), kEmpty.end());
    // The example block is the start line, the fields H, P and Q, the data line, "$DAY$" with 45,
    // "$ADULT$", the method line and the end line.
    expected.insert(expected.end(),
                    {"$A$", "H", "P", "Q", "url=$URL$&lang=en", "$DAY$", "45", "$ADULT$", "$POST$", "$A$END$"});
    EXPECT_EQ(db.lines(), expected);
    EXPECT_EQ(db.engineCount(), 1);
}

// A store puts the engine's name at the head of the list and its block at the end of the file, so
// A, then B, then "a" gives the names [a, B]. The name "a" matches "A" ignoring letter case, so it
// replaces A, and "$A$" must be gone.
TEST(BuilderDatabase, StoringAgainReplacesTheNamedEngineWhateverItsCase) {
    BuilderDatabase db;
    db.store(exampleEngine("A"));
    db.store(exampleEngine("B"));
    EngineEditor again = exampleEngine("a");
    again.homeUrl = "H2";
    db.store(again);
    EXPECT_EQ(db.engineNames(), (Lines{"a", "B"}));
    const Lines& lines = db.lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "$A$"), 0);
    EXPECT_EQ(lines.back(), "$a$END$");
    EXPECT_EQ(db.load("a").homeUrl, "H2");
    EXPECT_EQ(db.load("B").homeUrl, "H");
}

// Each case edits the example engine and then checks the whole stored block. Early lines go
// between the data line and "$DAY$"; late lines go between "$ADULT$" and the method line.
TEST(BuilderDatabase, OptionalLinesAreWrittenOnlyOnTheirConditions) {
    struct Case {
        const char* what;
        void (*edit)(EngineEditor&);
        Lines between; // the lines between the data line and "$DAY$"; or after "$ADULT$" when `late`
        bool late;
    };
    // A limit line is written only when a named row's program value holds its marker, in any
    // letter case, and the limit is neither empty nor "0". Each keyword limit is written only if
    // it is set.
    const Case cases[] = {
        {"title limit 0",
         [](EngineEditor& e) { e.rows[0].programValue = "$URLTITLE$", e.titleLimit = "0"; },
         {},
         false},
        {"title limit empty",
         [](EngineEditor& e) { e.rows[0].programValue = "$URLTITLE$", e.titleLimit = ""; },
         {},
         false},
        {"title limit without $URLTITLE$", [](EngineEditor& e) { e.titleLimit = "60"; }, {}, false},
        {"title limit with $urltitle$",
         [](EngineEditor& e) { e.rows[0].programValue = "$urltitle$", e.titleLimit = "60"; },
         {"$TITLEC$", "60"},
         false},
        {"keyword limits without $KEY1$",
         [](EngineEditor& e) { e.keywordCharLimit = "80", e.keywordWordLimit = "9"; },
         {},
         false},
        {"keyword limits with $KEY1$",
         [](EngineEditor& e) {
             // Both keyword limits are set here, so the character limit comes first, then the word
             // limit.
             e.rows[0].programValue = "$KEY1$", e.keywordCharLimit = "80", e.keywordWordLimit = "9";
         },
         {"$KEYC$", "80", "$KEYW$", "9"},
         false},
        {"keyword word limit only",
         [](EngineEditor& e) { e.rows[0].programValue = "$KEY1$", e.keywordWordLimit = "9"; },
         {"$KEYW$", "9"},
         false},
        // A row without a field name is no field of the data line, so it brings in nothing.
        {"title limit on a row without a field name",
         [](EngineEditor& e) {
             // Row 3 is replaced with a row that has no field name. The example engine must
             // therefore have at least four rows.
             e.rows[3] = {"", "$URLTITLE$"}, e.titleLimit = "60";
         },
         {},
         false},
        {"keyword limits on a row without a field name",
         [](EngineEditor& e) {
             e.rows[3] = {"", "$KEY1$"}, e.keywordCharLimit = "80";
         },
         {},
         false},
        {"category values on a row without a field name",
         [](EngineEditor& e) {
             // The marker sits on a row without a field name, so no "$CATF2$" section is written
             // and the category values are ignored.
             e.rows[3] = {"", "$CATF2$"}, e.categoryValues = {"12", "Arts"};
         },
         {},
         false},
        {"English", [](EngineEditor& e) { e.language = "English"; }, {}, true},
        {"German", [](EngineEditor& e) { e.language = "German"; }, {"$LAN$", "German"}, true},
        {"Business wins over Personal",
         [](EngineEditor& e) { e.businessOnly = e.personalOnly = true; },
         {"$TYPE$", "Business"},
         true},
        {"Personal", [](EngineEditor& e) { e.personalOnly = true; }, {"$TYPE$", "Personal"}, true},
        {"referer", [](EngineEditor& e) { e.referer = "http://r/"; }, {"$REF$", "http://r/"}, true},
        {"state codes and countries",
         [](EngineEditor& e) {
             // State codes and country limits are each written as a list closed by "$END$", with
             // the state codes first.
             e.stateCodes = {"CA", "OR"}, e.countryLimits = {"US   United States"};
         },
         {"$STCO$", "CA", "OR", "$END$", "$CCO$", "US   United States", "$END$"},
         true},
        {"categories Business=>Banking and News",
         [](EngineEditor& e) {
             // categoryTicks is indexed by categoryNode. A ticked child is written as
             // "Parent=>Child", and a ticked top-level node is written by its name alone.
             e.categoryTicks[static_cast<size_t>(categoryNode("", "News"))] = true;
             e.categoryTicks[static_cast<size_t>(categoryNode("Business", "Banking"))] = true;
         },
         {"$CATEGORY$", "Business=>Banking", "News", "$END$"},
         true},
    };
    // The expected block is built from the stored block's own first five lines: the start line, H,
    // P, Q and the data line.
    for (const auto& c : cases) {
        EngineEditor e = exampleEngine();
        c.edit(e);
        const Lines block = storedBlock(e);
        Lines expected(block.begin(), block.begin() + 5);
        if (!c.late) expected.insert(expected.end(), c.between.begin(), c.between.end());
        expected.insert(expected.end(), {"$DAY$", "45", "$ADULT$"});
        if (c.late) expected.insert(expected.end(), c.between.begin(), c.between.end());
        expected.insert(expected.end(), {"$POST$", "$A$END$"});
        EXPECT_EQ(block, expected) << c.what;
    }
}

// In a "$CATF2$" box the entries are value and name pairs. A pair with an empty value is dropped,
// as is a lone value at the end. A "$CATF1$" box keeps every entry, even an empty one, and a
// lowercase marker is written in upper case.
TEST(BuilderDatabase, CategorySectionsKeepEveryValueAndNameTheEngineInTheCategorySiteList) {
    struct Case {
        const char* value;
        Lines box;
        Lines section;
    };
    const Case cases[] = {
        {"$CATF2$", {"1", "Arts", "2", "Science"}, {"$CATF2$", "1", "Arts", "2", "Science", "$END$"}},
        {"$CATF2$", {"", "Any", "2", "Science"}, {"$CATF2$", "2", "Science", "$END$"}},
        {"$CATF2$", {"1", "Arts", "2"}, {"$CATF2$", "1", "Arts", "$END$"}},
        {"$CATF1$", {"Arts", "", "Science"}, {"$CATF1$", "Arts", "", "Science", "$END$"}},
        {"$catf1$", {"Arts", "Science", "Sport"}, {"$CATF1$", "Arts", "Science", "Sport", "$END$"}},
    };
    for (const auto& c : cases) {
        EngineEditor e = exampleEngine();
        e.rows[1].programValue = c.value;
        e.categoryValues = c.box;
        BuilderDatabase db;
        db.store(e);
        const Lines& lines = db.lines();
        // Index 5 is the first line after "$CAT SITES$": name 0, "$END$" 1, "$MANUAL$" 2, "$END$"
        // 3, "$CAT SITES$" 4.
        EXPECT_EQ(lines[5], "A") << c.value; // first in the category-site list
        // The section starts at 15: ten lines come before the block (the name line, eight
        // empty-database lines and the category-site line), plus the block's first five lines.
        EXPECT_EQ(Lines(lines.begin() + 15, lines.begin() + 15 + static_cast<long>(c.section.size())), c.section)
            << c.value;
        // On load the editor gets back the section's entries without the marker and without its
        // "$END$".
        const EngineEditor back = db.load("A");
        EXPECT_EQ(back.categoryValues, Lines(c.section.begin() + 1, c.section.end() - 1)) << c.value;
    }
}

TEST(BuilderDatabase, LoadThenStoreReproducesBlocksLineForLine) {
    // The "$Full$" block shows the writer's order after the data line: the category section, the
    // title and keyword limits, "$DAY$", "$ADULT$", "$TYPE$", "$CATEGORY$", the country-name
    // pairs, "$STCO$", "$CCO$", "$LAN$", "$REF$" and then the method line.
    const Lines blocks[] = {
        {"$Get$", "h", "s", "q", "a=1&b=$URL$", "$DAY$", "", "$REF$", "http://ref/", "$GET$", "$Get$END$"},
        {"$Adult$", "h", "s", "q", "u=$URL$", "$DAY$", "7", "$POST$", "$Adult$END$"},
        // An IndexNow endpoint as shipped: its marker right before the method.
        {"$Bing$", "h", "s", "https://www.bing.com/indexnow", "url=$URL$&key=$PASS$", "$DAY$", "1", "$INDEXNOW$",
         "$GET$", "$Bing$END$"},
        {"$Full$",
         "h",
         "s",
         "q",
         "t=$URLTITLE$&k=$KEY1$&c=$CATF1$&x=a=b",
         "$CATF1$",
         "Arts",
         "",
         "Sport",
         "$END$",
         "$TITLEC$",
         "60",
         "$KEYC$",
         "80",
         "$KEYW$",
         "9",
         "$DAY$",
         "30",
         "$ADULT$",
         "$TYPE$",
         "Personal",
         "$CATEGORY$",
         "Business=>Banking",
         "News",
         "$END$",
         "$COUNTRYF1$",
         "US   United States",
         "usa",
         "DE   Germany",
         "de",
         "$END$",
         "$STCO$",
         "CA",
         "$END$",
         "$CCO$",
         "CA   Canada",
         "$END$",
         "$LAN$",
         "German",
         "$REF$",
         "http://r/",
         "$GET$",
         "$Full$END$"},
        {"$Pairs$", "h", "s", "q", "c=$CATF2$", "$CATF2$", "1", "Arts", "2", "Science", "$END$", "$DAY$", "1",
         "$ADULT$", "$TYPE$", "Business", "$POST$", "$Pairs$END$"},
    };
    for (const auto& block : blocks) {
        // The name is the start line without its first and last character, so "$Get$" gives "Get".
        const std::string name = block[0].substr(1, block[0].size() - 2);
        EngineEditor e = editorFromBlock(name, block);
        EXPECT_EQ(blockFromEditor(e), block) << name;
    }
}

TEST(BuilderDatabase, SessionLinesSurviveLoadAndStoreLineForLine) {
    // A block with the given session lines right before its method line, where the writer puts them.
    const auto block = [](const Lines& session, const char* method = "$POST$") {
        Lines b{"$S$", "h", "s", "q", "u=$URL$&t=tok", "$DAY$", "7", "$ADULT$", "$REF$", "http://r/"};
        b.insert(b.end(), session.begin(), session.end());
        b.insert(b.end(), {method, "$S$END$"});
        return b;
    };
    // A text list runs from its marker to "$END$", and a login section holds a URL line and a data
    // line before its "$END$". "$CHARSET$" takes exactly one value line.
    const Lines passed{"$PASSED$", "Thank you", "Your site was added", "$END$"};
    const Lines failed{"$FAILED$", "already listed", "$END$"};
    const Lines login{"$LOGIN$", "https://e.example/login", "user=$USER$&pw=$PASS$&go=Log+in", "$END$"};
    const Lines charset{"$CHARSET$", "windows-1252"};
    struct Case {
        const char* what;
        Lines session;
    };
    const Case cases[] = {
        {"none", {}},
        {"passed", passed},
        {"failed", failed},
        {"fresh", {"$FRESH$"}},
        {"login", login},
        {"charset", charset},
        {"all, in the writer's order",
         {"$PASSED$", "OK", "$END$", "$FAILED$", "Error", "$END$", "$FRESH$", "$LOGIN$", "https://e.example/in",
          "u=$USER$&p=$PASS$", "$END$", "$CHARSET$", "Shift_JIS"}},
        // Kept as written: another order, other letter case, texts that look like markers.
        {"all, as a person wrote them",
         {"$charset$", "ISO-8859-1", "$Failed$", "$FRESH$", "$GET$", "$END$", "$fresh$", "$Login$", "", "",
          "$END$", "$PASSED$", "", "$END$"}},
        {"an empty text list", {"$PASSED$", "$END$"}},
        // A body's lines are bytes of the body, a marker's name among them too.
        {"a body",
         {"$FAILED$", "<fault>", "$END$", "$BODY$", "text/xml", "<a>$URLTITLE$</a>", "$GET$", "", "$END$"}},
    };
    // Each case is checked under both methods. sessionLines must hold exactly the given lines, and
    // writing must put them back unchanged just before the method line.
    for (const auto& c : cases)
        for (const char* method : {"$POST$", "$GET$"}) {
            const Lines original = block(c.session, method);
            const EngineEditor e = editorFromBlock("S", original);
            EXPECT_EQ(e.sessionLines, c.session) << c.what;
            EXPECT_EQ(blockFromEditor(e), original) << c.what << " " << method;
        }
    // Beside the lines of the other kinds: an IndexNow marker and a category section.
    const Lines beside[] = {
        {"$I$", "h", "s", "q", "url=$URL$", "$DAY$", "1", "$INDEXNOW$", "$FRESH$", "$GET$", "$I$END$"},
        {"$C$", "h", "s", "q", "c=$CATF2$", "$CATF2$", "102", "Business", "$END$", "$DAY$", "", "$CHARSET$",
         "windows-1252", "$POST$", "$C$END$"},
    };
    // substr(1, 1) takes the one-letter names "I" and "C" from their start lines.
    for (const auto& b : beside)
        EXPECT_EQ(blockFromEditor(editorFromBlock(b[0].substr(1, 1), b)), b) << b[0];
}

// In both layouts the session lines sit apart from the method line, one with them before "$DAY$"
// and one with them after "$GET$". Each must be written out as `stored`, with the session lines
// gathered just before "$GET$".
TEST(BuilderDatabase, SessionLinesWrittenElsewhereByHandMoveBeforeTheMethodLine) {
    // Every other line is still read; the session lines keep their own order.
    const Lines stored{"$S$",   "h",       "s",         "q",          "u=$URL$", "$DAY$",
                       "7",     "$ADULT$", "$LAN$",     "German",     "$FRESH$", "$PASSED$",
                       "Added", "$END$",   "$CHARSET$", "ISO-8859-1", "$GET$",   "$S$END$"};
    const Lines written[] = {
        {"$S$", "h", "s", "q", "u=$URL$", "$FRESH$", "$DAY$", "7", "$PASSED$", "Added", "$END$", "$ADULT$",
         "$LAN$", "German", "$CHARSET$", "ISO-8859-1", "$GET$", "$S$END$"},
        {"$S$", "h", "s", "q", "u=$URL$", "$DAY$", "7", "$ADULT$", "$LAN$", "German", "$GET$", "$FRESH$",
         "$PASSED$", "Added", "$END$", "$CHARSET$", "ISO-8859-1", "$S$END$"},
    };
    for (const auto& block : written)
        EXPECT_EQ(blockFromEditor(editorFromBlock("S", block)), stored);
    // A body written right after the data line goes before the method line whole.
    EXPECT_EQ(blockFromEditor(editorFromBlock("B", {"$B$", "h", "s", "q", "", "$BODY$", "text/plain", "$PAGES$",
                                                    "$END$", "$DAY$", "", "$POST$", "$B$END$"})),
              (Lines{"$B$", "h", "s", "q", "", "$DAY$", "", "$BODY$", "text/plain", "$PAGES$", "$END$", "$POST$",
                     "$B$END$"}));
}

// The data line is split at '&', and each piece is split at its first '=' into field name and
// value, so "b=x=y" keeps "x=y". These cases show that a leading piece without '=' becomes a row
// with an empty field name, while a trailing piece is dropped. Every grid ends with one empty row.
TEST(BuilderDatabase, DataLineFillsTheGridByPieces) {
    struct Case {
        const char* line;
        std::vector<FieldRow> rows;
    };
    const Case cases[] = {
        {"", {{}}},
        {"a=1", {{"a", "1"}, {}}},
        {"a=1&b=x=y", {{"a", "1"}, {"b", "x=y"}, {}}},
        {"flag&a=1", {{"", "flag"}, {"a", "1"}, {}}},
        {"a=1&tail", {{"a", "1"}, {}}},
        {"a=1&", {{"a", "1"}, {}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rowsFromDataLine(c.line), c.rows) << c.line;
}

// A top-level name matches ignoring letter case ("news" gives News). A child name alone, an
// unknown parent or an empty child gives -1.
TEST(BuilderDatabase, CategoryLinesTickTheNodeTheyName) {
    struct Case {
        const char* line;
        int node;
    };
    const Case cases[] = {
        {"Travel", categoryNode("", "Travel")},
        {"Business=>Travel", categoryNode("Business", "Travel")},
        {"Computers=>Consultants", categoryNode("Computers", "Consultants")},
        {"news", categoryNode("", "News")},
        {"Banking", -1},
        {"Nowhere=>Banking", -1},
        {"Business=>", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(categoryNodeOfLine(c.line), c.node) << c.line;
    // The same child name under two parents gives two different nodes.
    EXPECT_NE(categoryNode("Computers", "Consultants"), categoryNode("Business", "Consultants"));
}

// Each engine has a "$CATF1$" section, so each is also named in the category-site list. Removing B
// must therefore take out both of its name lines as well as its block.
TEST(BuilderDatabase, RemoveTakesOnlyTheEnginesOwnLines) {
    BuilderDatabase db;
    for (const char* name : {"A", "B", "C"}) {
        EngineEditor e = exampleEngine(name);
        e.rows[1].programValue = "$CATF1$";
        e.categoryValues = {"x"};
        db.store(e);
    }
    const Lines before = db.lines();
    db.remove("B");
    Lines expected;
    bool inB = false;
    // The expected lines are the old lines without B's block from "$B$" to "$B$END$", and without
    // every other line that reads exactly "B".
    for (const auto& line : before) {
        if (line == "$B$") inB = true;
        if (!inB && line != "B") expected.push_back(line);
        if (line == "$B$END$") inB = false;
    }
    EXPECT_EQ(db.lines(), expected);
    EXPECT_EQ(db.sortedEngineNames(), (Lines{"A", "C"}));
}

TEST(BuilderDatabase, StoringReplacesEveryCopyOfAnEngine) {
    // A file edited by hand that lists B twice and holds two blocks of it, the older one first: the
    // stored editor must be what loads afterwards, not an old copy.
    BuilderDatabase db;
    db.store(exampleEngine("B"));
    db.store(exampleEngine("A"));
    // A lowercase "b" is added to the head of the name list.
    Lines lines = db.lines();
    lines.insert(lines.begin(), "b");
    const Lines old = {"$B$", "old", "P", "Q", "x=1", "$POST$", "$B$END$"};
    // The offset 11 is three name lines plus the eight empty-database lines, so the old copy goes
    // before B's stored block. That is why the first load returns "old".
    lines.insert(lines.begin() + static_cast<long>(kEmpty.size()) + 3, old.begin(), old.end());
    db.replace(lines);
    ASSERT_EQ(db.load("B").homeUrl, "old");
    EngineEditor edited = exampleEngine("B");
    edited.homeUrl = "new";
    db.store(edited);
    EXPECT_EQ(db.load("B").homeUrl, "new");
    // The store dropped both "b" and "B" from the names and put one "B" at the head.
    EXPECT_EQ(db.engineNames(), (Lines{"B", "A"}));
    db.remove("B");
    EXPECT_EQ(db.engineNames(), Lines{"A"});
    EXPECT_EQ(errorText([&] { db.load("B"); }), "B is not in the list of engines.");
    EXPECT_EQ(std::count(db.lines().begin(), db.lines().end(), "$B$"), 0);
}

// An empty name, a name holding '$' and a name holding a line break are refused, and the database
// keeps its eight empty lines.
TEST(BuilderDatabase, RefusedNamesStoreNothing) {
    for (const char* name : {"", "Cost$Less", "Two\nLines", "Two\rLines"}) {
        BuilderDatabase db;
        const std::string why = errorText([&] { db.store(exampleEngine(name)); });
        EXPECT_NE(why, "(no error)") << name;
        EXPECT_EQ(db.lines(), kEmpty) << name;
    }
    // A name whose start line reads as a marker, in any letter case, is refused saying why.
    for (const char* name : {"Post", "get", "ADULT", "End", "Day", "Version", "CAT SITES", "IndexNow", "Passed",
                             "catf1", "Manual", "Json"}) {
        BuilderDatabase db;
        EXPECT_EQ(errorText([&] { db.store(exampleEngine(name)); }),
                  std::string("An Engine Name cannot be \"") + name + "\": its block's start line $" + name +
                      "$ reads as a marker of the engine database; nothing was stored.");
        EXPECT_EQ(db.lines(), kEmpty) << name;
    }
    // Names that only hold a marker's word are fine.
    for (const char* name : {"Post Office", "Days Inn", "Get Listed"}) {
        BuilderDatabase db;
        db.store(exampleEngine(name));
        EXPECT_EQ(db.load(name).engineName, name);
    }
}

// Each case breaks exactly one rule; the message names the field and the database is left empty.
TEST(BuilderDatabase, ContentThatWouldBreakTheDatabaseIsRefused) {
    struct Case {
        void (*edit)(EngineEditor&);
        const char* message;
    };
    const Case cases[] = {
        {[](EngineEditor& e) { e.homeUrl = "http://a/\nhttp://b/"; },
         "Home URL: cannot hold a line break; nothing was stored."},
        {[](EngineEditor& e) { e.referer = "r\r"; }, "Referer cannot hold a line break; nothing was stored."},
        {[](EngineEditor& e) { e.rows[2].programValue = "en\r\nde"; },
         "A field of the grid cannot hold a line break; nothing was stored."},
        {[](EngineEditor& e) {
             e.stateCodes = {"CA", "$END$"};
         },
         "Limit to State Code cannot hold the entry \"$END$\": it ends the list; nothing was stored."},
        {[](EngineEditor& e) { e.rows[1].programValue = "$CATF1$", e.categoryValues = {"$END$"}; },
         "Category Values cannot hold the entry \"$END$\": it ends the list; nothing was stored."},
        {[](EngineEditor& e) {
             e.sessionLines = {"$PASSED$", "Thank\nyou", "$END$"};
         },
         "A line of the engine's session cannot hold a line break; nothing was stored."},
    };
    for (const auto& c : cases) {
        EngineEditor e = exampleEngine();
        c.edit(e);
        BuilderDatabase db;
        EXPECT_EQ(errorText([&] { db.store(e); }), c.message);
        EXPECT_EQ(db.lines(), kEmpty) << c.message;
    }
    // Values the block keeps as they are, however odd.
    EngineEditor odd = exampleEngine();
    odd.days = "soon";
    odd.rows[0].serverValue = "a&b=c";
    odd.stateCodes = {"$end$"};
    BuilderDatabase db;
    db.store(odd);
    EXPECT_EQ(db.engineCount(), 1);
}

// Each tail follows the name line "X" and the empty-database lines. A block is cut short when it
// has no data line, or when a list, a value line or "$DAY$"'s value runs into the end line. In the
// "$PASSED$" case, "$POST$" is read as a text of the list, so the list has no "$END$".
TEST(BuilderDatabase, LoadSaysWhyABlockCannotBeRead) {
    struct Case {
        Lines tailLines;
        const char* message;
    };
    const Case cases[] = {
        {{}, "The block of X is missing."},
        {{"$X$", "h", "s"}, "The block of X is cut short."},
        {{"$X$", "h", "s", "$X$END$"}, "The block of X is cut short."},
        {{"$X$", "h", "s", "q", "d", "$CATF1$", "a", "$X$END$"}, "The block of X is cut short."},
        {{"$X$", "h", "s", "q", "d", "$DAY$", "$X$END$"}, "The block of X is cut short."},
        {{"$X$", "h", "s", "q", "d", "$PASSED$", "Thanks", "$POST$", "$X$END$"}, "The block of X is cut short."},
        {{"$X$", "h", "s", "q", "d", "$POST$", "$CHARSET$", "$X$END$"}, "The block of X is cut short."},
    };
    for (const auto& c : cases) {
        Lines lines{"X"};
        lines.insert(lines.end(), kEmpty.begin(), kEmpty.end());
        lines.insert(lines.end(), c.tailLines.begin(), c.tailLines.end());
        BuilderDatabase db;
        db.replace(lines);
        EXPECT_EQ(errorText([&] { db.load("X"); }), c.message);
    }
    BuilderDatabase db;
    EXPECT_EQ(errorText([&] { db.load("Y"); }), "Y is not in the list of engines.");
}

TEST(BuilderDatabase, RemoveLeavesABlockWithoutItsEndLineInPlace) {
    BuilderDatabase db;
    db.store(exampleEngine("B"));
    Lines lines = db.lines();
    lines.insert(lines.begin(), "A");
    // B's block has ten lines, so end() - 10 puts A's two-line block, which has no end line,
    // directly before "$B$".
    lines.insert(lines.end() - 10, {"$A$", "h"}); // A's block, cut short, before B's
    db.replace(lines);
    db.remove("A");
    EXPECT_EQ(db.engineNames(), Lines{"B"});
    EXPECT_EQ(db.load("B").homeUrl, "H");
    // An engine stored beside the cut-short block of its own name is the one that loads.
    EngineEditor a = exampleEngine("A");
    a.homeUrl = "new";
    db.store(a);
    EXPECT_EQ(db.load("A").homeUrl, "new");
    db.remove("A");
    EXPECT_EQ(db.load("B").homeUrl, "H");
    // Storing A took the cut-short block's start line, which its end line would have closed; the rest
    // of that block stays, standing alone.
    EXPECT_EQ(std::count(db.lines().begin(), db.lines().end(), "$A$"), 0);
    // The count of "h" is 1 because the example blocks write "H" in upper case, so only the
    // orphaned line of the cut-short block matches.
    EXPECT_EQ(std::count(db.lines().begin(), db.lines().end(), "h"), 1);
}

// The builder refuses these names, so the test writes the lines itself and opens them with
// replace.
TEST(BuilderDatabase, EnginesNamedLikeARuleLoadWhole) {
    // Stored elsewhere (the builder refuses such names), their blocks hold a line equal to their start
    // line ignoring letter case: "$ADULT$", "$TYPE$"... and so does the block of an engine before them.
    for (const char* name : {"Adult", "Day", "Type", "Ref", "Post", "ADULT"}) {
        EngineEditor e = exampleEngine(name);
        e.businessOnly = true;
        e.referer = "http://r/";
        // Other's block comes first. Its "$ADULT$" equals "$Adult$" ignoring case, and loading
        // must not begin the named engine's block there.
        Lines lines{"Other", name};
        lines.insert(lines.end(), kEmpty.begin(), kEmpty.end());
        EngineEditor other = exampleEngine("Other");
        other.submitCgi = "other";
        for (const Lines& block : {blockFromEditor(other), blockFromEditor(e)})
            lines.insert(lines.end(), block.begin(), block.end());
        BuilderDatabase db;
        db.replace(lines);
        EXPECT_EQ(db.load("Other").submitCgi, "other") << name;
        const EngineEditor loaded = db.load(name);
        EXPECT_EQ(loaded.submitCgi, "Q") << name;
        EXPECT_EQ(loaded.days, "45") << name;
        EXPECT_FALSE(loaded.adultOk) << name; // its block holds "$ADULT$"
        EXPECT_TRUE(loaded.businessOnly) << name;
        EXPECT_EQ(loaded.referer, "http://r/") << name;
        // engineBlock ends with the method line, without the end line.
        EXPECT_EQ(db.engineBlock(name).front(), "$" + std::string(name) + "$");
        EXPECT_EQ(db.engineBlock(name).back(), "$POST$");
    }
}

// The function sets the first row whose value is a category marker other than the given one,
// ignoring case, and returns that row's index. It returns -1 when no such row exists. For example,
// with values [$URL$, $CATF2$, $CATF2$] and marker $CATF1$, row 1 changes and row 2 does not.
TEST(EngineEditor, CategoryRadioSwitchesTheFirstOtherMarker) {
    struct Case {
        std::vector<std::string> values;
        const char* marker;
        int changed;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"$URL$", "$CATF2$", "$CATF2$"}, "$CATF1$", 1, {"$URL$", "$CATF1$", "$CATF2$"}},
        {{"$catf1$", "x"}, "$CATF2$", 0, {"$CATF2$", "x"}},
        {{"$CATF1$"}, "$CATF1$", -1, {"$CATF1$"}},
        {{"$URL$", ""}, "$CATF2$", -1, {"$URL$", ""}},
    };
    for (const auto& c : cases) {
        std::vector<FieldRow> rows;
        for (const auto& v : c.values)
            rows.push_back({"f", v});
        EXPECT_EQ(switchCategorySection(rows, c.marker), c.changed) << c.marker;
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(rows[i].programValue, c.after[i]) << c.marker << " row " << i;
    }
}

// The result is the half-open range of the pair holding the selected entry. Pairs start at even
// positions, so selecting 3 gives {2, 4}. A lone last entry gives {4, 5}, and a selection equal to
// the count gives an empty range there.
TEST(EngineEditor, ACountryNameEntryGoesWithItsPartnerByPosition) {
    struct Case {
        size_t count;
        size_t selected;
        std::pair<size_t, size_t> range;
    };
    // The list: "US   United States", "usa", "Germany" (typed, no code), "de", then a lone "FR   France".
    for (const Case& c : {Case{5, 0, {0, 2}}, Case{5, 1, {0, 2}}, Case{5, 2, {2, 4}}, Case{5, 3, {2, 4}},
                          Case{5, 4, {4, 5}}, Case{5, 5, {5, 5}}, Case{0, 0, {0, 0}}})
        EXPECT_EQ(countryNamePair(c.count, c.selected), c.range) << c.count << "/" << c.selected;
}

TEST(BuilderDatabase, VersionLinesAreReadAndChangedInPlace) {
    BuilderDatabase db;
    db.replace({"Zeta", "$END$", "$MANUAL$", "$END$", "$CAT SITES$", "$END$", "$VERSION$", "3", "1.1", "$Zeta$",
                "h", "$Zeta$END$"});
    // The version values are the two lines after "$VERSION$".
    EXPECT_EQ(db.versions(), (std::pair<std::string, std::string>("3", "1.1")));
    db.setVersions("4", "1.1");
    EXPECT_EQ(db.lines(), (Lines{"Zeta", "$END$", "$MANUAL$", "$END$", "$CAT SITES$", "$END$", "$VERSION$", "4",
                                 "1.1", "$Zeta$", "h", "$Zeta$END$"}));
    // A file without the marker gets it where the layout has it, before the engines' blocks.
    db.replace({"Zeta", "$END$", "$MANUAL$", "$END$", "$CAT SITES$", "$END$", "$Zeta$", "h", "$Zeta$END$"});
    EXPECT_EQ(db.versions(), (std::pair<std::string, std::string>()));
    db.setVersions("5", "2");
    EXPECT_EQ(db.lines(), (Lines{"Zeta", "$END$", "$MANUAL$", "$END$", "$CAT SITES$", "$END$", "$VERSION$", "5",
                                 "2", "$Zeta$", "h", "$Zeta$END$"}));
    EXPECT_EQ(db.engineBlock("Zeta"), (Lines{"$Zeta$", "h"}));
}

// Each change is checked from a freshly saved state. isModified must turn true and the revision
// number must move.
TEST(BuilderDatabase, KnowsWhetherItChangedSinceOpenedOrSaved) {
    BuilderDatabase db;
    EXPECT_FALSE(db.isModified());
    const auto changes = [](BuilderDatabase& d) -> std::vector<std::pair<const char*, std::function<void()>>> {
        return {{"store", [&d] { d.store(exampleEngine()); }},
                {"remove", [&d] { d.remove(exampleEngine().engineName); }},
                {"versions", [&d] { d.setVersions("9", "9"); }},
                {"reset", [&d] { d.reset("1", "2"); }}};
    };
    for (auto& [what, change] : changes(db)) {
        db.markSaved();
        const unsigned long before = db.revision();
        change();
        EXPECT_TRUE(db.isModified()) << what;
        EXPECT_NE(db.revision(), before) << what;
    }
    // What changes nothing leaves it as saved: a removal of no engine, the same version lines.
    db.markSaved();
    db.remove("nobody");
    db.setVersions("1", "2");
    EXPECT_FALSE(db.isModified());
    // Opened lines are as saved; a refused store changes nothing.
    db.store(exampleEngine());
    // replace takes the lines as opened, so the database counts as saved even though they match
    // what was stored.
    db.replace(db.lines());
    EXPECT_FALSE(db.isModified());
    EngineEditor refused = exampleEngine();
    // The '$' in the name makes store throw Error before any line changes, so the saved state
    // holds.
    refused.engineName = "$bad";
    EXPECT_THROW(db.store(refused), Error);
    EXPECT_FALSE(db.isModified());
}
