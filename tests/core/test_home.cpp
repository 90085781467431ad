/*
 * Checks how the data home is found, seeded, entered and accepted. locateHome takes an explicit
 * folder first, then LODESTAR_HOME, then an absolute XDG_DATA_HOME plus lodestar, then HOME's
 * .local/share/lodestar, and it creates nothing. seedHome copies only the shipped files the home
 * lacks and makes the Projects, Templates and Engine DB folders. enterHome creates and seeds the
 * home, then makes it the current directory, and prepareNamedHome refuses a folder holding files
 * of other kinds. Environment changes are scoped so that each test puts the variables back.
 */
#include "core/files.h"
#include "core/home.h"
#include "support/errortext.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <vector>

using namespace lodestar;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // old_ tells an unset variable from an empty one, so the destructor restores either exactly; a
    // nullopt value unsets the variable.
    ScopedEnv(const char* name, const std::optional<std::string>& value)
        : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

} // namespace

TEST(Home, LocatedInTheOrderNamedEnvironmentUserData) {
    test::TempDir dir("home-locate");
    struct Case {
        const char* what;
        fs::path explicitHome;
        std::optional<std::string> lodestarHome, xdg, home;
        fs::path expected;
    };
    const std::string xdg = (dir / "xdg").string(), user = (dir / "user").string();
    // Each case takes away the source that won the case before it, so the order of precedence can
    // be read off case by case.
    const Case cases[] = {
        {"--home wins", dir / "named", (dir / "env").string(), xdg, user, dir / "named"},
        {"then LODESTAR_HOME", {}, (dir / "env").string(), xdg, user, dir / "env"},
        {"an empty LODESTAR_HOME counts as none", {}, "", xdg, user, dir / "xdg" / "lodestar"},
        // The test program's folder holds no DB.ini, so it is no home.
        {"then XDG_DATA_HOME", {}, std::nullopt, xdg, user, dir / "xdg" / "lodestar"},
        {"else ~/.local/share", {}, std::nullopt, std::nullopt, user, dir / "user" / ".local/share/lodestar"},
        {"a relative XDG_DATA_HOME is ignored",
         {},
         std::nullopt,
         "rel",
         user,
         dir / "user" / ".local/share/lodestar"},
    };
    for (const auto& c : cases) {
        // All three variables are set for every case and restored at the end of each iteration, so
        // no case sees the values of another.
        ScopedEnv a("LODESTAR_HOME", c.lodestarHome), b("XDG_DATA_HOME", c.xdg), h("HOME", c.home);
        EXPECT_EQ(locateHome(c.explicitHome), c.expected) << c.what;
    }
    // A relative explicit home is resolved against the current directory.
    EXPECT_EQ(locateHome("relative"), fs::current_path() / "relative");
    // Finding creates nothing.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Home, SeedingAddsWhatIsMissingAndNeverTouchesTheUsersFiles) {
    test::TempDir dir("home-seed");
    const auto shared = dir / "share";
    fs::create_directories(shared / "Templates");
    writeFileAtomic(shared / "DB.ini", "shipped db");
    writeFileAtomic(shared / "Help.html", "shipped help");
    writeFileAtomic(shared / "Templates" / "Regular_1.html", "shipped template");
    const auto home = dir / "home";

    // A first seeding copies the shipped files and makes the three folders.
    seedHome(home, shared);
    EXPECT_EQ(readFile(home / "DB.ini"), "shipped db");
    EXPECT_EQ(readFile(home / "Templates" / "Regular_1.html"), "shipped template");
    for (const char* folder : {"Projects", "Templates", "Engine DB"})
        EXPECT_TRUE(fs::is_directory(home / folder)) << folder;

    // The user changes a template, updates the database and deletes the help page; a newer
    // installation ships a new template.
    writeFileAtomic(home / "Templates" / "Regular_1.html", "my template");
    writeFileAtomic(home / "DB.ini", "updated db");
    fs::remove(home / "Help.html");
    writeFileAtomic(shared / "Templates" / "Regular_1.html", "newer template");
    writeFileAtomic(shared / "Templates" / "Compact_1.html", "new template");
    // A second seeding keeps the files the user already has, even where the installation ships a
    // newer one, and adds only what is missing.
    seedHome(home, shared);
    EXPECT_EQ(readFile(home / "Templates" / "Regular_1.html"), "my template");
    EXPECT_EQ(readFile(home / "DB.ini"), "updated db");
    EXPECT_EQ(readFile(home / "Help.html"), "shipped help");
    EXPECT_EQ(readFile(home / "Templates" / "Compact_1.html"), "new template");

    // A dangling link of the user's counts as a file of theirs too.
    fs::create_symlink(dir / "nowhere", home / "Templates" / "Compact_2.html");
    // A dangling link is no file to fs::exists, yet seeding must leave it in place.
    writeFileAtomic(shared / "Templates" / "Compact_2.html", "x");
    seedHome(home, shared);
    EXPECT_TRUE(fs::is_symlink(home / "Templates" / "Compact_2.html"));

    // No installation to seed from: only the folders.
    seedHome(dir / "bare", dir / "no-share");
    // Without an installation folder, seeding still makes the folders but copies nothing.
    EXPECT_TRUE(fs::is_directory(dir / "bare" / "Projects"));
    EXPECT_FALSE(fs::exists(dir / "bare" / "DB.ini"));
}

TEST(Home, EnteringAFreshUserHomeCreatesIt) {
    test::TempDir dir("home-enter");
    // enterHome changes the current directory, so it is put back at the end and later tests run
    // where they started.
    const auto before = fs::current_path();
    {
        // Neither deep nor xdg exists yet, so entering must create every folder on the way.
        ScopedEnv a("LODESTAR_HOME", std::nullopt), b("XDG_DATA_HOME", (dir / "deep" / "xdg").string());
        enterHome();
        EXPECT_EQ(homeDir(), dir / "deep" / "xdg" / "lodestar");
        // Entering makes the home the current directory.
        EXPECT_EQ(fs::current_path(), homeDir());
        EXPECT_TRUE(fs::is_directory(homeDir() / "Projects"));
    }
    // A named home that does not exist yet is made and seeded like the user's.
    fs::create_directory(dir / "share");
    writeFileAtomic(dir / "share" / "DB.ini", "shipped db");
    enterHome(dir / "named" / "new", dir / "share");
    EXPECT_EQ(homeDir(), dir / "named" / "new");
    EXPECT_EQ(readFile(homeDir() / "DB.ini"), "shipped db");
    // A user home that cannot be made says where and why.
    writeFileAtomic(dir / "file", "");
    {
        // XDG_DATA_HOME names a regular file, so the home beneath it cannot be created, and the
        // message must name that path.
        ScopedEnv a("LODESTAR_HOME", std::nullopt), b("XDG_DATA_HOME", (dir / "file").string());
        EXPECT_NE(test::errorText([] { enterHome(); }).find("Cannot create the folder " + (dir / "file").string()),
                  std::string::npos);
    }
    fs::current_path(before);
}

TEST(Home, ANamedFolderIsMadeAHomeOnlyWhenNothingOfTheUsersIsInIt) {
    test::TempDir dir("home-named");
    const auto share = dir / "share";
    fs::create_directories(share / "Templates");
    writeFileAtomic(share / "DB.ini", "shipped db");
    writeFileAtomic(share / "Templates" / "Regular_1.html", "shipped template");
    struct Case {
        const char* what;
        std::vector<std::string> files; // in the folder before; "NAME/" is a folder, "" the folder alone
        bool refused;
        std::string database; // DB.ini after
    };
    // The cases show that notes.txt beside Projects/ is refused but accepted beside DB.ini, that a
    // shipped template's name is enough for a home without its database, and that an existing
    // DB.ini is kept.
    const Case cases[] = {
        {"a new folder", {}, false, "shipped db"},
        {"an empty folder", {""}, false, "shipped db"},
        {"a home of its own", {"DB.ini", "Projects/", "notes.txt"}, false, "mine"},
        {"a home that lost its database", {"Projects/", "Templates/Regular_1.html"}, false, "shipped db"},
        {"a folder of other files", {"notes.txt", "Projects/"}, true, ""},
        {"a folder with a folder of its own", {"Photos/"}, true, ""},
    };
    for (const auto& c : cases) {
        const auto home = dir / "homes" / c.what;
        for (const auto& file : c.files) {
            // The parent of home/"" is home and the parent of home/"Photos/" is home/Photos, so
            // one call makes the folder itself, a named subfolder, or a file's folder.
            fs::create_directories((home / file).parent_path());
            // Only plain files are written, and DB.ini gets "mine" so that a kept database can be
            // told from the shipped one.
            if (!file.empty() && !file.ends_with('/'))
                writeFileAtomic(home / file, file == "DB.ini" ? "mine" : "the user's");
        }
        // errorText gives "(no error)" when the call returns normally, as the accepted cases
        // expect.
        const std::string error = test::errorText([&] { prepareNamedHome(home, share); });
        if (c.refused) {
            EXPECT_NE(error.find("Cannot use the folder " + home.string() + " as the home"), std::string::npos)
                << c.what << ": " << error;
            EXPECT_FALSE(fs::exists(home / "DB.ini")) << c.what;
            // A refused folder is left as it was found, with no database and no Engine DB.
            EXPECT_FALSE(fs::exists(home / "Engine DB")) << c.what;
            continue;
        }
        EXPECT_EQ(error, "(no error)") << c.what;
        EXPECT_EQ(readFile(home / "DB.ini"), c.database) << c.what;
        EXPECT_TRUE(fs::is_directory(home / "Projects")) << c.what;
    }
    // A file in the folder's place is refused with what is wrong.
    writeFileAtomic(dir / "a file", "x");
    // A regular file at the folder's path is refused, and the message names it.
    EXPECT_NE(test::errorText([&] { prepareNamedHome(dir / "a file", share); }).find("a file"), std::string::npos);
}

TEST(Files, WriteNewFileNeverReplaces) {
    test::TempDir dir("new-file");
    EXPECT_TRUE(writeNewFile(dir / "a", "first"));
    // An existing file makes writeNewFile return false and keeps the first contents.
    EXPECT_FALSE(writeNewFile(dir / "a", "second"));
    EXPECT_EQ(readFile(dir / "a"), "first");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "a").c_str(), &info), 0);
    // The permission bits are 0644: the owner reads and writes, group and others only read.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_NE(test::errorText([&] { writeNewFile(dir / "none" / "b", "x"); }).find("none/b"), std::string::npos);
    // No temporaries are left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}
