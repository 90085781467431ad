/*
 * Checks generateHtmlReport, which turns a ReportTable of engine results into numbered
 * Report_N.html pages in a project directory, using a template pair: one file for page 1 and its
 * "_2" partner for later pages. The Generation fixture builds a temporary project with a
 * four-engine EngineDatabase and a four-row table, runs one generation and records every progress
 * call. Tests then compare whole pages with golden files, count the "<tr>" lines of a page, or
 * check the failure text and messages the report returns. Tests cover paging, placeholder filling,
 * row selection, HTML escaping, and refusals of bad settings, missing templates or an unwritable
 * directory.
 */
#include "core/files.h"
#include "core/text.h"
#include "report/htmlreport.h"
#include "report/htmltemplate.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <regex>

using namespace lodestar;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(LODESTAR_FIXTURES) / "html";
// The templates shipped with the program, reached from the fixtures directory by a relative path.
const std::filesystem::path kTemplates = std::filesystem::path(LODESTAR_FIXTURES) / "../../assets/Templates";
// Passed to every generation as today's date, so golden pages compare equal on any day.
constexpr const char* kToday = "3/9/2026";

// Engines with a home page and a submit page each; "Nowhere" has no block.
EngineDatabase engineDatabase() {
    // The first section names the four engines up to $END$, and two more sections are empty. The
    // loop below then adds a block per engine between $Name$ and $Name$END$, whose first two lines
    // are the addresses the row tests expect in the home and submit columns.
    Lines lines{"Alpha", "Beta", "Delta", "Gamma", "$END$", "$MANUAL$", "$END$", "$CAT SITES$", "$END$"};
    for (const std::string name : {"Alpha", "Beta", "Delta", "Gamma"})
        lines.insert(lines.end(), {"$" + name + "$", "http://" + toLowerAscii(name) + ".example/",
                                   "http://" + toLowerAscii(name) + ".example/add", "http://x/cgi", "u=$URL$",
                                   "$GET$", "$" + name + "$END$"});
    EngineDatabase db;
    db.setLines(lines);
    return db;
}

// The Part's paging example: three passes and one failure, in table order.
ReportTable pagingTable() {
    // Delta, third in the table, is the only row with a reason text; it is the failure the paging
    // test expects on page two.
    return {{},
            {{"Alpha", "3/1/2026", "1", "0", ""},
             {"Beta", "3/2/2026", "2", "1", ""},
             {"Delta", "3/2/2026", "0", "3", "404::Not Found"},
             {"Gamma", "3/3/2026", "1", "0", ""}}};
}

// A project directory with everything a generation reads; tests change what they need.
struct Generation {
    test::TempDir dir{"html-report"};
    EngineDatabase db = engineDatabase();
    ReportTable table = pagingTable();
    Profile profile;
    ReportSettings settings;
    // projectDir is created in the constructor; tests may change or clear it before run() to test
    // a missing or empty project.
    std::filesystem::path projectDir = dir.path() / "Projects" / "Shop";
    // Every (position, most) pair the generation reported, in order.
    std::vector<std::pair<int, int>> progress;

    Generation(const std::string& templateName, int perPage) {
        std::filesystem::create_directories(projectDir);
        // templateName is taken from the fixtures directory; tests that build their own templates
        // overwrite templatePath afterwards.
        settings.templatePath = (kFixtures / templateName).string();
        settings.perPage = perPage;
        settings.pageTitle = "Shop report";
    }
    HtmlReport run(const HtmlReportProgress& onProgress = {}) {
        // The callback records first and then forwards, so a test can act between pages, such as
        // deleting the second-page template.
        return generateHtmlReport({table, db, profile, settings, projectDir, kToday}, [&](int position, int most) {
            progress.emplace_back(position, most);
            if (onProgress) onProgress(position, most);
        });
    }
    std::string page(int n) const { return readFile(projectDir / ("Report_" + std::to_string(n) + ".html")); }
    bool hasPage(int n) const {
        return std::filesystem::exists(projectDir / ("Report_" + std::to_string(n) + ".html"));
    }
    // The lines of page n that hold a row (they start with "<tr>").
    Lines rows(int n) const {
        Lines out;
        for (const auto& line : splitLines(page(n)))
            if (line.rfind("<tr>", 0) == 0) out.push_back(line);
        return out;
    }
    // Appending "" adds a trailing separator, so the expected text ends with one.
    std::string closing() const { return "Report Saved to: " + (projectDir / "").string(); }
};

// Golden pages are kept with LF line ends; pages are written with CR LF.
std::string golden(const std::string& name) {
    std::string text = readFile(kFixtures / name);
    // Every LF becomes CR LF, so golden files must hold no CR of their own, or it would be
    // doubled.
    replaceAll(text, "\n", "\r\n");
    return text;
}

std::vector<std::string> texts(const HtmlReport& report) {
    std::vector<std::string> out;
    for (const auto& m : report.messages)
        out.push_back(m.text);
    return out;
}

} // namespace

TEST(HtmlReport, PagingTurnsThroughTheBlocksAndRestartsForFailures) {
    // Page size 2: passes Alpha and Beta from blocks A and B; then Gamma from A and the failure Delta
    // from A again, on the second page made from the "_2.htm" template.
    Generation g("paging_1.html", 2);
    // Paging with two rows per page over four rows gives two pages.
    const HtmlReport report = g.run();
    EXPECT_EQ(report.failure, "");
    EXPECT_EQ(report.pages, (std::vector<std::filesystem::path>{g.projectDir / "Report_1.html",
                                                                g.projectDir / "Report_2.html"}));
    EXPECT_EQ(g.page(1), golden("paging.Report_1.html"));
    EXPECT_EQ(g.page(2), golden("paging.Report_2.html"));
    EXPECT_FALSE(g.hasPage(3));
    // Progress is reported before the first page and after each page: 0, 2 and 4 of 4 rows.
    EXPECT_EQ(g.progress, (std::vector<std::pair<int, int>>{{0, 4}, {2, 4}, {4, 4}}));
    ASSERT_EQ(report.messages.size(), 1u);
    EXPECT_EQ(report.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(report.messages[0].buttons, MessageButtons::OkOpen) << "pages were written: Open shows the first";
    EXPECT_EQ(report.messages[0].text, g.closing());
}

TEST(HtmlReport, ATemplateWithout_1htmServesEveryPage) {
    // "rows.html" has no "_1.htm" in its name, so the second-page path is the same file; with 3
    // per page the four rows split 3 and 1.
    Generation g("rows.html", 3);
    EXPECT_EQ(g.run().failure, "");
    EXPECT_EQ(g.rows(1).size(), 3u);
    EXPECT_EQ(g.rows(2).size(), 1u);
    // Delta, the failure, ends up on page 2 after the three passes.
    EXPECT_NE(g.page(2).find("<td>No</td><td>Delta</td>"), std::string::npos);
    EXPECT_EQ(secondPageTemplatePath("/t/Blue_1.html"), "/t/Blue_2.html");
    EXPECT_EQ(secondPageTemplatePath("/t/Blue.html"), "/t/Blue.html");
    // Every "_1.htm" becomes "_2.htm", but the match keeps case, so "_1.HTML" stays as it is.
    EXPECT_EQ(secondPageTemplatePath("/t_1.htm/x_1.HTML"), "/t_2.htm/x_1.HTML"); // every "_1.htm", case kept
}

TEST(HtmlReport, BlocksBeyondTheFourthAndRepeatedPlaceholdersStayInThePage) {
    // Block 2 is empty and passed over; a second $ENGINE$ stays literal; a second $DATE$ becomes
    // today's date; the fifth block stays with its marker lines.
    Generation g("blocks.html", 10);
    // Delta becomes a pass, so every row is a pass.
    g.table.rows[2] = {"Delta", "3/4/2026", "1", "0", ""};
    EXPECT_EQ(g.run().failure, "");
    EXPECT_EQ(g.page(1), golden("blocks.Report_1.html"));
}

TEST(HtmlReport, PagePlaceholdersFillEveryOccurrenceInOnePass) {
    Generation g("page.html", 1);
    g.table.rows.resize(1);
    // Appending "" gives projectDir a trailing separator.
    g.projectDir /= ""; // a directory path ending with a separator still names the project
    auto& p = g.profile;
    using F = ProfileField;
    // Each profile field holds its own key, so the golden page shows which placeholder took which
    // field.
    for (int i = 0; i < kProfileFieldCount; ++i)
        p.text[static_cast<size_t>(i)] = std::string(profileKey(static_cast<F>(i)));
    p[F::Company] = "<b>A & B</b>"; // the user's own text goes in as typed
    p.description = {"First line", "Second line"};
    p.siteType = 1;
    g.settings.name = "Ann";
    g.settings.headerTitle = "Title $HTITLE$";       // not searched again for itself
    g.settings.subTitle = "for $COMPANY$ $PROJECT$"; // nor for any other placeholder
    EXPECT_EQ(g.run().failure, "");
    EXPECT_EQ(g.page(1), golden("page.Report_1.html"));
}

TEST(HtmlReport, TitlesMadeOfPlaceholdersGoInAsTheyStand) {
    // Filling again what was just filled would grow the page with the fourth power of the count.
    Generation g("page.html", 1);
    std::string title;
    // 40 repeats of four placeholders make 160 placeholders in each of four titles.
    for (int i = 0; i < 40; ++i)
        title += "$PAGETITLE$$HTITLE$$HSTITLE$$URL$";
    g.settings.pageTitle = g.settings.headerTitle = g.settings.subTitle = g.profile[ProfileField::URL] = title;
    EXPECT_EQ(g.run().failure, "");
    const std::string page = g.page(1);
    // A page filled again and again would be far larger; this bound leaves room only for a single
    // fill.
    EXPECT_LT(page.size(), 20000u);
    // The title appears literally inside h1, its placeholders not filled.
    EXPECT_NE(page.find("<h1>" + title + "</h1>"), std::string::npos);
}

TEST(HtmlReport, RowsTakenAndFilledByTheSettings) {
    const ReportTable table{{},
                            {{"Alpha", "3/2/2026", "1", "0", ""},
                             {"Beta", "", "4", "0", ""}, // a pass without a date is never listed
                             {"Delta", "", "0", "1", "Time Out"},
                             {"Gamma", "3/2/2026", "0", "2", "500::Server Error"},
                             {"Nowhere", "3/1/2026", "1", "0", ""}}};
    const std::string alpha = "<tr><td>Yes</td><td>Alpha</td><td>3/2/2026</td><td>http://alpha.example/</td>"
                              "<td>http://alpha.example/add</td><td></td><td></td></tr>";
    const std::string delta = "<tr><td>No</td><td>Delta</td><td></td><td>http://delta.example/</td>"
                              "<td>http://delta.example/add</td><td>Time Out</td><td></td></tr>";
    const std::string gamma = "<tr><td>No</td><td>Gamma</td><td>3/2/2026</td><td>http://gamma.example/</td>"
                              "<td>http://gamma.example/add</td><td>500::Server Error</td><td></td></tr>";
    const std::string nowhere = "<tr><td>Yes</td><td>Nowhere</td><td>3/1/2026</td><td></td><td></td><td></td>"
                                "<td></td></tr>";
    const std::string gammaBare = "<tr><td>No</td><td>Gamma</td><td>3/2/2026</td><td></td><td></td><td></td>"
                                  "<td></td></tr>";
    struct Case {
        const char* name;
        std::function<void(ReportSettings&)> set;
        Lines rows;
        const char* counts;
    };
    // With no date filter, passes are listed before failures (Alpha, Nowhere, then Delta, Gamma);
    // Beta is missing for its empty date, and Nowhere has empty address cells because the database
    // has no block for it.
    const std::vector<Case> cases{
        {"all", [](ReportSettings&) {}, {alpha, nowhere, delta, gamma}, "2 submitted, 2 failed"},
        {"only this date",
         [](ReportSettings& s) {
             s.onlyThisDate = true;
             s.date = {2026, 3, 2};
         },
         {alpha, gamma},
         "1 submitted, 1 failed"},
        {"a date no row has",
         [](ReportSettings& s) {
             s.onlyThisDate = true;
             // No row has this date, so no page is written, yet the closing message is still the
             // only message.
             s.date = {2026, 3, 5};
         },
         {},
         nullptr},
        {"without failed sites",
         [](ReportSettings& s) { s.noFailed = true; },
         {alpha, nowhere},
         "2 submitted, 0 failed"},
        {"without addresses and reasons",
         [](ReportSettings& s) {
             // Addresses and reasons are blanked in every listed row, the failure's too (see
             // gammaBare).
             s.noEngineURL = s.noSubmitURL = s.noReason = true;
             s.onlyThisDate = true;
             s.date = {2026, 3, 2};
         },
         {"<tr><td>Yes</td><td>Alpha</td><td>3/2/2026</td><td></td><td></td><td></td><td></td></tr>", gammaBare},
         "1 submitted, 1 failed"},
    };
    // Each case gets a fresh Generation with the shared table, so one case's settings never reach
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Generation g("rows.html", 50);
        g.table = table;
        c.set(g.settings);
        const HtmlReport report = g.run();
        EXPECT_EQ(report.failure, "");
        EXPECT_EQ(texts(report), std::vector<std::string>{g.closing()});
        if (!c.counts) { // no rows: no page at all
            EXPECT_TRUE(report.pages.empty());
            EXPECT_FALSE(g.hasPage(1));
            continue;
        }
        EXPECT_EQ(g.rows(1), c.rows);
        EXPECT_NE(g.page(1).find(c.counts), std::string::npos);
    }
}

TEST(HtmlReport, EngineAndServerTextIsEscapedInRows) {
    Generation g("rows.html", 50);
    // An engine name with & and a home address with & and quotes, to show both are escaped in the
    // row.
    g.db.setLines(
        {"A&B", "$END$", "$A&B$", "http://ab.example/?a=1&b=\"2\"", "http://ab.example/add", "$A&B$END$"});
    // The reason holds markup and the $PASS$ placeholder; the profile sets a password that must
    // not appear.
    g.table.rows = {{"A&B", "3/2/2026", "0", "1", "<script>alert('$PASS$')</script>"}};
    g.profile[ProfileField::Pass] = "secret";
    EXPECT_EQ(g.run().failure, "");
    // & " ' < > are escaped, and $ becomes &#36;, so "$PASS$" is no placeholder any more; the
    // submit address has no special characters and stays as it is.
    EXPECT_EQ(g.rows(1),
              (Lines{"<tr><td>No</td><td>A&amp;B</td><td>3/2/2026</td>"
                     "<td>http://ab.example/?a=1&amp;b=&quot;2&quot;</td><td>http://ab.example/add</td>"
                     "<td>&lt;script&gt;alert(&#39;&#36;PASS&#36;&#39;)&lt;/script&gt;</td><td></td></tr>"}));
    EXPECT_EQ(g.page(1).find("secret"), std::string::npos); // a reason cannot pull the password into the page
}

TEST(HtmlReport, SettingsAndTemplatesThatPlaceNoRowAreRefused) {
    const std::string noBlock = "The HTML template %s has no row to repeat: put the lines of one row between a "
                                "line holding $STARTCOPY$ and a line holding $ENDCOPY$.";
    const std::string open = "The HTML template %s is malformed: its first $STARTCOPY$ line has no $ENDCOPY$ "
                             "line after it, so the rows have no place in the page.";
    struct Case {
        const char* name;
        int perPage;
        Lines first, second; // the templates x_1.html and x_2.html
        std::string message;
        int pages;
    };
    const Lines good{"<p>$STARTCOPY$</p>", "<tr>$ENGINE$</tr>", "<p>$ENDCOPY$</p>"};
    // A page size of 0 or less is refused before any page is written. Four empty blocks count as
    // no block, since the fifth block is not used. An open first block is refused with its own
    // message, and a second-page template without a block fails only after page 1 is written.
    const std::vector<Case> cases{
        {"page size 0", 0, good, good,
         "Sites Per Page is 0: a report page must hold at least one site. "
         "Set Sites Per Page to 1 or more in the Options.",
         0},
        {"negative page size", -3, good, good,
         "Sites Per Page is -3: a report page must hold at least one site. "
         "Set Sites Per Page to 1 or more in the Options.",
         0},
        {"no block", 2, {"<p>$ROWS$</p>"}, good, noBlock, 0},
        {"four empty blocks",
         2,
         {"$STARTCOPY$", "$ENDCOPY$", "$STARTCOPY$", "$ENDCOPY$", "$STARTCOPY$", "$ENDCOPY$", "$STARTCOPY$",
          "$ENDCOPY$", "$STARTCOPY$", "<tr>a fifth block is no block</tr>", "$ENDCOPY$"},
         good,
         noBlock,
         0},
        {"first block open", 2, {"<table>", "$STARTCOPY$", "<tr>$ENGINE$</tr>", "</table>"}, good, open, 0},
        {"second page without a block", 2, good, {"<p>no rows here</p>"}, noBlock, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Generation g("x_1.html", c.perPage);
        // Both templates are written into the temporary directory, so each case controls the pair
        // fully.
        const auto first = g.dir / "x_1.html", second = g.dir / "x_2.html";
        g.settings.templatePath = first.string();
        writeLinesFile(first, c.first);
        writeLinesFile(second, c.second);
        std::string message = c.message;
        const auto at = message.find("%s");
        // pages == 0 means the first template failed; otherwise the second one, which is read
        // after page 1 was written.
        if (at != std::string::npos) message.replace(at, 2, (c.pages == 0 ? first : second).string());
        const HtmlReport report = g.run();
        EXPECT_EQ(report.failure, message);
        ASSERT_FALSE(report.messages.empty());
        EXPECT_EQ(report.messages[0].text, message);
        EXPECT_EQ(report.messages[0].kind, MessageKind::Warning);
        EXPECT_EQ(static_cast<int>(report.pages.size()), c.pages);
        // No page beyond those the case expects may exist.
        EXPECT_EQ(g.hasPage(c.pages + 1), false);
    }
}

TEST(HtmlReport, MissingProjectOrTemplatesStopWithTheirMessages) {
    {
        Generation g("paging_1.html", 2);
        // An empty project path is refused with "Please Save Project." and OkCancel before any
        // progress is reported.
        g.projectDir.clear();
        const HtmlReport report = g.run();
        EXPECT_EQ(texts(report), std::vector<std::string>{"Please Save Project."});
        EXPECT_EQ(report.messages[0].buttons, MessageButtons::OkCancel);
        EXPECT_TRUE(g.progress.empty());
    }
    // Either file of the pair missing stops the generation before page 1, with the failure message
    // followed by the closing one.
    for (const std::string missing : {"x_1.html", "x_2.html"}) { // either file of the pair
        SCOPED_TRACE(missing);
        Generation g("x_1.html", 2);
        g.settings.templatePath = (g.dir / "x_1.html").string();
        for (const std::string name : {"x_1.html", "x_2.html"})
            if (name != missing) std::filesystem::copy_file(kFixtures / "paging_1.html", g.dir / name);
        const HtmlReport report = g.run();
        EXPECT_EQ(texts(report), (std::vector<std::string>{"Could not open HTML Template.", g.closing()}));
        EXPECT_EQ(report.failure, "Could not open HTML Template.");
        EXPECT_FALSE(g.hasPage(1));
    }
    {
        // The second-page template is read again after every page; here it is gone after page 1.
        Generation g("x_1.html", 2);
        g.settings.templatePath = (g.dir / "x_1.html").string();
        std::filesystem::copy_file(kFixtures / "paging_1.html", g.dir / "x_1.html");
        std::filesystem::copy_file(kFixtures / "paging_2.html", g.dir / "x_2.html");
        // Position is 0 before the first page, so the template is removed only after page 1, and
        // reading it for page 2 then fails.
        const HtmlReport report = g.run([&](int position, int) {
            if (position > 0) std::filesystem::remove(g.dir / "x_2.html");
        });
        EXPECT_EQ(texts(report),
                  (std::vector<std::string>{"Could not open HTML Second Page Template.", g.closing()}));
        EXPECT_EQ(report.pages.size(), 1u);
        EXPECT_FALSE(g.hasPage(2));
    }
}

TEST(HtmlReport, APageThatCannotBeWrittenEndsTheGeneration) {
    Generation g("paging_1.html", 2);
    // The "Gone" directory is never created, so opening Report_1.html fails.
    g.projectDir = g.dir / "Projects" / "Gone";
    const HtmlReport report = g.run();
    // The only message is the error, with no closing message after it.
    ASSERT_EQ(report.messages.size(), 1u); // no closing message
    EXPECT_EQ(report.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(report.failure,
              "Cannot create file " + (g.projectDir / "Report_1.html").string() + ": No such file or directory");
    EXPECT_TRUE(report.pages.empty());
}

TEST(HtmlReport, ShippedTemplatesFillEveryPlaceholder) {
    for (const std::string first : {"Regular_1.html", "Compact_1.html"}) {
        SCOPED_TRACE(first);
        Generation g(first, 3);
        // The shipped template replaces the fixture named in the constructor.
        g.settings.templatePath = (kTemplates / first).string();
        // A fifth row makes five rows, split 3 and 2 across two pages.
        g.table.rows.push_back({"Nowhere", "3/3/2026", "1", "0", ""});
        const HtmlReport report = g.run();
        EXPECT_EQ(report.failure, "");
        ASSERT_EQ(report.pages.size(), 2u);
        for (int n : {1, 2}) {
            const std::string page = g.page(n);
            // No $NAME$-style placeholder may be left on either page.
            EXPECT_FALSE(std::regex_search(page, std::regex(R"(\$[A-Z_0-9]+\$)"))) << "page " << n;
            EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
        }
        EXPECT_NE(g.page(1).find("<a href=Report_2.html>Next &gt;&gt;</a>"), std::string::npos);
        EXPECT_EQ(g.page(1).find("Report_0.html"), std::string::npos); // the first page has no Back link
        EXPECT_NE(g.page(2).find("<a href=Report_1.html>&lt;&lt; Back</a>"), std::string::npos);
        // Delta's failure reason reaches the second page.
        EXPECT_NE(g.page(2).find("404::Not Found"), std::string::npos);
    }
}
