/*
 * Tests addEngines, which copies named engines' blocks from an engine DB project into the
 * program's database text, and addEnginesToProgram, which does this to the enciphered file in a
 * home with a backup. kProgram and kEngineDb are small databases as line lists. blockOf,
 * programWith and concat build each expected result by splicing kProgram. The tests check which
 * engines count as added or replaced, the category-site list, that unrelated bytes survive, that a
 * second run changes nothing, the exact refusal messages, blocks holding other engines' start
 * lines, and that a failed write leaves the old file alone.
 */
#include "builder/addtoprogram.h"
#include "core/error.h"
#include "core/files.h"
#include "data/enginedb.h"
#include "support/errortext.h"
#include "support/failingwriter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace lodestar;
namespace fs = std::filesystem;

namespace {

// Only the project name given to addEngines; it appears in error messages as shown.
const std::string kProject = "Engine DB/Mine.ini";

// The program's database: Cat is a category site; Beta stands between Alpha and Cat.
const Lines kProgram{"Alpha",       "Beta",       "Cat",          "$END$",        "$MANUAL$",     "$END$",
                     "$CAT SITES$", "Cat",        "$END$",        "$VERSION$",    "v1",           "1.0",
                     "$Alpha$",     "http://a/",  "http://a/add", "http://a/cgi", "u=$URL$",      "$POST$",
                     "$Alpha$END$", "$Beta$",     "http://b/",    "http://b/add", "http://b/cgi", "u=$URL$",
                     "$GET$",       "$Beta$END$", "$Cat$",        "http://c/",    "http://c/add", "http://c/cgi",
                     "c=$CATF1$",   "$CATF1$",    "Arts",         "$END$",        "$POST$",       "$Cat$END$"};

// An engine DB project as the builder saves it: New (plain), Pick (a category engine), beta (Beta now
// with categories) and Cat (now without).
const Lines kEngineDb{"New",
                      "Pick",
                      "beta",
                      "Cat",
                      "$END$",
                      "$MANUAL$",
                      "$END$",
                      "$CAT SITES$",
                      "Pick",
                      "beta",
                      "$END$",
                      "$VERSION$",
                      "",
                      "",
                      "$New$",
                      "http://n/",
                      "http://n/add",
                      "http://n/cgi",
                      "u=$URL$",
                      "$POST$",
                      "$New$END$",
                      "$Pick$",
                      "http://p/",
                      "http://p/add",
                      "http://p/cgi",
                      "c=$CATF2$",
                      "$CATF2$",
                      "101",
                      "Arts &amp; Culture",
                      "$END$",
                      "$POST$",
                      "$Pick$END$",
                      "$beta$",
                      "http://b2/",
                      "http://b2/add",
                      "http://b2/cgi",
                      "c=$CATF1$",
                      "$CATF1$",
                      "News",
                      "$END$",
                      "$POST$",
                      "$beta$END$",
                      "$Cat$",
                      "http://c2/",
                      "http://c2/add",
                      "http://c2/cgi",
                      "u=$URL$",
                      "$GET$",
                      "$Cat$END$"};

// The project's block of an engine, its start and end lines written with `as`.
Lines blockOf(const std::string& name, const std::string& as) {
    // The index of the engine's start line; blockOf expects the name to be in kEngineDb.
    const int from =
        static_cast<int>(std::find(kEngineDb.begin(), kEngineDb.end(), "$" + name + "$") - kEngineDb.begin());
    const int to =
        static_cast<int>(std::find(kEngineDb.begin(), kEngineDb.end(), "$" + name + "$END$") - kEngineDb.begin());
    // From the start line to the end line inclusive: "New" gives 7 lines, "beta" 10.
    Lines block(kEngineDb.begin() + from, kEngineDb.begin() + to + 1);
    block.front() = "$" + as + "$";
    block.back() = "$" + as + "$END$";
    return block;
}

// kProgram with lines [from, to) replaced by `with`.
Lines programWith(size_t from, size_t to, const Lines& with, Lines lines = kProgram) {
    // The range is half-open, so from equal to to inserts without removing anything:
    // programWith(3, 3, {"New"}) puts New before the names list's $END$.
    lines.erase(lines.begin() + static_cast<long>(from), lines.begin() + static_cast<long>(to));
    lines.insert(lines.begin() + static_cast<long>(from), with.begin(), with.end());
    return lines;
}

// Joins line lists in order; used to append new blocks after the spliced program.
Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Runs addEngines with kEngineDb and kProject; with no changes given, the results go into a local
// and are dropped.
std::string add(std::string_view program, const Lines& names, AddedEngines* changes = nullptr) {
    AddedEngines ignored;
    return addEngines(program, kEngineDb, names, kProject, changes ? *changes : ignored);
}

} // namespace

TEST(AddToProgram, AddsAndReplacesKeepingEverythingElse) {
    const Lines betaBlock = blockOf("beta", "Beta"); // replaced under the program's spelling
    struct Case {
        const char* what;
        Lines names;
        Lines expected;
        Lines added, replaced;
    };
    // Splices nest so each outer one works on indexes already shifted by the inner one. In the
    // Pick case the inner insert at 3 moves the category-site $END$ from 8 to 9. In the last case
    // New and Pick at 3 shift Cat's category-site entry and $END$ from 7 and 8 to 9 and 10, so [9,
    // 11) replaces both and Cat leaves the list. Names are matched in any letter case: "pick" and
    // "BETA" find Pick and beta.
    const Case cases[] = {
        {"a new engine is listed last and its block goes at the end",
         {"New"},
         concat({programWith(3, 3, {"New"}), blockOf("New", "New")}),
         {"New"},
         {}},
        {"a new category engine joins $CAT SITES$ too",
         {"pick"},
         concat({programWith(9, 9, {"Pick"}, programWith(3, 3, {"Pick"})), blockOf("Pick", "Pick")}),
         {"Pick"},
         {}},
        {"a replaced engine keeps its place and name; now with categories it is a category site",
         {"BETA"},
         programWith(8, 8, {"Beta"}, programWith(19, 26, betaBlock)),
         {},
         {"Beta"}},
        {"an engine replaced without categories leaves $CAT SITES$",
         {"Cat"},
         programWith(7, 8, {}, programWith(26, 36, blockOf("Cat", "Cat"))),
         {},
         {"Cat"}},
        {"no names: every engine of the project, asked once each",
         {},
         concat(
             {programWith(9, 11, {"Pick", "Beta", "$END$"},
                          programWith(3, 3, {"New", "Pick"},
                                      programWith(19, 26, betaBlock, programWith(26, 36, blockOf("Cat", "Cat"))))),
              blockOf("New", "New"), blockOf("Pick", "Pick")}),
         {"New", "Pick"},
         {"Beta", "Cat"}},
    };
    for (const auto& c : cases) {
        AddedEngines changes;
        // The text is checked both as lines and byte for byte against joinLines, so breaks must be
        // those joinLines writes.
        const std::string text = add(joinLines(kProgram), c.names, &changes);
        EXPECT_EQ(splitLines(text), c.expected) << c.what;
        EXPECT_EQ(text, joinLines(c.expected)) << c.what;
        EXPECT_EQ(changes.added, c.added) << c.what;
        EXPECT_EQ(changes.replaced, c.replaced) << c.what;
        EngineDatabase db;
        db.setText(text);
        // Each result must still read back as a well-formed database.
        EXPECT_EQ(db.layoutFault(), "") << c.what;
    }
    // Asking twice, in any letter case, adds once.
    EXPECT_EQ(add(joinLines(kProgram), {"New", "NEW"}), add(joinLines(kProgram), {"New"}));
}

TEST(AddToProgram, EveryOtherByteStaysAsItWas) {
    // Lone LF and lone CR breaks, no break after the last line, bytes after a NUL: none of it is the
    // writer's style, and all of it stays.
    const std::string head = "Alpha\nBeta\r$END$\n$CAT SITES$\r\n$END$\n$VERSION$\nv\n\n";
    const std::string alpha = "$Alpha$\nh \n  s\ncgi\nd=1\n$GET$\n$Alpha$END$\n";
    const std::string beta = "$Beta$\rh\rs\rcgi\rd=2\r$GET$\r$Beta$END$";
    // The explicit length 6 keeps the NUL and what follows; a plain C-string constructor would
    // stop at the NUL.
    const std::string tail = std::string("\0\x01junk", 6);
    const std::string program = head + alpha + beta + tail;
    const std::string newBlock = joinLines(blockOf("New", "New"));
    const std::string betaBlock = joinLines(blockOf("beta", "Beta"));

    // The new name line ends with CR LF while the earlier lone CR stays. Beta's last line had no
    // break, so one is added before the new block, and the tail follows that block.
    EXPECT_EQ(add(program, {"New"}), "Alpha\nBeta\rNew\r\n$END$\n$CAT SITES$\r\n$END$\n$VERSION$\nv\n\n" + alpha +
                                         beta + "\r\n" + newBlock + tail);
    // The replaced block takes the place of the old one, up to its end line; the old line break stays.
    EXPECT_EQ(add(program, {"beta"}), "Alpha\nBeta\r$END$\n$CAT SITES$\r\nBeta\r\n$END$\n$VERSION$\nv\n\n" +
                                          alpha + betaBlock.substr(0, betaBlock.size() - 2) + tail);
}

TEST(AddToProgram, AddingAgainChangesNothing) {
    // The second project's alpha holds Cat's whole block, which it lists too (found by fuzzing): once
    // added, Cat's block lies within Alpha's, and adding both again must neither fail nor change them.
    const Lines nested{"alpha",       "Cat",   "$END$", "$alpha$", "h",   "s",     "c",         "d",
                       "$Cat$",       "h2",    "s2",    "c2",      "d=2", "$GET$", "$Cat$END$", "$GET$",
                       "$alpha$END$", "$Cat$", "h2",    "s2",      "c2",  "d=2",   "$GET$",     "$Cat$END$"};
    // Run over both projects; each is added once, then again onto the result.
    for (const Lines& project : {kEngineDb, nested}) {
        AddedEngines once, twice;
        const std::string text = addEngines(joinLines(kProgram), project, {}, kProject, once);
        EXPECT_EQ(addEngines(text, project, {}, kProject, twice), text);
        EXPECT_EQ(twice.added, Lines{});
        // For kEngineDb the first run adds New and Pick and replaces Beta and Cat, so the second
        // run replaces all 4 and adds none.
        EXPECT_EQ(twice.replaced.size(), once.added.size() + once.replaced.size());
    }
}

TEST(AddToProgram, RefusalsNameTheEngineAndWhy) {
    const std::string program = joinLines(kProgram);
    Lines hostile = kEngineDb;
    // Puts a name holding "$" at the head of the project's names list.
    hostile.insert(hostile.begin(), "Bad$END$");
    Lines unclosed = {"Lonely"};
    // A block that starts but never reaches its end line.
    Lines cutShort = {"Cut", "$END$", "$Cut$", "h", "s", "c", "d"};
    // A names list never closed by "$END$" in the program's own database.
    const Lines programUnclosed = {"Alpha", "$Alpha$", "$Alpha$END$"};
    // A category-site list whose "$END$" never comes.
    Lines sitesUnclosed = {"Cat", "$END$", "$CAT SITES$", "Cat", "$Cat$", "$Cat$END$"};
    // Its category-site list ends inside Cat's block (found by fuzzing), so no block stands where a
    // reader finds one: the program's database itself is refused.
    const Lines sitesEndInABlock = {"Alpha",     "Cat",     "$END$", "$CAT SITES$", "Cat",   "$Alpha$",  "h", "s",
                                    "c",         "d",       "$GET$", "$Alpha$END$", "$Cat$", "h",        "s", "c",
                                    "c=$CATF1$", "$CATF1$", "Arts",  "$END$",       "$GET$", "$Cat$END$"};
    // A stray "$New$" before Alpha's block and a project whose alpha holds New's end line (found by
    // fuzzing): their blocks would cross, so the project's alpha, which starts within New's, has none.
    const Lines stray{"Alpha", "$END$", "$New$", "x", "$Alpha$", "h", "s", "c", "d", "$GET$", "$Alpha$END$"};
    const Lines crossing{"New", "alpha", "$END$", "$New$",     "x",     "$Alpha$",    "h",
                         "s",   "c",     "d",     "$New$END$", "$GET$", "$alpha$END$"};
    struct Case {
        std::string program;
        Lines project;
        Lines names;
        std::string error;
    };
    // Each case names the program text, project, requested names and the exact message. The first
    // one shows that one unknown name refuses the whole request, New included.
    const Case cases[] = {
        {program, kEngineDb, {"New", "Zeta"}, "\"Zeta\" is not an engine of Engine DB/Mine.ini."},
        {program,
         hostile,
         {},
         "\"Bad$END$\" cannot be added to the program: an engine name may not be empty or hold \"$\"."},
        {program,
         kEngineDb,
         {"$END$"},
         "\"$END$\" cannot be added to the program: an engine name may not be empty or hold \"$\"."},
        {program,
         kEngineDb,
         {""},
         "\"\" cannot be added to the program: an engine name may not be empty or hold \"$\"."},
        {program,
         unclosed,
         {},
         "Cannot read Engine DB/Mine.ini: the list of engine names is not closed by a line \"$END$\"."},
        {program, cutShort, {}, "The block of \"Cut\" in Engine DB/Mine.ini is missing or cut short."},
        {joinLines(programUnclosed),
         kEngineDb,
         {"New"},
         "The program's engine database cannot be used: the list of engine names is not closed by a line "
         "\"$END$\"."},
        {joinLines(sitesUnclosed),
         kEngineDb,
         {"Pick"},
         "The program's engine database cannot be used: its \"$CAT SITES$\" list is not closed by a line "
         "\"$END$\"."},
        {joinLines(stray), crossing, {}, "The block of \"alpha\" in Engine DB/Mine.ini is missing or cut short."},
        {joinLines(sitesEndInABlock),
         kEngineDb,
         {"Cat"},
         "The program's engine database cannot be used: the block of engine \"Alpha\" has no start line $Alpha$ "
         "outside every other block and section that its end line follows."},
    };
    for (const auto& c : cases) {
        AddedEngines changes;
        EXPECT_EQ(test::errorText([&] { addEngines(c.program, c.project, c.names, kProject, changes); }), c.error);
    }
}

TEST(AddToProgram, AnAddedBlockHoldingAnotherEnginesStartLineHidesNothing) {
    // Beta's new block holds a line "$Cat$" and engines named like markers are in both databases; the
    // start lines inside blocks are only lines of those blocks.
    const Lines project = {"Beta", "Post",  "$END$",  "$Beta$", "h",          "s",      "c",
                           "d",    "$Cat$", "$POST$", "$GET$",  "$Beta$END$", "$Post$", "hp",
                           "sp",   "cp",    "dp",     "$GET$",  "$Post$END$"};
    AddedEngines changes;
    EngineDatabase after;
    after.setText(addEngines(joinLines(kProgram), project, {}, kProject, changes));
    EXPECT_EQ(changes.added, Lines{"Post"});
    EXPECT_EQ(changes.replaced, Lines{"Beta"});
    // Lines [3, 11) run from "$Beta$" through "$GET$", the inner "$Cat$" included: engineBlock
    // gives the start line and the body, not the end line. For Post, [12, 18) follows the same
    // rule.
    EXPECT_EQ(after.engineBlock("Beta"), Lines(project.begin() + 3, project.begin() + 11));
    EXPECT_EQ(after.engineBlock("Post"), Lines(project.begin() + 12, project.begin() + 18));
    EngineDatabase before;
    before.setLines(kProgram);
    // Cat's and Alpha's blocks read as before, so the "$Cat$" line inside Beta's new block hides
    // neither.
    EXPECT_EQ(after.engineBlock("Cat"), before.engineBlock("Cat"));
    EXPECT_EQ(after.engineBlock("Alpha"), before.engineBlock("Alpha"));
}

TEST(AddToProgram, WritesABackupAndTheNewDatabaseOrNeither) {
    test::TempDir home("addtoprogram");
    // The program's file is written enciphered as DB.ini, and its old bytes are kept for the
    // comparisons below.
    const std::string old = encipherDatabase(joinLines(kProgram));
    writeFileAtomic(home / "DB.ini", old);

    // A budget of 0 fails at the first write, the backup. old.size() + 3 lets the backup, a copy
    // of old, be written whole, then fails 3 bytes into the new database.
    for (const size_t budget : {size_t{0}, old.size() + 3}) { // the backup fails, then the new database
        const ScopedFileWriter broken(test::failingAfter(budget));
        EXPECT_THROW(addEnginesToProgram(home.path(), kEngineDb, {"New"}, kProject), Error) << budget;
        EXPECT_EQ(readFile(home / "DB.ini"), old) << budget;
        // Exactly one entry in the home, DB.ini: neither a backup nor any partial file remains
        // after a failure.
        EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator()), 1) << budget;
    }
    EXPECT_THROW(addEnginesToProgram(home.path(), kEngineDb, {"Zeta"}, kProject), Error);
    // An unknown name is refused before anything is written, so no backup appears.
    EXPECT_FALSE(fs::exists(home / "DB.ini.bak"));

    const AddedEngines changes = addEnginesToProgram(home.path(), kEngineDb, {"New", "beta"}, kProject);
    EXPECT_EQ(changes.added, Lines{"New"});
    EXPECT_EQ(changes.replaced, Lines{"Beta"});
    EXPECT_EQ(readFile(home / "DB.ini.bak"), old);
    EngineDatabase db;
    db.load(home.path());
    EXPECT_EQ(db.engineNames(), (Lines{"Alpha", "Beta", "Cat", "New"}));
    // Cat stays a category site, and Beta is appended because its replacing block has categories.
    EXPECT_EQ(db.categorySiteNames(), (Lines{"Cat", "Beta"}));
    EXPECT_EQ(db.engineBlock("New")[1], "http://n/");
    EXPECT_EQ(db.engineBlock("Beta")[1], "http://b2/");
}
