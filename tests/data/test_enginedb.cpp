#include "core/error.h"
#include "core/files.h"
#include "core/markers.h"
#include "data/enginedb.h"
#include "support/errortext.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <thread>

using namespace lodestar;
namespace fs = std::filesystem;

namespace {

const Lines kSample{"Alpha", "beta", "Gamma", "$END$", "$MANUAL$", "$END$", "$cat sites$", "beta", "$END$",
                    "$VERSION$", "DB 7", "1.1.0.3",
                    // Gamma's block comes before Alpha's: order in the file does not matter.
                    "$Gamma$", "http://gamma/", "http://gamma/add", "http://gamma/cgi", "u=$URL$", "$GET$",
                    "$Gamma$END$", "$Alpha$", "http://alpha/", "http://alpha/add", "http://alpha/cgi",
                    "u=$URL$&t=$URLTITLE$", "$TITLEC$", "20", "$POST$", "$Alpha$END$", "$BETA$", "http://beta/",
                    "http://beta/add", "http://beta/cgi", "c=$CATF1$", "$CATF1$", "Arts", "$end$", "Shops",
                    "$END$", "$GET$", "$beta$end$"};

void installDatabase(const fs::path& home, const Lines& lines) {
    writeFileAtomic(home / "DB.ini", encipherDatabase(joinLines(lines)));
}

std::string loadError(EngineDatabase& db, const fs::path& home, size_t holdUpTo = kHeldDatabaseSize) {
    return test::errorText([&] { db.load(home, holdUpTo); });
}

// Held in memory, whatever its size.
constexpr size_t kHoldAll = SIZE_MAX;
// Read where it lies, whatever its size.
constexpr size_t kHoldNone = 0;

} // namespace

TEST(EngineDatabase, LoadsInMemoryAndLeavesAFileNamedTempAlone) {
    test::TempDir home("db-load");
    installDatabase(home.path(), kSample);
    writeFileAtomic(home / "Temp", "a user's own file");
    EngineDatabase db;
    ASSERT_EQ(loadError(db, home.path()), "(no error)");
    EXPECT_EQ(readFile(home / "Temp"), "a user's own file");
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), fs::directory_iterator{}), 2); // no scratch file
    EXPECT_EQ(db.lines(), kSample);
    EXPECT_EQ(db.engineNames(), (Lines{"Alpha", "beta", "Gamma"}));
    EXPECT_EQ(db.categorySiteNames(), (Lines{"beta"})); // lower-case marker is found
    EXPECT_EQ(db.version(), "DB 7");
    EXPECT_EQ(db.engineBlock("alpha"), (Lines{"$Alpha$", "http://alpha/", "http://alpha/add", "http://alpha/cgi",
                                              "u=$URL$&t=$URLTITLE$", "$TITLEC$", "20", "$POST$"}));
    // "$end$" inside beta's block is a line of the block, not its end.
    const Lines beta = db.engineBlock("beta");
    ASSERT_EQ(beta.size(), 11u);
    EXPECT_EQ(beta.front(), "$BETA$");
    EXPECT_EQ(beta.back(), "$GET$");
    EXPECT_TRUE(db.engineBlock("Delta").empty());
}

TEST(EngineDatabase, LayoutEdgeCases) {
    EngineDatabase db;
    db.setLines({"$END$", "$CAT SITES$", "x", "$End$", "y", "$END$", "$x$", "1", "$x$END$"});
    EXPECT_TRUE(db.engineNames().empty());
    EXPECT_EQ(db.categorySiteNames(), (Lines{"x", "$End$", "y"}));
    EXPECT_EQ(db.engineBlock("X"), (Lines{"$x$", "1"}));
    EXPECT_EQ(db.version(), ""); // no "$VERSION$" marker
    db.setLines({"A", "$END$", "$VERSION$"});
    EXPECT_EQ(db.version(), ""); // marker without its line
    EXPECT_TRUE(db.categorySiteNames().empty());
}

TEST(EngineDatabase, RefusesBrokenFilesAndStaysEmpty) {
    const auto withoutLine = [](const std::string& line) {
        Lines lines = kSample;
        std::erase(lines, line);
        return lines;
    };
    Lines swapped = kSample; // Gamma's end line before its start line
    std::swap(swapped[12], swapped[18]);
    struct Case {
        const char* name;
        std::string content; // the DB.ini bytes
        const char* reason;
    };
    const Case cases[] = {
        {"not a multiple of 8", std::string(13, 'x'), "length of 13 bytes is not a positive multiple of 8"},
        {"empty file", "", "length of 0 bytes is not a positive multiple of 8"},
        {"wrong key", std::string(64, 'q'), "padding count"},
        {"no $END$ after names", encipherDatabase("Alpha\r\n$end$\r\n$Alpha$\r\n$Alpha$END$\r\n"),
         "not closed by a line \"$END$\""},
        {"start line missing", encipherDatabase(joinLines(withoutLine("$Alpha$"))),
         "engine \"Alpha\" has no start line $Alpha$"},
        {"end line missing", encipherDatabase(joinLines(withoutLine("$Gamma$END$"))),
         "engine \"Gamma\" has no end line $Gamma$END$"},
        {"end before start", encipherDatabase(joinLines(swapped)), "end line of engine \"Gamma\" comes before"},
    };
    for (const auto& c : cases) {
        test::TempDir home("db-refuse");
        writeFileAtomic(home / "DB.ini", c.content);
        EngineDatabase db;
        db.setLines(kSample); // a previous content must not survive a failed load
        const std::string message = loadError(db, home.path());
        EXPECT_NE(message.find((home / "DB.ini").string()), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        EXPECT_TRUE(db.empty()) << c.name;
        EXPECT_TRUE(db.engineNames().empty()) << c.name;
        EXPECT_FALSE(fs::exists(home / "Temp")) << c.name;
    }
}

TEST(EngineDatabase, MissingFileIsAnErrorNamingIt) {
    test::TempDir home("db-missing");
    EngineDatabase db;
    const std::string message = loadError(db, home.path());
    EXPECT_NE(message.find("DB.ini"), std::string::npos) << message;
    EXPECT_TRUE(db.empty());
}

TEST(EngineDatabase, IndexedLookupEqualsLinearSearch) {
    // Duplicates in other letter case, markers inside blocks and lines that only look like markers.
    Lines lines = kSample;
    lines.insert(lines.begin() + 4, {"$alpha$", "$ALPHA$END$"}); // an earlier, empty block of Alpha
    lines.push_back("$Gamma$");
    lines.push_back("$TITLEC$");
    lines.push_back("$");
    lines.push_back("");
    EngineDatabase db;
    db.setLines(lines);
    Lines probes = lines;
    for (const auto& line : lines) {
        std::string upper = line, lower = line;
        for (auto& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (auto& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        probes.push_back(upper);
        probes.push_back(lower);
        probes.push_back(line + " ");
    }
    probes.insert(probes.end(), {"$nope$", "nope", "$$"});
    for (const auto& probe : probes)
        EXPECT_EQ(db.findMarker(probe), findMarker(lines, probe)) << probe;
    for (const auto& name : {"Alpha", "beta", "Gamma", "ALPHA", "x"}) {
        const int s = findMarker(lines, std::string("$") + name + "$");
        const int e = findMarker(lines, std::string("$") + name + "$END$");
        const Lines linear = (s < 0 || e <= s) ? Lines{} : Lines(lines.begin() + s, lines.begin() + e);
        EXPECT_EQ(db.engineBlock(name), linear) << name;
    }
}

TEST(EngineDatabase, LayoutFaultOfLinesInMemory) {
    EXPECT_EQ(engineDatabaseFault(kSample), "");
    EXPECT_NE(engineDatabaseFault({"A", "B"}), "");
    EXPECT_EQ(engineDatabaseFault({"$END$"}), ""); // no engines is a valid, empty database
}

namespace {

// A database larger than a read part, with every kind of line break, a line far longer than a part and
// blocks whose markers repeat in other letter case: as read from the file, it must answer as its text.
std::string largeDatabaseText() {
    const char* breaks[] = {"\r\n", "\n", "\r"};
    std::string text;
    const auto add = [&](const std::string& line) { text.append(line).append(breaks[text.size() % 3]); };
    const int engines = 4000;
    for (int i = 0; i < engines; ++i)
        add("Engine number " + std::to_string(i));
    for (const char* line : {"$END$", "$CAT SITES$", "Engine number 7", "$END$", "$VERSION$", "DB 9"})
        add(line);
    for (int i = 0; i < engines; ++i) {
        add("$Engine number " + std::to_string(i) + "$");
        add("http://e" + std::to_string(i) + "/");
        add(i == 2500 ? std::string(150000, 'q') : "u=$URL$");
        add(i % 2 ? "$GET$" : "$post$");
        add("$ENGINE NUMBER " + std::to_string(i) + "$END$");
    }
    return text;
}

} // namespace

TEST(EngineDatabase, ReadFromTheFileAnswersAsItsText) {
    test::TempDir home("db-large");
    const std::string text = largeDatabaseText();
    writeFileAtomic(home / "DB.ini", encipherDatabase(text));
    EngineDatabase file, memory, held;
    ASSERT_EQ(loadError(file, home.path(), kHoldNone), "(no error)");
    ASSERT_EQ(loadError(held, home.path(), kHoldAll), "(no error)");
    memory.setText(text);
    EXPECT_EQ(held.lines(), memory.lines());
    const Lines lines = memory.lines();
    EXPECT_EQ(file.lines(), lines);
    EXPECT_EQ(file.lineCount(), memory.lineCount());
    EXPECT_EQ(file.engineNames(), memory.engineNames());
    EXPECT_EQ(file.categorySiteNames(), (Lines{"Engine number 7"}));
    EXPECT_EQ(file.version(), "DB 9");
    // Every marker through the index; lines that are not markers are searched for through the text.
    for (const auto& line : lines) {
        if (line.starts_with("$")) {
            EXPECT_EQ(file.findMarker(line), memory.findMarker(line)) << line;
        }
    }
    for (const auto& line : {"Engine number 3999", "http://e3999/", "u=$url$", "none"})
        EXPECT_EQ(file.findMarker(line), memory.findMarker(line)) << line;
    for (const auto& name : memory.engineNames())
        ASSERT_EQ(file.engineBlock(name), memory.engineBlock(name)) << name;
    EXPECT_EQ(file.engineBlock("Engine number 2500")[2].size(), 150000u);
}

TEST(EngineDatabase, BlocksReadTogetherAnswerAsEachReadAlone) {
    test::TempDir home("db-blocks");
    const std::string text = largeDatabaseText();
    writeFileAtomic(home / "DB.ini", encipherDatabase(text));
    EngineDatabase file, memory;
    ASSERT_EQ(loadError(file, home.path(), kHoldNone), "(no error)");
    memory.setText(text);
    const Lines names = memory.engineNames();
    const Lines reversed(names.rbegin(), names.rend());
    const Lines sparse = [&] {
        Lines every97th;
        for (size_t i = 0; i < names.size(); i += 97)
            every97th.push_back(names[i]);
        return every97th;
    }();
    const Lines mixed{"Engine number 5", "nobody", "ENGINE NUMBER 6", "Engine number 5", "", "Engine number 4"};
    // Neighbours read together, the long line of engine 2500 among them; out of order, far apart,
    // missing, repeated and in other letter case.
    const Lines around2500(names.begin() + 2490, names.begin() + 2510);
    for (const Lines* wanted : {&names, &reversed, &sparse, &mixed, &around2500}) {
        std::vector<Lines> expected;
        for (const auto& name : *wanted)
            expected.push_back(memory.engineBlock(name));
        EXPECT_EQ(memory.engineBlocks(*wanted), expected);
        EXPECT_EQ(file.engineBlocks(*wanted), expected);
    }

    // Several threads at once, as a run's loops read ahead.
    std::vector<std::vector<Lines>> got(4);
    std::vector<std::thread> readers;
    for (size_t t = 0; t < got.size(); ++t)
        readers.emplace_back([&, t] {
            for (size_t from = t * 32; from + 32 <= names.size(); from += 32 * got.size()) {
                auto part = file.engineBlocks(std::span(names).subspan(from, 32));
                got[t].insert(got[t].end(), part.begin(), part.end());
            }
        });
    for (auto& reader : readers)
        reader.join();
    for (size_t t = 0; t < got.size(); ++t)
        for (size_t i = 0; i < got[t].size(); ++i) {
            const size_t at = (i / 32 * got.size() + t) * 32 + i % 32;
            ASSERT_EQ(got[t][i], memory.engineBlock(names[at])) << names[at];
        }
}

TEST(EngineDatabase, KeepsWhatItLoadedWhenTheFileIsReplacedOrWrittenOver) {
    test::TempDir home("db-replaced");
    installDatabase(home.path(), kSample);
    EngineDatabase db;
    ASSERT_EQ(loadError(db, home.path(), kHoldNone), "(no error)");
    const Lines alpha = db.engineBlock("Alpha");
    ASSERT_FALSE(alpha.empty());

    // An update replaces DB.ini by renaming a new file over it: the loaded database is unchanged.
    Lines other = kSample;
    std::replace(other.begin(), other.end(), std::string("http://alpha/"), std::string("http://other/"));
    installDatabase(home.path(), other);
    EXPECT_EQ(db.engineBlock("Alpha"), alpha);
    EXPECT_EQ(db.engineNames(), (Lines{"Alpha", "beta", "Gamma"}));

    // Written over in place (a copy onto the loaded file): its bytes no longer fit the index, so blocks
    // read as missing rather than as parts of other lines.
    EngineDatabase over, held;
    ASSERT_EQ(loadError(over, home.path(), kHoldNone), "(no error)");
    ASSERT_EQ(loadError(held, home.path(), kHoldAll), "(no error)");
    const Lines gamma = held.engineBlock("Gamma");
    ASSERT_FALSE(gamma.empty());
    const std::string shifted = encipherDatabase(joinLines(Lines{"x", "$END$"}) + joinLines(kSample));
    {
        std::ofstream write(home / "DB.ini", std::ios::binary | std::ios::in | std::ios::out);
        write << shifted;
    }
    EXPECT_TRUE(over.engineBlock("Alpha").empty());
    EXPECT_TRUE(over.engineBlock("Gamma").empty());
    // A database held in memory has nothing more to read from the file.
    EXPECT_EQ(held.engineBlock("Gamma"), gamma);
}

namespace {

// Engines named like the markers other engines' blocks hold, each block after one that holds its
// name as a rule or marker line, and the header sections named so too.
Lines markerNamedDatabase() {
    const Lines names{"Rules", "Post", "Get", "Adult", "End", "Day", "Version", "CAT SITES", "IndexNow", "Manual"};
    Lines lines = names;
    lines.insert(lines.end(), {"$END$", "$MANUAL$", "$Post$", "$END$", "$CAT SITES$", "Day", "$END$", "$VERSION$",
                               "v1", "$Get"});
    // Rules' block holds every one of them as a line of its own, in other letter case.
    lines.insert(lines.end(), {"$Rules$", "http://rules/", "http://rules/add", "http://rules/cgi", "x=1",
                               "$CATF1$", "$end$", "$END$", "$DAY$", "3", "$ADULT$", "$VERSION$", "$CAT SITES$",
                               "$MANUAL$", "$INDEXNOW$", "$GET$", "$POST$", "$Rules$END$"});
    for (size_t i = 1; i < names.size(); ++i) {
        const std::string slug = std::to_string(i);
        lines.insert(lines.end(), {"$" + names[i] + "$", "http://" + slug + "/", "http://" + slug + "/add",
                                   "http://" + slug + "/cgi", "n=" + slug, i % 2 ? "$GET$" : "$POST$",
                                   "$" + names[i] + "$END$"});
    }
    return lines;
}

} // namespace

TEST(EngineDatabase, EnginesNamedLikeMarkersFindTheirOwnBlocks) {
    const Lines lines = markerNamedDatabase();
    test::TempDir home("db-marker-names");
    installDatabase(home.path(), lines);
    EngineDatabase memory, held, file;
    memory.setLines(lines);
    ASSERT_EQ(loadError(held, home.path(), kHoldAll), "(no error)");
    ASSERT_EQ(loadError(file, home.path(), kHoldNone), "(no error)");
    const Lines names = memory.engineNames();
    ASSERT_EQ(names.size(), 10u);
    for (const EngineDatabase* db : {&memory, &held, &file}) {
        EXPECT_EQ(db->layoutFault(), "");
        EXPECT_EQ(db->categorySiteNames(), Lines{"Day"});
        EXPECT_EQ(db->version(), "v1");
        EXPECT_EQ(db->engineBlock("rules").size(), 17u);
        for (size_t i = 1; i < names.size(); ++i) {
            const std::string slug = std::to_string(i);
            EXPECT_EQ(db->engineBlock(names[i]),
                      (Lines{"$" + names[i] + "$", "http://" + slug + "/", "http://" + slug + "/add",
                             "http://" + slug + "/cgi", "n=" + slug, i % 2 ? "$GET$" : "$POST$"}))
                << names[i];
        }
    }
    // Where each block stands: its own start and end lines, never a line of another.
    const auto post = memory.blockLineNumbers("POST");
    ASSERT_TRUE(post);
    EXPECT_EQ(lines[static_cast<size_t>(post->first)], "$Post$");
    EXPECT_EQ(lines[static_cast<size_t>(post->second)], "$Post$END$");
    EXPECT_EQ(memory.blockLineNumbers("Nobody"), std::nullopt);
}

TEST(EngineDatabase, ABlockIsFoundOnlyAtItsOwnStartLine) {
    struct Case {
        const char* what;
        Lines tail; // after the names "A" and "B" and an empty header
        Lines a, b; // the blocks found, start line to the line before the end line
    };
    const Case cases[] = {
        {"a start line cut short hides nothing after it",
         {"$C$", "stray", "$A$", "a", "$A$END$", "$B$", "b", "$B$END$"},
         {"$A$", "a"},
         {"$B$", "b"}},
        {"a version line short takes no start line", {"$A$", "$A$END$", "$B$", "$B$END$"}, {"$A$"}, {"$B$"}},
        {"the first block of a name counts",
         {"$A$", "1", "$A$END$", "$a$", "2", "$a$END$", "$B$", "$B$END$"},
         {"$A$", "1"},
         {"$B$"}},
        {"a block within another's is no block",
         {"$A$", "$B$", "inner", "$B$END$", "$A$END$", "$B$", "outer", "$B$END$"},
         {"$A$", "$B$", "inner", "$B$END$"},
         {"$B$", "outer"}},
        {"an end line before the start line ends nothing",
         {"$B$END$", "$B$", "b", "$B$END$", "$A$", "$A$END$"},
         {"$A$"},
         {"$B$", "b"}},
        {"a category-site section left open is no section",
         {"$CAT SITES$", "$A$", "$A$END$", "$B$", "$B$END$"},
         {"$A$"},
         {"$B$"}},
    };
    for (const auto& c : cases) {
        Lines lines{"A", "B", "$END$", "$MANUAL$", "$END$", "$VERSION$", ""};
        if (c.tail.front() != "$A$") lines.push_back(""); // the program version line, left out once
        lines.insert(lines.end(), c.tail.begin(), c.tail.end());
        test::TempDir home("db-boundary");
        installDatabase(home.path(), lines);
        EngineDatabase memory, file;
        memory.setLines(lines);
        ASSERT_EQ(loadError(file, home.path(), kHoldNone), "(no error)") << c.what;
        for (const EngineDatabase* db : {&memory, &file}) {
            EXPECT_EQ(db->engineBlock("A"), c.a) << c.what;
            EXPECT_EQ(db->engineBlock("B"), c.b) << c.what;
        }
    }
    // A name whose only start lines stand inside other blocks has no block, and the database says so.
    EXPECT_EQ(engineDatabaseFault({"A", "Post", "$END$", "$A$", "$POST$", "x", "$A$END$", "$Post$END$"}),
              "the block of engine \"Post\" has no start line $Post$ outside every other block and section that "
              "its end line follows.");
}

TEST(EngineDatabase, IndexNowEnginesAreKnownWithoutReadingTheirBlocks) {
    // What a search of the block after its start line finds, answered from the index alone.
    struct Case {
        const char* what;
        Lines tail; // after the names and the header
        bool a, b;
    };
    const Case cases[] = {
        {"a marker line in the block",
         {"$A$", "a", "$INDEXNOW$", "$POST$", "$A$END$", "$B$", "$B$END$"},
         true,
         false},
        {"letter case does not matter",
         {"$A$", "$A$END$", "$B$", "b", "$GET$", "$IndexNow$", "$B$END$"},
         false,
         true},
        {"a line between blocks is nobody's", {"$A$", "$A$END$", "$INDEXNOW$", "$B$", "$B$END$"}, false, false},
        {"a line after the end line is not the block's",
         {"$A$", "$A$END$", "$B$", "$B$END$", "$INDEXNOW$"},
         false,
         false},
        {"a line that only looks like it",
         {"$A$", "$INDEXNOW$ ", "$A$END$", "$B$", "INDEXNOW", "$B$END$"},
         false,
         false},
        {"a block within the block holds it for the outer one",
         {"$A$", "$C$", "$INDEXNOW$", "$C$END$", "$A$END$", "$B$", "$B$END$"},
         true,
         false},
        {"the start line is no marker of its own, whatever the engine's name",
         {"$A$", "$A$END$", "$B$", "$B$END$", "$IndexNow$", "http://i/", "$IndexNow$END$"},
         false,
         false},
    };
    for (const auto& c : cases) {
        Lines lines{"A", "B", "$END$", "$MANUAL$", "$INDEXNOW$", "$END$", "$VERSION$", "", ""};
        lines.insert(lines.end(), c.tail.begin(), c.tail.end());
        test::TempDir home("db-indexnow");
        installDatabase(home.path(), lines);
        EngineDatabase memory, file;
        memory.setLines(lines);
        ASSERT_EQ(loadError(file, home.path(), kHoldNone), "(no error)") << c.what;
        for (const EngineDatabase* db : {&memory, &file}) {
            EXPECT_EQ(db->isIndexNowEngine("A"), c.a) << c.what;
            EXPECT_EQ(db->isIndexNowEngine("b"), c.b) << c.what;
            EXPECT_FALSE(db->isIndexNowEngine("IndexNow")) << c.what;
            EXPECT_FALSE(db->isIndexNowEngine("Nobody")) << c.what;
            for (const auto& name : {"A", "B", "IndexNow"}) {
                const Lines block = db->engineBlock(name);
                const bool linear =
                    block.size() > 1 && findMarker(Lines(block.begin() + 1, block.end()), kIndexNowMarker) >= 0;
                EXPECT_EQ(db->isIndexNowEngine(name), linear) << c.what << ": " << name;
            }
        }
    }
}
