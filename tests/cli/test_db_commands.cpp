/*
 * Drives the db subcommands of lodestar-cli through runCli in temporary folders, checking exit
 * status, stdout, stderr and the files left behind. Encrypt and decrypt round-trip text whose
 * sizes sit around 8-byte and 4096-byte boundaries. The engines subcommand lists a database built
 * with encipherDatabase. The add subcommand merges engines from a file written by
 * writeEngineDbProject into DB.ini, and the merged engines are then checked through request.
 * Failing commands must leave DB.ini unchanged and create no backup, output file or project
 * folder.
 */
#include "builder/enginedbproject.h"
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/files.h"
#include "data/enginedb.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace lodestar;

namespace {

using Result = test::CliResult;
using test::runCli;

} // namespace

TEST(CliDb, EncryptThenDecryptGivesTheTextBackByteForByte) {
    test::TempDir dir("cli-roundtrip");
    struct Case {
        size_t plain;
        size_t enciphered;
    };
    // The enciphered size is the plain size rounded down to a multiple of 8, plus 8. So 13 gives 8
    // + 8 = 16, 8 gives 16, and an empty file still gives 8.
    const Case cases[] = {{0, 8},       {1, 8},       {7, 8},       {8, 16},      {13, 16},    {16, 24},
                          {4087, 4088}, {4088, 4096}, {4095, 4096}, {4096, 4104}, {4097, 4104}};
    for (const auto& c : cases) {
        std::string text;
        for (size_t i = 0; i < c.plain; ++i)
            text += static_cast<char>((i * 31 + 7) & 0xFF); // every byte value, NUL and CR included
        writeFileAtomic(dir / "plain.txt", text);
        ASSERT_EQ(runCli({"db", "encrypt", "plain.txt", "DB.ini"}, dir.path()).status, 0);
        EXPECT_EQ(std::filesystem::file_size(dir / "DB.ini"), c.enciphered) << c.plain;
        const Result r = runCli({"db", "decrypt", "DB.ini"}, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        // EXPECT_TRUE rather than EXPECT_EQ, so a mismatch does not print binary text.
        EXPECT_TRUE(r.out == text) << c.plain << " bytes differ";
    }
}

TEST(CliDb, EnginesListsDatabaseOrderFromHome) {
    test::TempDir home("cli-engines");
    // The engine list comes first, ended by $END$, then the version block and one $name$ …
    // $name$END$ section per engine.
    const Lines db{"zeta",   "Alpha",      "$END$",   "$VERSION$", "v",          "p",
                   "$zeta$", "$zeta$END$", "$Alpha$", "h",         "$Alpha$END$"};
    writeFileAtomic(home / "DB.ini", encipherDatabase(joinLines(db)));
    const Result r = runCli({"--home", home.path().string(), "db", "engines"}, "/");
    EXPECT_EQ(r.status, 0) << r.err;
    // The listing keeps database order, not alphabetical order.
    EXPECT_EQ(r.out, "zeta\nAlpha\n");
    // Listing engines creates no Temp folder in the home.
    EXPECT_FALSE(std::filesystem::exists(home / "Temp"));
}

TEST(CliDb, FailuresAndBadUsageHaveTheirExitCodes) {
    test::TempDir dir("cli-errors");
    // Thirteen bytes is not a whole number of 8-byte blocks, so decrypting or listing must fail.
    writeFileAtomic(dir / "DB.ini", std::string(13, 'x'));
    // A folder of the user's own files is no home, and never becomes one.
    std::filesystem::create_directory(dir / "papers");
    writeFileAtomic(dir / "papers" / "notes.txt", "mine");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string stderrHas;
    };
    const Case cases[] = {
        {{"db", "decrypt", "DB.ini"}, 1, "not a positive multiple of 8"},
        {{"--home", dir.path().string(), "db", "engines"}, 1, "not a positive multiple of 8"},
        {{"db", "decrypt", "missing.ini"}, 1, "missing.ini"},
        {{"db", "encrypt", "missing.txt", "out"}, 1, "missing.txt"},
        {{"--home", (dir / "papers").string(), "db", "engines"},
         1,
         "Cannot use the folder " + (dir / "papers").string()},
        {{}, 2, "usage"},
        {{"db"}, 2, "usage"},
        {{"db", "decrypt"}, 2, "usage"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"--home"}, 2, "usage"},
    };
    for (const auto& c : cases) {
        const Result r = runCli(c.args, dir.path());
        std::string joined;
        for (const auto& a : c.args)
            joined += a + " ";
        EXPECT_EQ(r.status, c.status) << joined;
        EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << joined << ": " << r.err;
        // Failures print nothing to stdout, whatever their exit status.
        EXPECT_TRUE(r.out.empty()) << joined;
    }
    // A failed encrypt leaves no partial output file.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    // Naming the folder as --home must not create a Projects folder inside it.
    EXPECT_FALSE(std::filesystem::exists(dir / "papers" / "Projects"));
}

TEST(CliDb, AddInstallsAProjectsEnginesForTheNextRequest) {
    test::TempDir home("cli-add");
    test::writeDatabase(home.path(), {{"Alpha", "http://a/cgi", "u=$URL$", {"$GET$"}},
                                      {"Beta", "http://b/cgi", "u=$URL$", {"$GET$"}}});
    const std::string before = readFile(home / "DB.ini");
    // Learned is new, alpha replaces Alpha, Pick is a new engine with categories of its own.
    const Lines project{"Learned", "alpha", "Pick", "$END$", "$MANUAL$", "$END$", "$CAT SITES$", "Pick", "$END$",
                        "$VERSION$", "", "",
                        // Learned
                        "$Learned$", "http://l/", "http://l/add", "http://l/cgi", "u=$URL$&t=$URLTITLE$", "$POST$",
                        "$Learned$END$",
                        // alpha
                        "$alpha$", "http://a2/", "http://a2/add", "http://a2/cgi", "v=$URL$", "$GET$",
                        "$alpha$END$",
                        // Pick
                        "$Pick$", "http://p/", "http://p/add", "http://p/cgi", "c=$CATF2$", "$CATF2$", "101",
                        "Arts", "$END$", "$POST$", "$Pick$END$"};
    writeEngineDbProject(home / "Engine DB" / "Mine.ini", project);
    test::saveSite(home.path(), "Site", {}, {"Alpha", "Beta", "Learned"});
    const std::string h = home.path().string();

    // Failures change nothing.
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* stderrHas;
    };
    const Case cases[] = {
        {{"db", "add", "Engine DB/Mine.ini", "Learned", "Zeta"},
         1,
         "\"Zeta\" is not an engine of Engine DB/Mine.ini."},
        {{"db", "add", "Engine DB/Gone.ini"}, 1, "Gone.ini"},
        {{"db", "add"}, 2, "PROJECT is required"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--home", h};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = runCli(args, "/");
        EXPECT_EQ(r.status, c.status) << c.stderrHas;
        EXPECT_NE(r.err.find(c.stderrHas), std::string::npos) << r.err;
        // Every failure leaves DB.ini byte for byte as before and writes no backup.
        EXPECT_EQ(readFile(home / "DB.ini"), before);
        EXPECT_FALSE(std::filesystem::exists(home / "DB.ini.bak"));
    }

    // The project is found in the home from any folder; its file named from the caller's folder too.
    Result r = runCli({"--home", h, "db", "add", "Engine DB/Mine.ini", "learned"}, "/");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "added Learned\n");
    EXPECT_EQ(readFile(home / "DB.ini.bak"), before);
    r = runCli({"--home", h, "db", "engines"}, "/");
    // A new engine is appended after the existing ones.
    EXPECT_EQ(r.out, "Alpha\nBeta\nLearned\n");
    r = runCli({"--home", h, "request", "Site", "Learned"}, "/");
    EXPECT_EQ(r.status, 0) << r.err;
    // Only the first block of the request output, up to the first blank line, is compared.
    // $URLTITLE$ becomes "My+Site", so spaces are encoded as '+'.
    EXPECT_EQ(r.out.substr(0, r.out.find("\n\n")),
              "Learned\nhttp://l/\nhttp://l/add\nhttp://l/"
              "cgi\nu=http%3A%2F%2Fwww%2Esite%2Ecom%2F&t=My+Site\n$POST$\nNone");

    r = runCli({"--home", h, "db", "add", (home / "Engine DB" / "Mine.ini").string()}, "/");
    EXPECT_EQ(r.status, 0) << r.err;
    // With no engine names, every engine of the project is merged: Pick is new, while Learned and
    // alpha replace existing entries.
    EXPECT_EQ(r.out, "added Pick\nreplaced Learned\nreplaced Alpha\n");
    r = runCli({"--home", h, "request", "Site", "Alpha"}, "/");
    // The replacement keeps the database spelling "Alpha" but takes alpha's URLs and data line.
    EXPECT_EQ(r.out.substr(0, r.out.find("\n\n")),
              "Alpha\nhttp://a2/\nhttp://a2/add\nhttp://a2/cgi\nv=http%3A%2F%2Fwww%2Esite%2Ecom%2F\n$GET$\nNone");
    // The project has chosen no category of Pick's: refused until it does.
    r = runCli({"--home", h, "request", "Site", "Pick", "--json"}, "/");
    // A refusal is still exit status 0 for a single request.
    EXPECT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc.at("outcome"), "refused");
    EXPECT_EQ(doc.at("reason"), "no category chosen");
}
