#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/files.h"
#include "core/programversion.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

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

namespace {

// A directory's submit pages as `builder read` meets them. Every visit to /add opens a session (a
// cookie) unless the visitor brings one, and gives the form a token of its own; a post is taken only
// with the session's cookie and its current token, and never with the honeypot filled. Paths:
//   /add, /submit          the form: url, title, description, e-mail, keywords, categories 101-107
//   /members/add           sends a visitor without a member's cookie to /members/login
//   /members/login         a login form
//   /latin/add             a form on an ISO-8859-1 page, as the server's Content-Type says
//   /closed                a page without a form
class Directory {
public:
    Directory()
        : server_([this](test::Exchange& ex) { answer(ex); }) {}

    std::string url(const std::string& path) const { return server_.url(path); }
    std::vector<test::HttpRequest> requests() const { return server_.requests(); }
    std::vector<std::string> stored() {
        std::lock_guard lock(mutex_);
        return stored_;
    }

private:
    static std::string formPage(const std::string& token) {
        std::string categories;
        const char* const names[] = {"Arts", "Business", "Computers", "Games", "Health", "Home", "News"};
        for (int i = 0; i < 7; ++i)
            categories += "<option value=\"" + std::to_string(101 + i) + "\">" + names[i] + "</option>";
        return "<html><head><title>Add your site</title></head><body>"
               "<form action=\"/search\"><input name=\"q\"><input type=\"submit\" value=\"Search\"></form>"
               "<form action=\"/submit\" method=\"post\"><input type=\"hidden\" name=\"token\" value=\"" +
               token +
               "\"><p>Site URL: <input name=\"url\"></p><p>Site title: <input name=\"title\" maxlength=\"60\"></p>"
               "<p>Description <textarea name=\"description\" maxlength=\"250\"></textarea></p>"
               "<p>Your e-mail: <input type=\"email\" name=\"email\"></p><p>Keywords <input name=\"keywords\"></p>"
               "<p>Category <select name=\"category\"><option value=\"\">Choose one</option>" +
               categories +
               "</select></p><div style=\"display:none\">Leave this empty <input name=\"website2\"></div>"
               "<input type=\"submit\" name=\"go\" value=\"Add\"> <a name=\"business\"></a></form></body></html>";
    }

    static std::string field(const std::string& body, const std::string& name) {
        size_t at = 0;
        while (at < body.size()) {
            const size_t end = std::min(body.find('&', at), body.size());
            const std::string pair = body.substr(at, end - at);
            if (pair.starts_with(name + "=")) return pair.substr(name.size() + 1);
            at = end + 1;
        }
        return {};
    }

    void answer(test::Exchange& ex) {
        const test::HttpRequest& request = ex.request();
        const std::string cookie = request.header("Cookie").value_or("");
        std::lock_guard lock(mutex_);
        if (request.target == "/add") {
            const std::string token = "tok" + std::to_string(++visits_);
            tokens_[cookie.empty() ? "sid=" + std::to_string(visits_) : cookie] = token;
            std::vector<std::string> headers{"Content-Type: text/html; charset=utf-8"};
            if (cookie.empty()) headers.push_back("Set-Cookie: sid=" + std::to_string(visits_) + "; Path=/");
            return ex.respond("200 OK", formPage(token), headers);
        }
        if (request.target == "/submit" && request.method == "POST") {
            const auto session = tokens_.find(cookie);
            if (session == tokens_.end() || field(request.body, "token") != session->second ||
                !field(request.body, "website2").empty())
                return ex.respond("403 Forbidden", "<p>Your form has expired.</p>");
            stored_.push_back(request.body);
            return ex.respond("200 OK", "<h1>Thank you!</h1>");
        }
        if (request.target == "/members/add") {
            if (cookie.find("member=1") == std::string::npos) return ex.redirect("/members/login?next=add");
            return ex.respond("200 OK", formPage("member"));
        }
        if (request.target == "/members/login?next=add")
            return ex.respond("200 OK", "<form action=\"/members/enter\" method=\"post\"><input type=\"hidden\" "
                                        "name=\"csrf\" value=\"c1\">Name <input name=\"login\"> Password "
                                        "<input type=\"password\" name=\"password\"><input type=\"submit\" "
                                        "value=\"Log in\"></form>");
        if (request.target == "/latin/add")
            return ex.respond(
                "200 OK",
                "<form method=post action=\"/latin/submit\">Adresse <input name=a> "
                "Schlagw\xf6rter <input name=s maxlength=200> <input type=submit value=\"Eintragen\">"
                "</form>",
                {"Content-Type: text/html; charset=ISO-8859-1"});
        if (request.target == "/closed") return ex.respond("200 OK", "<p>Closed for submissions.</p>");
        ex.respond("404 Not Found");
    }

    std::mutex mutex_;
    std::map<std::string, std::string> tokens_; // a session's cookie and its current token
    std::vector<std::string> stored_;
    int visits_ = 0;
    test::LoopbackServer server_; // last: its handlers use the members above
};

std::string joined(const Lines& lines) {
    std::string out;
    for (const auto& line : lines)
        out += line + "\n";
    return out;
}

} // namespace

// The form read twice, never sent; the block printed is the one Add Site stores.
TEST(CliBuilderRead, ATokenFormWithCategories) {
    Directory directory;
    test::TempDir home("cli-read");
    const auto r = test::runCli({"--home", home.path().string(), "builder", "read", directory.url("/add")}, "/");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string page = directory.url("/add");
    const std::string origin = page.substr(0, page.size() - 4);
    EXPECT_EQ(r.out, joined({"$127.0.0.1$",
                             origin + "/",
                             page,
                             origin + "/submit",
                             "token=tok1&url=$URL$&title=$URLTITLE$&description=$DESCCW-250-50$&email=$EMAIL$&"
                             "keywords=$KEYF1CW-1000-200$&category=$CATF2$&go=Add",
                             "$CATF2$",
                             "101",
                             "Arts",
                             "102",
                             "Business",
                             "103",
                             "Computers",
                             "104",
                             "Games",
                             "105",
                             "Health",
                             "106",
                             "Home",
                             "107",
                             "News",
                             "$END$",
                             "$DAY$",
                             "",
                             "$ADULT$",
                             "$REF$",
                             page,
                             "$FRESH$",
                             "$POST$",
                             "$127.0.0.1$END$"}));

    // Two loads in one session, as a browser keeps it; nothing posted.
    const auto requests = directory.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.target, "/add");
        EXPECT_EQ(request.header("User-Agent"), defaultUserAgent());
        EXPECT_EQ(request.header("Referer"), page);
    }
    EXPECT_EQ(requests[0].header("Cookie"), std::nullopt);
    EXPECT_EQ(requests[1].header("Cookie"), "sid=1");
}

TEST(CliBuilderRead, ALoginGuardedFormAndALatin1Page) {
    Directory directory;
    test::TempDir home("cli-read");
    const auto member = test::runCli(
        {"--home", home.path().string(), "builder", "read", directory.url("/members/add"), "--name", "Club"}, "/");
    ASSERT_EQ(member.status, 0) << member.err;
    EXPECT_NE(member.out.find(joined({"$LOGIN$", directory.url("/members/login?next=add"),
                                      "csrf=c1&login=$USER$&password=$PASS$", "$END$"})),
              std::string::npos)
        << member.out;
    EXPECT_EQ(member.err, "lodestar-cli: " + directory.url("/members/add") +
                              " asks to log in first: its login is learned, the form behind it is not. Read the "
                              "form's page once logged in, as a file or in the Engine Builder.\n");

    const auto latin =
        test::runCli({"--home", home.path().string(), "builder", "read", directory.url("/latin/add")}, "/");
    ASSERT_EQ(latin.status, 0) << latin.err;
    EXPECT_NE(latin.out.find("\na=$URL$&s=$KEYF1CW-200-40$\n"), std::string::npos) << latin.out;
    EXPECT_NE(latin.out.find("\n$CHARSET$\niso-8859-1\n$POST$\n"), std::string::npos) << latin.out;
    EXPECT_EQ(latin.out.find("$FRESH$"), std::string::npos);
    for (const auto& request : directory.requests())
        EXPECT_EQ(request.method, "GET");
}

// Read into an engine DB project, added to the program, run: the directory takes the site.
TEST(CliBuilderRead, ReadAddedAndRunPasses) {
    Directory directory;
    test::TempDir home("cli-read-home");
    test::TempDir work("cli-read-work");
    test::writeDatabase(home.path(), {{"Other", "http://other.example/add", "u=$URL$", {"$POST$"}}});
    const std::string homeArg = home.path().string();
    const auto read = test::runCli({"--home", homeArg, "builder", "read", directory.url("/add"), "--name", "Dir",
                                    "--into", "Engine DB/Mine.ini"},
                                   work.path());
    ASSERT_EQ(read.status, 0) << read.err;
    ASSERT_TRUE(std::filesystem::exists(work / "Engine DB/Mine.ini"));
    // Read again into the same project: the engine is replaced, not doubled.
    ASSERT_EQ(test::runCli({"--home", homeArg, "builder", "read", directory.url("/add"), "--name", "Dir", "--into",
                            "Engine DB/Mine.ini"},
                           work.path())
                  .status,
              0);
    const auto listed = test::runCli({"builder", "engines", "Engine DB/Mine.ini"}, work.path());
    EXPECT_EQ(listed.out, "Dir\n");

    const auto added = test::runCli({"--home", homeArg, "db", "add", "Engine DB/Mine.ini"}, work.path());
    ASSERT_EQ(added.status, 0) << added.err;
    test::saveSite(home.path(), "Site", {"Dir"}, {"Dir", "Other"}, [](ProjectState& state) {
        state.siteChoices = {"Dir", "1"};
    });
    test::writeRunOptions(home.path(), 2, 30);
    const auto run = test::runCli({"--home", homeArg, "submit", "Site"}, work.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto stored = directory.stored();
    ASSERT_EQ(stored.size(), 1u) << run.out << run.err;
    EXPECT_NE(stored[0].find("&category=102&"), std::string::npos) << stored[0];
    EXPECT_NE(stored[0].find("url=http%3A%2F%2Fwww%2Esite%2Ecom%2F&title=My+Site&"), std::string::npos)
        << stored[0];
    EXPECT_EQ(stored[0].find("website2"), std::string::npos) << stored[0];
}

TEST(CliBuilderRead, FailuresAndBadUsage) {
    Directory directory;
    test::TempDir dir("cli-read");
    writeFileAtomic(dir / "form.html", "<form><input name=url></form>");
    const std::string home = (dir / "home").string(); // made by the first command
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::LoopbackServer::closedPort()) + "/add";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err; // its start; checked when not empty
    } const cases[] = {
        {{"builder", "read", directory.url("/closed")}, 1, "lodestar-cli: The page has no form.\n"},
        {{"builder", "read", directory.url("/gone")},
         1,
         "lodestar-cli: Cannot load " + directory.url("/gone") + ": 404::Not Found\n"},
        {{"builder", "read", closed}, 1, "lodestar-cli: Cannot load " + closed + ": 0::"},
        {{"builder", "read", "form.html", "--form", "2"}, 1, "lodestar-cli: The page has 1 form, no form 2.\n"},
        {{"builder", "read", "none.html"}, 1, "lodestar-cli: Cannot open file " + (dir / "none.html").string()},
        {{"builder", "read", directory.url("/add"), "--name", "a$b"},
         1,
         "lodestar-cli: An Engine Name cannot hold \"$\""},
        {{"builder", "read", "form.html", "--form", "0"}, 2, ""},
        {{"builder", "read"}, 2, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"--home", home};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = test::runCli(args, dir.path());
        EXPECT_EQ(r.status, c.status) << c.args[2];
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.args[2];
        EXPECT_EQ(r.out, "") << c.args[2];
    }
    // A form read from a file: the action as written, no home needed.
    const auto file = test::runCli({"builder", "read", "form.html"}, dir.path());
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, "$form$\n\n\n\nurl=$URL$\n$DAY$\n\n$ADULT$\n$GET$\n$form$END$\n");
    for (const auto& request : directory.requests())
        EXPECT_EQ(request.method, "GET");
}

TEST(CliBuilder, AFileOfMillionsOfEmptyLinesIsRefusedWithoutBeingHeldAsLines) {
    // 64 MB of line breaks: held as lines, 64 million of them at 32 bytes each would take 2 GB.
    test::TempDir dir("cli-builder-lines");
    const auto file = dir / "empty.ini";
    writeFileAtomic(file, std::string(size_t{64} << 20, '\n'));
    const auto r = test::runCli({"builder", "engines", file.string()}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("more than " + std::to_string(kLineLimit) + " lines"), std::string::npos) << r.err;
    EXPECT_LT(r.maxRssKb, 400 * 1024) << "KB at most";
}
