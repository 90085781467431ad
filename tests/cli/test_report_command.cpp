/*
 * Tests the command line's report command: each test builds a home with an engine database, a
 * saved site and a report table of recorded results, then runs the program through runCli. It
 * checks the exit status, the printed output and the report files. The html kind uses the home's
 * Templates pair, and --output moves either kind to a path relative to the caller's working
 * directory.
 */
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/files.h"
#include "core/lines.h"
#include "data/catalogue.h"
#include "data/reporttable.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace lodestar;
using test::runCli;

TEST(CliReport, WritesTheHtmlPagesWithTheDefaultTemplate) {
    test::TempDir home("cli-html");
    test::writeDatabase(home.path(),
                        {{"Alpha", "http://a/cgi", "x=1", {"$GET$"}}, {"Beta", "http://b/cgi", "x=1", {"$GET$"}}});
    test::saveSite(home.path(), "Site", {}, {"Alpha", "Beta"});
    ReportTable table = rebuildReportTable({"Alpha", "Beta"});
    // Alpha passes and Beta fails with a reason that holds markup, so the page below must show
    // that reason escaped and one count each of submitted and failed.
    recordRunResults(table, {"Alpha"}, {"Beta", "500::<b>down</b>"}, "3/2/2026");
    const auto dir = projectDirectory(home.path(), "Site");
    saveReportTable(dir / "ReportsList.ini", table);
    // The project keeps no template path, so the home's default pair is used.
    std::filesystem::copy(std::filesystem::path(LODESTAR_FIXTURES) / "../../assets/Templates", home / "Templates");

    // The html kind prints only the path of the page it wrote, Report_1.html beside the project
    // file.
    auto r = runCli({"--home", home.path().string(), "report", "html", "Site"}, "/");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (dir / "Report_1.html").string() + "\n");
    EXPECT_EQ(r.err, "");
    const std::string page = readFile(dir / "Report_1.html");
    for (const char* part : {"My Site", ">Alpha</a>", ">Beta</a>", "500::&lt;b&gt;down&lt;/b&gt;",
                             "<b>1</b>submitted", "<b>1</b>failed"})
        EXPECT_NE(page.find(part), std::string::npos) << part;

    // Without the template pair the html report fails with status 1, printing nothing on stdout;
    // an unknown kind such as pdf exits with 2.
    std::filesystem::remove_all(home / "Templates");
    r = runCli({"--home", home.path().string(), "report", "html", "Site"}, "/");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "lodestar-cli: Could not open HTML Template.\n");
    EXPECT_EQ(runCli({"--home", home.path().string(), "report", "pdf", "Site"}, "/").status, 2);
}

TEST(CliReport, OutputPutsTheReportElsewhere) {
    test::TempDir home("cli-output"), elsewhere("cli-output-to");
    test::writeDatabase(home.path(), {{"Alpha", "http://a/cgi", "x=1", {"$GET$"}}});
    test::saveSite(home.path(), "Site", {}, {"Alpha"});
    ReportTable table = rebuildReportTable({"Alpha"});
    recordRunResults(table, {"Alpha"}, {}, "3/2/2026");
    const auto dir = projectDirectory(home.path(), "Site");
    saveReportTable(dir / "ReportsList.ini", table);
    std::filesystem::copy(std::filesystem::path(LODESTAR_FIXTURES) / "../../assets/Templates", home / "Templates");
    const auto cli = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"--home", home.path().string(), "report"});
        return runCli(args, elsewhere.path()); // a relative --output is the caller's
    };

    auto r = cli({"html", "Site", "--output", "."});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (elsewhere / "Report_1.html").string() + "\n");
    EXPECT_NE(readFile(elsewhere / "Report_1.html").find(">Alpha</a>"), std::string::npos);
    r = cli({"txt", "Site", "-o", "r.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Report Saved to: " + (elsewhere / "r.txt").string() + "\n");
    // With "-" the text report goes to stdout, and it must match the r.txt written before, line
    // for line.
    r = cli({"txt", "Site", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Alpha"), std::string::npos) << r.out;
    EXPECT_EQ(splitLines(readFile(elsewhere / "r.txt")), splitLines(r.out));
    // Redirected output leaves neither default report in the project directory.
    EXPECT_FALSE(std::filesystem::exists(dir / "Report.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Report_1.html"));

    // A missing parent directory is not created, so the run fails with 1 and names that directory.
    r = cli({"txt", "Site", "-o", "missing/r.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Cannot write the report into " + (elsewhere / "missing").string()), std::string::npos)
        << r.err;
}
