/*
 * Tests how the options file is read and written as lines. readOptionsLines turns key=value lines
 * into an Options with report settings, connection settings and the installed databases listed
 * between DBList and END. It takes the home path for the default template and today's date for the
 * report date. writeOptionsLines turns an Options back into lines. The tests cover a full round
 * trip, reading that stops at the first bad value, the fallback user agent, clamping and any-case
 * keys, and database names that look like settings. Every test sets LC_ALL to C before it reads.
 */
#include "core/files.h"
#include "core/programversion.h"
#include "data/options.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lodestar;

namespace {

// A fixed "today" makes the computed report date testable: with the date box off the reader
// returns exactly this date.
const Date kToday{2026, 12, 12};
// Home directory under which the default template, Templates/Regular_1.html, is found.
const std::filesystem::path kHome = "/opt/lodestar";

// Reads lines with the fixed home and today, so tests only vary the lines.
Options read(const Lines& lines) {
    return readOptionsLines(&lines, kHome, kToday);
}

// Tests replace entries by index: 8 PerPage, 9 RDateCheck, 10 RDate, 11 RTemplate, 15 Time, 16
// Conn, 17 Agent, 20 the blank inside the list. A value of 1 in EngineURL, Reason and Failed sets
// the matching no... flag.
const Lines kFull{"RName=Me",
                  "RPTitle=Page",
                  "RHTitle=Head",
                  "RSTitle=Sub",
                  "EngineURL=1",
                  "SubmitURL=0",
                  "Reason=1",
                  "Failed=1",
                  "PerPage=30",
                  "RDateCheck=1",
                  "RDate=2/3/2026",
                  "RTemplate=/t/Mine.html",
                  "Proxy=1",
                  "Server=proxy",
                  "Port=8080",
                  "Time=45",
                  "Conn=7",
                  "Agent=Mine/2.0 (X; y=z)",
                  "DBList",
                  "Main",
                  "",
                  "Extra",
                  "END"};

} // namespace

TEST(Options, FullFileRoundTripsByteForByte) {
    ::setenv("LC_ALL", "C", 1);
    const Options o = read(kFull);
    EXPECT_EQ(o.report.name, "Me");
    EXPECT_TRUE(o.report.noEngineURL && o.report.noReason && o.report.noFailed && !o.report.noSubmitURL);
    EXPECT_EQ(o.report.perPage, 30);
    EXPECT_TRUE(o.report.onlyThisDate);
    EXPECT_EQ(o.report.date, (Date{2026, 2, 3}));
    EXPECT_EQ(o.connection.server, "proxy");
    EXPECT_EQ(o.connection.timeout, 45);
    EXPECT_EQ(o.connection.connections, 7);
    EXPECT_EQ(o.connection.userAgent, "Mine/2.0 (X; y=z)");
    EXPECT_EQ(o.installedDatabases, (Lines{"Main", "Extra"}));
    Lines expected = kFull;
    expected.erase(expected.begin() + 20); // the empty line inside the list is not kept
    // The writer puts one blank line before END, so the expected tail is "Main", "Extra", "",
    // "END".
    expected.insert(expected.end() - 1, "");
    EXPECT_EQ(writeOptionsLines(o), expected);
}

TEST(Options, ReadingStopsSilentlyAtTheFirstValueThatDoesNotParse) {
    ::setenv("LC_ALL", "C", 1);
    // With no lines at all, every field takes its default.
    const Options defaults = readOptionsLines(nullptr, kHome, kToday);
    EXPECT_EQ(defaults.report.date, (Date{2002, 9, 1}));
    EXPECT_EQ(defaults.report.templatePath, "/opt/lodestar/Templates/Regular_1.html");
    EXPECT_EQ(defaults.report.perPage, 50);
    EXPECT_EQ(defaults.connection.timeout, 40);
    EXPECT_EQ(defaults.connection.connections, 20);
    EXPECT_EQ(defaults.connection.userAgent, defaultUserAgent());

    // A value that is not a number and a key that is missing at index 8 both end reading at
    // PerPage.
    for (const char* perPage : {"PerPage=abc", "NoPerPage=1"}) {
        Lines lines = kFull;
        lines[8] = perPage;
        const Options o = read(lines);
        EXPECT_EQ(o.report.name, "Me") << perPage; // the four titles and check boxes are applied
        EXPECT_EQ(o.report.subTitle, "Sub");
        EXPECT_TRUE(o.report.noFailed);
        EXPECT_EQ(o.report.perPage, 50) << perPage; // nothing after them
        EXPECT_FALSE(o.report.onlyThisDate);
        EXPECT_EQ(o.report.date, (Date{2002, 9, 1}));
        EXPECT_EQ(o.report.templatePath, defaults.report.templatePath);
        EXPECT_FALSE(o.connection.useProxy);
        EXPECT_EQ(o.connection.timeout, 40);
        EXPECT_TRUE(o.installedDatabases.empty());
        EXPECT_EQ(o.connection.userAgent, "Mine/2.0 (X; y=z)") << perPage; // read on its own
    }
    // A bad RDate at index 10 ends reading after PerPage, which keeps 30, and before RTemplate,
    // which keeps its default.
    Lines badDate = kFull;
    badDate[10] = "RDate=tomorrow";
    EXPECT_EQ(read(badDate).report.templatePath, defaults.report.templatePath);
    EXPECT_EQ(read(badDate).report.perPage, 30);
}

TEST(Options, AMissingOrEmptyUserAgentIsTheProgramsOwn) {
    ::setenv("LC_ALL", "C", 1);
    const std::string agent = defaultUserAgent();
    // The fallback agent starts with "Mozilla/5.0 (" and ends with " Lodestar/" and the program
    // version.
    EXPECT_EQ(agent.rfind("Mozilla/5.0 (", 0), 0u);
    const std::string ours = " Lodestar/" + std::string(kProgramVersion);
    ASSERT_GT(agent.size(), ours.size());
    EXPECT_EQ(agent.substr(agent.size() - ours.size()), ours);
    // An empty value and a missing key, both at index 17, give the fallback.
    for (const char* line : {"Agent=", "NoAgent=1"}) {
        Lines lines = kFull;
        lines[17] = line;
        const Options o = read(lines);
        EXPECT_EQ(o.connection.userAgent, agent) << line;
        // The fallback is then written out in full, not left empty.
        EXPECT_EQ(writeOptionsLines(o)[17], "Agent=" + agent) << line;
    }
}

TEST(Options, ValuesAreClampedAndKeysFoundInAnyCase) {
    ::setenv("LC_ALL", "C", 1);
    Lines lines = kFull;
    lines[0] = "rname=Shop";
    // Time=500 clamps to 200, Conn=50 to 20 and PerPage=-4 to 0; Conn=0 later becomes 1.
    lines[15] = "Time=500";
    lines[16] = "Conn=50";
    lines[8] = "PerPage=-4";
    // With the box off, the date comes from today even though an RDate line follows.
    lines[9] = "RDateCheck=0";
    // An empty template falls back to the path under home.
    lines[11] = "RTemplate=";
    Options o = read(lines);
    EXPECT_EQ(o.report.name, "Shop");
    EXPECT_EQ(o.connection.timeout, 200);
    EXPECT_EQ(o.connection.connections, 20);
    EXPECT_EQ(o.report.perPage, 0);
    EXPECT_FALSE(o.report.onlyThisDate);
    EXPECT_EQ(o.report.date, kToday);
    EXPECT_EQ(o.report.templatePath, "/opt/lodestar/Templates/Regular_1.html");
    // Only the first '=' splits key from value, so the name is "a=b".
    lines[0] = "RName=a=b";
    lines[16] = "Conn=0";
    o = read(lines);
    EXPECT_EQ(o.report.name, "a=b");
    EXPECT_EQ(o.connection.connections, 1);

    o.installedDatabases.clear();
    const Lines written = writeOptionsLines(o);
    // An empty list is still written as DBList, a blank line, then END.
    EXPECT_EQ(Lines(written.end() - 3, written.end()), (Lines{"DBList", "", "END"}));
    for (const auto& line : written)
        EXPECT_NE(line.rfind("RDate", 0), 0u) << line; // no date lines while the option is off
}

TEST(Options, InstalledDatabasesAreNamesNeverSettings) {
    ::setenv("LC_ALL", "C", 1);
    // Names of installed databases that read as settings or as the list's own lines.
    const Lines names{"RDateCheck=1", "RDate=1/1/2020", "PerPage=abc", "END", "DBList", "", "\x1b", "Main=DB"};
    Options options = read(kFull);
    options.report.onlyThisDate = false; // the date box is off: no RDateCheck line of its own
    options.installedDatabases = names;
    // The writer must keep these names from reading back as settings or as the list's DBList/END
    // lines; a second write gives the same lines.
    const Lines written = writeOptionsLines(options);
    const Options again = read(written);
    EXPECT_EQ(again.installedDatabases, names);
    EXPECT_FALSE(again.report.onlyThisDate);
    EXPECT_EQ(again.report.date, kToday);
    EXPECT_EQ(again.report.perPage, 30);
    EXPECT_EQ(writeOptionsLines(again), written);

    // A file an earlier version wrote with such a name unescaped: the name is still not a setting.
    Lines earlier = kFull;
    // Removes indices 9 and 10, which hold RDateCheck and RDate.
    earlier.erase(earlier.begin() + 9, earlier.begin() + 11); // no RDateCheck, no RDate
    // Puts both lines inside the database list, just before END.
    earlier.insert(earlier.end() - 1, {"RDateCheck=1", "RDate=1/1/2020"});
    const Options old = read(earlier);
    // Inside the list they are names only, so the date box stays off.
    EXPECT_FALSE(old.report.onlyThisDate);
    EXPECT_EQ(old.installedDatabases, (Lines{"Main", "Extra", "RDateCheck=1", "RDate=1/1/2020"}));
}
