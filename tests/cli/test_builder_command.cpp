#include "cli/clirunner.h"
#include "core/files.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

using namespace lodestar;

namespace {

const std::string kFixture = std::string(LODESTAR_FIXTURES) + "/builder/engines.ini";

} // namespace

TEST(CliBuilder, EnginesListsTheNamesSortedAsTheBuilderShowsThem) {
    test::TempDir dir("cli-builder");
    const auto r = test::runCli({"builder", "engines", kFixture}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Alpha Directory\nZeta Search\n");
}

TEST(CliBuilder, ShowPrintsTheEditorsContent) {
    test::TempDir dir("cli-builder");
    const auto r = test::runCli({"builder", "show", kFixture, "alpha directory"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Engine Name: Alpha Directory\n"
                     "Home URL: http://alpha.example/\n"
                     "Submit URL: http://alpha.example/submit\n"
                     "Submit CGI: http://alpha.example/cgi-bin/add.pl\n"
                     "Method: POST\n"
                     "Field: u\t$URL$\n"
                     "Field: cat\t$CATF2$\n"
                     "Field: mail\t$EMAIL$\n"
                     "Category Value: 12\n"
                     "Category Value: Arts\n"
                     "Category Value: 15\n"
                     "Category Value: Science\n"
                     "Days until Resubmit: 14\n"
                     "Business Only: Yes\n"
                     "Personal Only: No\n"
                     "Adult OK: No\n"
                     "Title Maximum Characters: 0\n"
                     "Keyword Maximum Characters: 0\n"
                     "Keyword Maximum Words: 0\n"
                     "Category: Business=>Banking\n"
                     "Category: News\n"
                     "Change Country Name: US   United States\n"
                     "Change Country Name: usa\n"
                     "State Code: CA\n"
                     "State Code: OR\n"
                     "Language: English\n"
                     "Referer: \n"
                     "IndexNow endpoint: No\n");
    const auto zeta = test::runCli({"builder", "show", kFixture, "Zeta Search"}, dir.path());
    EXPECT_EQ(zeta.status, 0) << zeta.err;
    for (const char* line : {"Method: GET\n", "Field: d\t$DESCCW-200-25$\n", "Title Maximum Characters: 60\n",
                             "Adult OK: Yes\n", "Language: German\n", "Referer: http://zeta.example/start\n"})
        EXPECT_NE(zeta.out.find(line), std::string::npos) << line;
}

TEST(CliBuilder, ShowPrintsTheSessionLinesAfterTheOthers) {
    // Alpha above has none and prints none of these lines.
    test::TempDir dir("cli-builder");
    writeFileAtomic(dir / "shop.ini", "Shop\n$END$\n$MANUAL$\n$END$\n$CAT SITES$\n$END$\n$VERSION$\n\n\n"
                                      "$Shop$\nh\ns\nq\nu=$URL$\n$DAY$\n\n$PASSED$\nThank you\nadded\n$END$\n"
                                      "$FAILED$\nalready listed\n$END$\n$FRESH$\n$LOGIN$\n"
                                      "https://shop.example/login\nuser=$USER$&pw=$PASS$\n$END$\n"
                                      "$CHARSET$\nwindows-1252\n$POST$\n$Shop$END$\n");
    const auto r = test::runCli({"builder", "show", "shop.ini", "Shop"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string tail = "IndexNow endpoint: No\n"
                             "Passed when: Thank you\n"
                             "Passed when: added\n"
                             "Failed when: already listed\n"
                             "Fresh form: Yes\n"
                             "Login page: https://shop.example/login\n"
                             "Login data: user=$USER$&pw=$PASS$\n"
                             "Charset: windows-1252\n";
    ASSERT_GE(r.out.size(), tail.size()) << r.out;
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

TEST(CliBuilder, FailuresAndBadUsage) {
    test::TempDir dir("cli-builder");
    writeFileAtomic(dir / "open.ini", "Alpha\r\n");
    writeFileAtomic(dir / "big.html", std::string((size_t{5} << 20) + 1, ' '));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"builder", "show", kFixture, "Nobody"}, 1, "lodestar-cli: Nobody is not in the list of engines.\n"},
        {{"builder", "engines", "open.ini"},
         1,
         "lodestar-cli: Cannot open " + (dir / "open.ini").string() +
             ": the list of engine names is not closed by a line \"$END$\".\n"},
        {{"builder", "harvest", "big.html", "cat"},
         1,
         "lodestar-cli: Cannot read file " + (dir / "big.html").string() + ": it is larger than 5242880 bytes\n"},
        {{"builder", "harvest", "none.html", "cat"},
         1,
         "lodestar-cli: Cannot open file " + (dir / "none.html").string() + ": No such file or directory\n"},
        {{"builder", "harvest", "big.html", "cat", "--catf1", "--catf2"}, 2, ""},
        {{"builder", "harvest", "big.html"}, 2, ""},
        {{"builder", "engines"}, 2, ""},
        {{"builder", "show", kFixture}, 2, ""},
        {{"builder"}, 2, ""},
    };
    for (const auto& c : cases) {
        const auto r = test::runCli(c.args, dir.path());
        EXPECT_EQ(r.status, c.status) << c.args.back();
        if (!c.err.empty()) {
            EXPECT_EQ(r.err, c.err);
        }
        EXPECT_EQ(r.out, "");
    }
}

TEST(CliBuilder, HarvestPrintsTheFieldListAndTheCategories) {
    test::TempDir dir("cli-builder");
    const std::string page = std::string(LODESTAR_FIXTURES) + "/builder/submit.html";
    const std::string fields = "Field: $NAME$=url\n"
                               "Field: http://\n"
                               "Field: $NAME$=title\n"
                               "Field: $NAME$=cat\n"
                               "Field: \n"
                               "Field: Choose one\n"
                               "Field: 1\n"
                               "Field: Arts &amp; Crafts\n"
                               "Field: 2\n"
                               "Field: Science & Nature\n"
                               "Field: $NAME$=terms\n"
                               "Field: yes\n"
                               "Field: I agree\n"
                               "Field: $NAME$=go\n"
                               "Field: Add\n";
    const struct {
        std::vector<std::string> args;
        std::string harvest;
    } cases[] = {
        // The prompt that sends nothing is none; the texts are shown as the page shows them.
        {{"--catf2"}, "Harvest: 1\nHarvest: Arts & Crafts\nHarvest: 2\nHarvest: Science & Nature\n"},
        {{"--catf1"}, "Harvest: 1\nHarvest: 2\n"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"builder", "harvest", page, "cat"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = test::runCli(args, dir.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, fields + c.harvest);
    }
}
