// Engines on forms as directories serve them today: a per-visit token and a session cookie, a login,
// a refusal on a page of status 200, a Latin-1 form, a category sent by its value. Each case runs the
// command line's submit against a loopback stand-in and checks what the report records and what the
// stand-in stored.
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/datetext.h"
#include "core/files.h"
#include "core/programversion.h"
#include "core/text.h"
#include "data/options.h"
#include "data/projectstore.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <set>

using namespace lodestar;

namespace {

// A directory stand-in. Every form page opens a session (a cookie) with a token of its own; a post
// is taken only with the session's cookie and its current token. Paths:
//   /open/add, /open/submit     the form with a token; the site is stored once, a second time is a
//                               "Repeat URL" page of status 200
//   /full/...                   the same, with the site already listed
//   /club/login, /club/enter    a login form (user "member", password "s3cret") with a token of its own
//   /club/add, /club/submit     the form, for a logged-in session only; else the login form, status 200
//   /latin/add                  a form on an ISO-8859-1 page with a hidden value in that set
//   /latin/submit, /cat/submit  store the body as sent
//   /flash/submit, /flash/done  a post answered with a cookie and a redirect; the page it leads to
//                               thanks only the visitor who brings the cookie
//   /gate/submit                answers every post with the login form
class Directory {
public:
    Directory()
        : server_([this](test::Exchange& ex) { answer(ex); }) {
        stored_["/full"].insert("http%3A%2F%2Fwww%2Esite%2Ecom%2F");
    }

    std::string url(const std::string& path) const { return server_.url(path); }
    std::set<std::string> stored(const std::string& area) {
        std::lock_guard lock(mutex_);
        return stored_[area];
    }
    std::vector<test::HttpRequest> requests() const { return server_.requests(); }

private:
    struct Session {
        std::string token;
        bool loggedIn = false;
    };

    static std::string loginPage(const std::string& token) {
        return "<html><body><form action=\"/club/enter\" method=\"post\">"
               "<input type=\"hidden\" name=\"csrf\" value=\"" +
               token +
               "\">"
               "User <input name=\"user\"> Password <input type=\"PASSWORD\" name=\"pass\">"
               "<input type=\"submit\" value=\"Log in\"></form></body></html>";
    }
    static std::string formPage(const std::string& area, const std::string& token) {
        // A search form first, as many pages have, so the submission's form must be told apart.
        return "<html><head><meta charset=\"utf-8\"></head><body>"
               "<form action=\"/search\"><input name=\"q\"><input type=\"hidden\" name=\"token\" "
               "value=\"no\"></form>"
               "<form action=\"" +
               area +
               "/submit\" method=\"post\">"
               "<input type=\"hidden\" name=\"token\" value=\"" +
               token +
               "\">"
               "URL <input name=\"url\"> <input type=\"submit\" name=\"go\" value=\"Add\"></form></body></html>";
    }
    static std::string field(const std::string& body, const std::string& name) {
        for (const auto& pair : split(body, '&'))
            if (pair.starts_with(name + "=")) return pair.substr(name.size() + 1);
        return {};
    }
    static std::vector<std::string> split(const std::string& text, char separator) {
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
            parts.push_back(text.substr(from, at - from));
        parts.push_back(text.substr(from));
        return parts;
    }

    // The session the request's cookie names, if it is one this server opened.
    Session* sessionOf(const test::HttpRequest& request) {
        const std::string cookies = request.header("Cookie").value_or("");
        for (auto part : split(cookies, ';')) {
            while (part.starts_with(" "))
                part.erase(0, 1);
            if (part.starts_with("sid=")) {
                const auto found = sessions_.find(part.substr(4));
                if (found != sessions_.end()) return &found->second;
            }
        }
        return nullptr;
    }
    // A new session and its token, with the header that sets its cookie.
    std::pair<std::string, std::string> openSession() {
        const std::string id = std::to_string(++counter_);
        const std::string token = "t" + std::to_string(counter_ * 7919) + "x";
        sessions_[id] = {token, false};
        return {token, "Set-Cookie: sid=" + id + "; Path=/; HttpOnly"};
    }

    void answer(test::Exchange& ex) {
        const test::HttpRequest& request = ex.request();
        const std::string path = request.target.substr(0, request.target.find('?'));
        const std::string area = path.substr(0, path.find('/', 1));
        std::lock_guard lock(mutex_);
        if (path == "/club/login") {
            auto [token, cookie] = openSession();
            return ex.respond("200 OK", loginPage(token), {cookie, "Content-Type: text/html"});
        }
        if (path == "/club/enter") {
            Session* session = sessionOf(request);
            if (session && field(request.body, "csrf") == session->token &&
                field(request.body, "user") == "member" && field(request.body, "pass") == "s3cret") {
                session->loggedIn = true;
                return ex.redirect("/club/welcome");
            }
            return ex.respond("200 OK", "<p>Wrong password.</p>" + loginPage("again"));
        }
        if (path == "/club/welcome") return ex.respond("200 OK", "<p>Welcome back, member.</p>");
        if (path == "/gate/submit") return ex.respond("200 OK", loginPage("gate"));
        if (path == "/latin/add")
            return ex.respond("200 OK",
                              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                              "charset=ISO-8859-1\"></head><form method=post action=submit>"
                              "<input type=hidden name=season value=\"\xE9t&eacute;\"><input name=c></form>",
                              {"Content-Type: text/html; charset=ISO-8859-1"});
        if (path == "/flash/submit")
            return ex.respond("303 See Other", "", {"Set-Cookie: flash=added; Path=/", "Location: /flash/done"});
        if (path == "/flash/done") {
            const bool flash = request.header("Cookie").value_or("").find("flash=added") != std::string::npos;
            return ex.respond("200 OK", flash ? "<p>Thank you</p>" : "<p>Welcome</p>");
        }
        if (path == "/latin/submit" || path == "/cat/submit") {
            stored_[area].insert(request.body);
            return ex.respond("200 OK", "<p>Thank you</p>");
        }
        if (path.ends_with("/add")) {
            Session* known = sessionOf(request);
            if (area == "/club" && !(known && known->loggedIn)) return ex.respond("200 OK", loginPage("later"));
            // A logged-in session keeps its cookie; a new visitor gets one.
            if (known) {
                known->token = "k" + std::to_string(++counter_);
                return ex.respond("200 OK", formPage(area, known->token),
                                  {"Content-Type: text/html; charset=utf-8"});
            }
            auto [token, cookie] = openSession();
            return ex.respond("200 OK", formPage(area, token), {cookie, "Content-Type: text/html; charset=utf-8"});
        }
        if (path.ends_with("/submit")) {
            Session* session = sessionOf(request);
            if (!session || field(request.body, "token") != session->token ||
                (area == "/club" && !session->loggedIn))
                return ex.respond("403 Forbidden", "<p>Your form has expired.</p>");
            session->token.clear(); // a token serves one post
            const std::string site = field(request.body, "url");
            if (!stored_[area].insert(site).second)
                return ex.respond("200 OK",
                                  "<html><body><p class=error>Repeat URL: this site is listed already.</p>");
            return ex.respond("200 OK", "<html><body><h1>Thank&nbsp;you!</h1><p>Your site was added.</p>");
        }
        ex.respond("404 Not Found");
    }

    std::mutex mutex_;
    std::map<std::string, Session> sessions_;
    std::map<std::string, std::set<std::string>> stored_;
    int counter_ = 0;
    test::LoopbackServer server_; // last: its handlers use the members above
};

struct Outcome {
    std::string result; // "passed" or "failed"
    std::string reason;
};

std::map<std::string, Outcome> outcomesOf(const std::string& json) {
    std::map<std::string, Outcome> out;
    const auto document = nlohmann::json::parse(json);
    for (const auto& engine : document.at("engines"))
        out[engine.at("name").get<std::string>()] = {engine.at("outcome").get<std::string>(),
                                                     engine.at("reason").get<std::string>()};
    return out;
}

} // namespace

TEST(TodaysForms, EachEngineIsJudgedByWhatItsDirectoryDid) {
    Directory directory;
    const std::string literalToken = "url=$URL$&token=t7919x&go=Add";
    const Lines judged{"$PASSED$", "Thank you", "$END$", "$FAILED$", "Repeat URL", "$END$"};
    const auto rules = [&](Lines extra) {
        Lines lines = std::move(extra);
        lines.insert(lines.end(), judged.begin(), judged.end());
        lines.emplace_back("$POST$");
        return lines;
    };
    std::vector<test::EngineSpec> engines{
        {"Fresh", directory.url("/open/submit"), literalToken, rules({"$FRESH$"}), directory.url("/open/add")},
        {"Frozen", directory.url("/open/submit"), literalToken, rules({}), directory.url("/open/add")},
        {"Listed", directory.url("/full/submit"), literalToken, rules({"$FRESH$"}), directory.url("/full/add")},
        {"Member", directory.url("/club/submit"), literalToken,
         rules({"$LOGIN$", directory.url("/club/login"), "user=$USER$&pass=$PASS$&csrf=old", "$END$"}),
         directory.url("/club/add")},
        {"Latin",
         directory.url("/latin/submit"),
         "c=$COMPANY$&n=$FIRST$&season=x",
         {"$FRESH$", "$CHARSET$", "ISO-8859-1", "$POST$"},
         directory.url("/latin/add")},
        {"Flash", directory.url("/flash/submit"), "u=$URL$", {"$PASSED$", "Thank you", "$END$", "$POST$"}},
        {"Utf", directory.url("/latin/submit"), "u=$COMPANY$", {"$POST$"}},
        {"Category",
         directory.url("/cat/submit"),
         "cat=$CATF2$",
         {"$CATF2$", "12", "Arts", "102", "Business", "$END$", "$POST$"}},
        {"Gate", directory.url("/gate/submit"), "u=$URL$", {"$REF$", "http://from.example/list", "$POST$"}},
    };
    test::TempDir home("todays-forms");
    test::writeDatabase(home.path(), engines);
    Lines names;
    for (const auto& e : engines)
        names.push_back(e.name);
    sortIgnoringCase(names);
    const auto profile = [](ProjectState& state) {
        state.profile[ProfileField::User] = "member";
        state.profile[ProfileField::Pass] = "s3cret";
        state.profile[ProfileField::Company] = "Caf\xC3\xA9";
        state.profile[ProfileField::First] = "\xE2\x82\xAC"; // the euro sign, which Latin-1 lacks
        state.siteChoices = {"Category", "1"};
    };
    test::saveSite(home.path(), "Site", names, names, profile);
    test::writeRunOptions(home.path(), 4, 30);

    const auto r = test::runCli({"--home", home.path().string(), "submit", "Site", "--json"}, "/");
    ASSERT_EQ(r.status, 1) << r.err; // some engines failed
    auto outcomes = outcomesOf(r.out);
    const std::map<std::string, Outcome> expected{
        {"Fresh", {"passed", ""}},
        {"Frozen", {"failed", "Forbidden"}},
        {"Listed", {"failed", "Answer says \"Repeat URL\""}},
        {"Member", {"passed", ""}},
        {"Latin", {"passed", ""}},
        {"Utf", {"passed", ""}},
        {"Category", {"passed", ""}},
        {"Gate", {"failed", "The engine asks to log in"}},
        {"Flash", {"passed", ""}},
    };
    for (const auto& [engine, want] : expected) {
        EXPECT_EQ(outcomes[engine].result, want.result) << engine << ": " << outcomes[engine].reason;
        if (want.result == "failed") {
            EXPECT_EQ(outcomes[engine].reason, want.reason) << engine;
        }
    }

    // What the directory stored: the fresh engine's site, the member's, nothing from the frozen token.
    const std::string site = "http%3A%2F%2Fwww%2Esite%2Ecom%2F";
    EXPECT_EQ(directory.stored("/open"), std::set<std::string>{site});
    EXPECT_EQ(directory.stored("/club"), std::set<std::string>{site});
    EXPECT_EQ(directory.stored("/latin"),
              (std::set<std::string>{"c=Caf%E9&n=%26%238364%3B&season=%E9t%E9", "u=Caf%C3%A9"}));
    EXPECT_EQ(directory.stored("/cat"), std::set<std::string>{"cat=102"});

    // The report table says the same as the run.
    ProjectContext context{names};
    const auto opened = openProject(home.path(), "Site", context, ProjectState{});
    ASSERT_EQ(opened.error, "");
    const auto row = [&](const std::string& engine) {
        for (const auto& r : opened.table.rows)
            if (r[0] == engine) return r;
        return ReportRow{};
    };
    EXPECT_EQ(row("Listed")[3], "1");
    EXPECT_EQ(row("Listed")[4], "200::Answer says \"Repeat URL\"");
    EXPECT_EQ(row("Gate")[4], "200::The engine asks to log in");
    EXPECT_EQ(row("Fresh")[2], "1");

    // The headers every engine's request carries.
    for (const auto& request : directory.requests()) {
        if (request.target != "/gate/submit" && request.target != "/open/add") continue;
        EXPECT_EQ(request.header("Referer"),
                  request.target == "/gate/submit" ? "http://from.example/list" : directory.url("/open/add"));
        EXPECT_EQ(request.header("Accept"), "text/html,application/xhtml+xml,*/*;q=0.8");
        EXPECT_EQ(request.header("User-Agent"), defaultUserAgent());
    }
}

TEST(TodaysForms, AWrongPasswordIsALoginRefused) {
    Directory directory;
    const std::vector<test::EngineSpec> engines{
        {"Member",
         directory.url("/club/submit"),
         "url=$URL$&token=x",
         {"$LOGIN$", directory.url("/club/login"), "user=$USER$&pass=$PASS$&csrf=old", "$END$", "$FRESH$",
          "$POST$"},
         directory.url("/club/add")},
    };
    test::TempDir home("todays-login");
    test::writeDatabase(home.path(), engines);
    test::saveSite(home.path(), "Site", {"Member"}, {"Member"}, [](ProjectState& state) {
        state.profile[ProfileField::User] = "member";
        state.profile[ProfileField::Pass] = "guess";
    });
    const auto r = test::runCli({"--home", home.path().string(), "submit", "Site", "--json"}, "/");
    ASSERT_EQ(r.status, 1) << r.err;
    const auto outcomes = outcomesOf(r.out);
    EXPECT_EQ(outcomes.at("Member").result, "failed");
    EXPECT_EQ(outcomes.at("Member").reason, "Login refused");
    EXPECT_TRUE(directory.stored("/club").empty());
}
