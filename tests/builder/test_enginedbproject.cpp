/*
 * Checks how engine database projects move between disk and a BuilderDatabase:
 * writeEngineDbProject saves lines to a file under engineDbFolder, and readEngineDbProject reads
 * them back for BuilderDatabase::replace. saveDbPath, engineDbProjects and deleteEngineDbProject
 * name, list and remove those files. Each test works in its own TempDir home, so the folder starts
 * empty. The two name checks return an empty string when they accept a name. Reading, loading an
 * engine, storing it and writing again is expected to give back the file byte for byte.
 */
#include "builder/builderdatabase.h"
#include "builder/enginedbproject.h"
#include "core/files.h"
#include "support/errortext.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lodestar;
using lodestar::test::errorText;
using lodestar::test::TempDir;

// After reset with a version pair, the database holds an empty engine-name list, the $MANUAL$ and
// $CAT SITES$ blocks each closed by $END$, and a $VERSION$ block with the two given values, so
// eight lines each ended by CR LF.
TEST(EngineDbProject, NewDatabaseSavedIsEightCrLfLines) {
    TempDir home("enginedb");
    BuilderDatabase db;
    db.reset("3", "1.1");
    // The name is given without .ini, and saveDbPath appends it, so the file that appears on disk
    // is Alpha.ini.
    const std::string fileName = engineDbFolder(home.path()).string() + "/Alpha";
    writeEngineDbProject(saveDbPath(fileName), db.lines());
    EXPECT_EQ(readFile(engineDbFolder(home.path()) / "Alpha.ini"),
              "$END$\r\n$MANUAL$\r\n$END$\r\n$CAT SITES$\r\n$END$\r\n$VERSION$\r\n3\r\n1.1\r\n");
}

// The suffix test looks only at the end of the name and is case-sensitive: a trailing lowercase
// .ini is kept as it is, a.ini.old keeps its own name, and A.INI gets .ini appended.
TEST(EngineDbProject, SavePathAddsIniUnlessTheNameHoldsIt) {
    struct Case {
        const char* fileName;
        const char* path;
    };
    for (const Case& c : {Case{"/h/Engine DB/Alpha", "/h/Engine DB/Alpha.ini"},
                          Case{"/h/Engine DB/Alpha.ini", "/h/Engine DB/Alpha.ini"},
                          Case{"/h/Engine DB/a.ini.old", "/h/Engine DB/a.ini.old"},
                          Case{"/h/Engine DB/A.INI", "/h/Engine DB/A.INI.ini"}})
        EXPECT_EQ(saveDbPath(c.fileName).string(), c.path);
}

// The same ten lines joined by CR LF, by LF alone or by CR alone must read back identical.
// sortedEngineNames returns the names listed before the first $END$ in sorted order, so Zeta,
// Alpha gives Alpha, Zeta.
TEST(EngineDbProject, ReadsEveryKindOfLineEndAlike) {
    TempDir home("enginedb");
    const Lines expected{"Zeta",        "Alpha", "$END$",     "$MANUAL$", "$END$",
                         "$CAT SITES$", "$END$", "$VERSION$", "1",        "2"};
    for (const char* end : {"\r\n", "\n", "\r"}) {
        std::string text;
        for (const auto& line : expected)
            text += line + end;
        // Each pass overwrites the same file, so every read sees only that pass's line ends.
        const auto path = home / "db.ini";
        writeFileAtomic(path, text);
        BuilderDatabase db;
        db.replace(readEngineDbProject(path));
        EXPECT_EQ(db.lines(), expected);
        EXPECT_EQ(db.sortedEngineNames(), (Lines{"Alpha", "Zeta"}));
    }
}

// A name list that no $END$ closes is refused with an exact message naming the path. For a file
// that does not exist, only the presence of its path in the message is checked.
TEST(EngineDbProject, FilesThatCannotBeOpenedAreRefusedNamingTheFile) {
    TempDir home("enginedb");
    writeFileAtomic(home / "open.ini", "Zeta\r\nAlpha\r\n");
    EXPECT_EQ(errorText([&] { readEngineDbProject(home / "open.ini"); }),
              "Cannot open " + (home / "open.ini").string() +
                  ": the list of engine names is not closed by a line \"$END$\".");
    const std::string missing = errorText([&] { readEngineDbProject(home / "none.ini"); });
    EXPECT_NE(missing.find((home / "none.ini").string()), std::string::npos) << missing;
}

TEST(EngineDbProject, NamesThatWouldLeaveTheFolderAreRefused) {
    // Entries of the folder are opened and deleted as listed; a new name is held to more.
    struct Case {
        const char* name;
        bool entry;
        bool newName;
    };
    // entry is whether engineDbEntryFault accepts the name, and newName is whether
    // engineDbNameFault does. An empty name, '/', '.', '..' and '../x' fail both checks. A
    // backslash, tab, line break or DEL byte passes as an existing entry but not as a new name.
    // Inner or leading double dots, an .ini suffix, spaces, digits and a non-ASCII letter pass
    // both checks.
    for (const Case& c :
         {Case{"", false, false}, Case{"a/b", false, false}, Case{"..", false, false}, Case{".", false, false},
          Case{"../x", false, false}, Case{"a\\b", true, false}, Case{"tab\there", true, false},
          Case{"line\nbreak", true, false}, Case{"del\x7f", true, false}, Case{"x..y", true, true},
          Case{"v1..2.ini", true, true}, Case{"..hidden", true, true}, Case{"Alpha.ini", true, true},
          Case{"My engines 2026", true, true}, Case{"é", true, true}}) {
        EXPECT_EQ(engineDbEntryFault(c.name).empty(), c.entry) << c.name;
        EXPECT_EQ(engineDbNameFault(c.name).empty(), c.newName) << c.name;
    }
}

TEST(EngineDbProject, ListsFilesOnlyAndDeletesThem) {
    TempDir home("enginedb");
    // On a fresh home the list is empty before any file has been written.
    EXPECT_TRUE(engineDbProjects(home.path()).empty());
    writeEngineDbProject(engineDbFolder(home.path()) / "Alpha.ini", BuilderDatabase::emptyLines());
    writeEngineDbProject(engineDbFolder(home.path()) / "Zeta.ini", BuilderDatabase::emptyLines());
    std::filesystem::create_directories(engineDbFolder(home.path()) / "Old");
    // Only regular files are listed, so the Old subfolder is left out. The order of the list is
    // not relied on, so it is sorted before comparing.
    auto names = engineDbProjects(home.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha.ini", "Zeta.ini"}));
    EXPECT_TRUE(deleteEngineDbProject(home.path(), "Alpha.ini"));
    EXPECT_EQ(engineDbProjects(home.path()), std::vector<std::string>{"Zeta.ini"});
    // A name that climbs out of the folder is refused with false, and Zeta.ini stays in the
    // folder.
    EXPECT_FALSE(deleteEngineDbProject(home.path(), "../Zeta.ini"));
    writeEngineDbProject(engineDbFolder(home.path()) / "v1..2.ini", BuilderDatabase::emptyLines());
    // A name with '..' inside it is still a valid entry, so it can be deleted like any other.
    EXPECT_TRUE(deleteEngineDbProject(home.path(), "v1..2.ini"));
    EXPECT_EQ(engineDbProjects(home.path()), std::vector<std::string>{"Zeta.ini"});
}

TEST(EngineDbProject, AnEngineWithSessionLinesIsSavedAsItWasOpened) {
    // The file holds whole blocks, so the session lines need no format of their own: opening, loading
    // the engine into the editor, storing it and saving gives the file back byte for byte.
    TempDir home("enginedb");
    // The header lists Shop as its only engine, and the engine's own lines follow between $Shop$
    // and $Shop$END$, including blocks closed by $END$.
    const std::string text =
        "Shop\r\n$END$\r\n$MANUAL$\r\n$END$\r\n$CAT SITES$\r\n$END$\r\n$VERSION$\r\n3\r\n1.1\r\n"
        "$Shop$\r\nh\r\ns\r\nq\r\nu=$URL$&t=1\r\n$DAY$\r\n7\r\n$PASSED$\r\nThank you\r\n$END$\r\n"
        "$FAILED$\r\nalready listed\r\n$END$\r\n$FRESH$\r\n$LOGIN$\r\nhttps://e.example/in\r\n"
        "u=$USER$&p=$PASS$\r\n$END$\r\n$CHARSET$\r\nShift_JIS\r\n$POST$\r\n$Shop$END$\r\n";
    const auto path = engineDbFolder(home.path()) / "Shop.ini";
    writeEngineDbProject(path, splitLines(text));
    BuilderDatabase db;
    db.replace(readEngineDbProject(path));
    // Loading the engine and storing it back must leave lines() exactly as it was read, which the
    // byte comparison below relies on.
    db.store(db.load("Shop"));
    writeEngineDbProject(path, db.lines());
    EXPECT_EQ(readFile(path), text);
}
