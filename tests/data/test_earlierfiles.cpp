// Files written by earlier versions (tests/fixtures/projects/earlier, made by their writers) open as
// they always did: read and written again, each gives back its own bytes.
#include "core/datetext.h"
#include "core/files.h"
#include "core/text.h"
#include "data/catalogue.h"
#include "data/options.h"
#include "data/projectstore.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lodestar;
namespace fs = std::filesystem;

namespace {

const fs::path kEarlier = LODESTAR_FIXTURES "/projects/earlier";
const ProjectContext kContext{{"Alpha", "Beta", "Shop", "Zeta engine"}};

// The project folder NAME of the fixtures opened from a home of its own, as the window opens it.
OpenedProject openEarlier(const test::TempDir& home, const std::string& name,
                          const ConnectionSettings& connection) {
    fs::create_directories(home / "Projects");
    fs::copy(kEarlier / name, projectDirectory(home.path(), name));
    ProjectState base;
    base.connection = connection; // the options' settings; a project file's are never read back
    return openProject(home.path(), name, kContext, base);
}

} // namespace

TEST(EarlierFiles, ProjectsOpenAsBeforeAndSaveTheSameBytes) {
    ::setenv("LC_ALL", "C", 1);
    const ConnectionSettings shopConnection{true, "proxy.local", "3128", 60, 5};
    const struct {
        const char* name;
        SaveVariant variant;
        const char* savedOn;
        ConnectionSettings connection;
    } cases[] = {
        {"Shop", SaveVariant::Save, "3/5/2026", shopConnection},
        {"Blog", SaveVariant::SaveAs, "1/2/2026", {}},
        {"Fresh", SaveVariant::SaveAs, "7/7/2026", {}},
        {"Latin", SaveVariant::Save, "2/2/2026", {}},
    };
    for (const auto& c : cases) {
        test::TempDir home("earlier-project");
        const OpenedProject opened = openEarlier(home, c.name, c.connection);
        ASSERT_EQ(opened.error, "") << c.name;
        const fs::path folder = kEarlier / c.name;
        EXPECT_EQ(joinLines(writeProjectLines(opened.state, c.variant, c.savedOn)),
                  readFile(folder / (std::string(c.name) + ".ini")))
            << c.name;
        // A cell keeps the first line of a text stored with its line breaks, as it always did.
        std::string table = readFile(folder / "ReportsList.ini");
        replaceAll(table, "line one\t\bline two", "line one");
        EXPECT_EQ(joinLines(writeReportLines(opened.table)), table) << c.name;
    }

    // What the bytes say, for one of them.
    test::TempDir home("earlier-shop");
    const ProjectState shop = openEarlier(home, "Shop", shopConnection).state;
    EXPECT_EQ(shop.profile[ProfileField::URLTitle], "Shop $SALE$ = 50% off");
    EXPECT_EQ(shop.profile[ProfileField::Key2], "boots=cheap");
    EXPECT_EQ(shop.profile.description.size(), 3u);
    EXPECT_EQ(shop.notes, (Lines{"Call Ann = the boss", "Prices: $5 - $50", "key:value"}));
    EXPECT_EQ(shop.log.size(), 2u);
    EXPECT_EQ(shop.checkedEngines, (Lines{"Alpha", "Shop", "Zeta engine"}));
    EXPECT_EQ(shop.lastModified, "3/5/2026");
    EXPECT_TRUE(shop.report.onlyThisDate);
    EXPECT_EQ(shop.report.date, (Date{2026, 2, 28}));
    EXPECT_EQ(shop.report.perPage, 25);

    // The same project written by hand: sections and keys in another order, keys in small letters, line
    // feeds alone.
    ProjectState base;
    base.connection = shopConnection;
    const auto hand = readProjectLines(readLinesFile(LODESTAR_FIXTURES "/projects/Reordered.ini"), base, kContext,
                                       "Reordered.ini");
    ASSERT_EQ(hand.error, "");
    EXPECT_TRUE(hand.state == shop);
}

TEST(EarlierFiles, OptionsOpenAsBeforeAndSaveTheSameBytes) {
    ::setenv("LC_ALL", "C", 1);
    for (const char* name : {"Options.ini", "Options-nodate.ini"}) {
        const Lines lines = readLinesFile(kEarlier / name);
        const Options options = readOptionsLines(&lines, "/t", Date{2026, 12, 12});
        EXPECT_EQ(writeOptionsLines(options), lines) << name;
    }
    const Lines lines = readLinesFile(kEarlier / "Options.ini");
    const Options options = readOptionsLines(&lines, "/t", Date{2026, 12, 12});
    EXPECT_EQ(options.installedDatabases, (Lines{"Main DB", "Other.ini"}));
    EXPECT_EQ(options.report.date, (Date{2026, 1, 31}));
    EXPECT_EQ(options.connection.connections, 8);
}
