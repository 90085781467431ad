// The command line as users of git and curl expect it: help and version on stdout, errors on stderr
// with exit status 2, and --json for scripts.
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/files.h"
#include "core/programversion.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

using namespace lodestar;
using test::runCli;

namespace {

// Joins the arguments, each followed by a space, into a label for failure messages; no arguments
// give an empty label.
std::string joined(const std::vector<std::string>& args) {
    std::string text;
    for (const auto& a : args)
        text += a + " ";
    return text;
}

// The engines of a JSON run by name.
std::map<std::string, nlohmann::json> enginesByName(const nlohmann::json& run) {
    // A later engine with the same name overwrites an earlier one, so callers compare the map's
    // size with the engine count to catch duplicates; at() throws if "engines" or a "name" is
    // absent.
    std::map<std::string, nlohmann::json> engines;
    for (const auto& engine : run.at("engines"))
        engines[engine.at("name").get<std::string>()] = engine;
    return engines;
}

} // namespace

TEST(CliConventions, HelpGoesToStdoutWithExitZero) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> outHas;
    };
    // Each case lists substrings that must all appear in stdout, so the help text may grow without
    // breaking the test.
    const Case cases[] = {
        {{"--help"},
         {"usage: lodestar-cli [OPTIONS] COMMAND", "--home DIR", "--version", "db", "request", "submit", "report",
          "batch", "builder", "Exit status: 0", "3 when a project could not be opened or saved"}},
        {{"-h"}, {"usage: lodestar-cli [OPTIONS] COMMAND"}},
        {{"submit", "--help"}, {"usage: lodestar-cli submit [OPTIONS] PROJECT", "-j N", "--timeout S", "--json"}},
        {{"db", "encrypt", "--help"}, {"usage: lodestar-cli db encrypt [OPTIONS] IN OUT"}},
        {{"report", "-h"}, {"usage: lodestar-cli report [OPTIONS] KIND PROJECT", "html or txt"}},
        {{"batch", "--help"}, {"usage: lodestar-cli batch [OPTIONS] FILE", "--json"}},
    };
    // The temporary folder is the working directory of every run, so the emptiness check after the
    // loop shows that no help request created anything there.
    test::TempDir dir("cli-help");
    for (const auto& c : cases) {
        const auto r = runCli(c.args, dir.path());
        EXPECT_EQ(r.status, 0) << joined(c.args);
        EXPECT_EQ(r.err, "") << joined(c.args);
        // A missing substring is reported with the command and the whole stdout, since several may
        // fail at once.
        for (const auto& text : c.outHas)
            EXPECT_NE(r.out.find(text), std::string::npos) << joined(c.args) << "lacks " << text << ":\n" << r.out;
    }
    // Asking for help makes no home.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CliConventions, VersionNamesTheProgramAndTheHomeAndMakesNothing) {
    test::TempDir dir("cli-version");
    // An absolute data directory inside the temporary folder, so the expected home can be spelled
    // out exactly.
    const std::string xdg = (dir / "data").string();
    struct Case {
        std::vector<std::string> args;
        test::Environment env;
        std::string home;
    };
    // Cases in order: XDG_DATA_HOME plus "/lodestar"; a relative --home resolved against the
    // working directory and taking precedence over the environment; an empty XDG_DATA_HOME falling
    // back to HOME plus "/.local/share/lodestar".
    const Case cases[] = {
        {{"--version"}, {{"XDG_DATA_HOME", xdg}}, xdg + "/lodestar"},
        {{"--home", "mine", "--version"}, {{"XDG_DATA_HOME", xdg}}, (dir / "mine").string()},
        {{"--version"},
         {{"XDG_DATA_HOME", ""}, {"HOME", (dir / "user").string()}},
         (dir / "user").string() + "/.local/share/lodestar"},
        // A relative XDG_DATA_HOME is ignored, as the base directory rules say.
        {{"--version"},
         {{"XDG_DATA_HOME", "relative"}, {"HOME", (dir / "user").string()}},
         (dir / "user").string() + "/.local/share/lodestar"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args, dir.path(), c.env);
        EXPECT_EQ(r.status, 0) << joined(c.args);
        // The output must be exactly two lines, the program name with its version and then the
        // resolved home, with nothing more on stdout.
        EXPECT_EQ(r.out, std::string("lodestar-cli ") + kProgramVersion + "\nhome: " + c.home + "\n");
        EXPECT_EQ(r.err, "");
    }
    // The version is printed without creating any of the homes it names.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CliConventions, BadCommandLinesGoToStderrWithExitTwo) {
    test::TempDir dir("cli-bad-usage");
    struct Case {
        std::vector<std::string> args;
        std::string errHas;
    };
    // Bad values are rejected as well as unknown options: "-j 21" and "-j four" must both fail, as
    // must a negative timeout, a report kind of pdf and an empty --home.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},       {{"submit", "Site", "--bogus"}, "--bogus"},
        {{"submit"}, "PROJECT is required"},      {{"submit", "Site", "-j", "21"}, "-j"},
        {{"submit", "Site", "-j", "four"}, "-j"}, {{"submit", "Site", "--timeout", "-1"}, "--timeout"},
        {{"report", "pdf", "Site"}, "pdf"},       {{"request", "Site"}, "ENGINE is required"},
        {{"db", "frobnicate"}, "frobnicate"},     {{"--home", "", "db", "engines"}, "DIR is empty"},
    };
    for (const auto& c : cases) {
        const auto r = runCli(c.args, dir.path());
        EXPECT_EQ(r.status, 2) << joined(c.args);
        EXPECT_EQ(r.out, "") << joined(c.args);
        // rfind with a start position of 0 only matches at the very beginning, so this checks that
        // stderr begins with the program name.
        EXPECT_EQ(r.err.rfind("lodestar-cli: ", 0), 0u) << joined(c.args) << r.err;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << joined(c.args) << r.err;
        // The usage text must follow the message on a line of its own.
        EXPECT_NE(r.err.find("\nusage: lodestar-cli"), std::string::npos) << joined(c.args) << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(CliConventions, SubmitJsonListsEveryEngineWithItsOutcome) {
    // Targets starting with /missing get a 404; every other target gets 200 with a body.
    test::LoopbackServer server([](test::Exchange& ex) {
        if (ex.request().target.rfind("/missing", 0) == 0)
            ex.respond("404 Not Found");
        else
            ex.respond("200 OK", "thanks");
    });
    test::TempDir home("cli-json");
    // Seven engines, one per outcome path: two reachable ones that pass, a 404 and a closed port
    // that fail, a $TYPE$ rule the project does not meet, an unusable $DESCCW-5$ placeholder, and
    // no $GET$ or $POST$ line.
    const std::vector<test::EngineSpec> engines{
        {"Get One", server.url("/get"), "a=1", {"$GET$"}},
        {"Post \"Two\"\\", server.url("/post"), "t=$URLTITLE$", {"$POST$"}}, // quotes and a backslash to escape
        {"Not Found", server.url("/missing"), "", {"$GET$"}},
        {"Closed",
         "http://127.0.0.1:" + std::to_string(test::LoopbackServer::closedPort()) + "/",
         "x=1",
         {"$GET$"}},
        {"Picky", server.url("/picky"), "x=1", {"$TYPE$", "Personal", "$GET$"}},
        {"Broken", server.url("/broken"), "d=$DESCCW-5$", {"$GET$"}},
        {"No Method", server.url("/none"), "x=1", {}},
    };
    test::writeDatabase(home.path(), engines);
    Lines names;
    for (const auto& e : engines)
        names.push_back(e.name);
    test::saveSite(home.path(), "Site", names, names);
    test::writeRunOptions(home.path(), 4, 30);

    // The working directory is "/", so the home can only come from --home.
    const auto r = runCli({"--home", home.path().string(), "submit", "Site", "--json"}, "/");
    // Any failed engine makes the exit status 1 even though the JSON is complete; the tally 2 + 2
    // + 1 + 2 accounts for all seven engines.
    ASSERT_EQ(r.status, 1) << r.err;               // two engines failed
    const auto doc = nlohmann::json::parse(r.out); // the whole of stdout is one document
    EXPECT_EQ(doc.at("project"), "Site");
    EXPECT_EQ(doc.at("passed"), 2);
    EXPECT_EQ(doc.at("failed"), 2);
    EXPECT_EQ(doc.at("refused"), 1);
    EXPECT_EQ(doc.at("skipped"), 2);
    const auto byName = enginesByName(doc);
    ASSERT_EQ(byName.size(), engines.size()) << r.out;
    struct Expected {
        const char* name;
        const char* outcome;
        // Null where no HTTP reply was received: refused, skipped and unconnected engines.
        nlohmann::json status;
        const char* reasonHas;
    };
    const Expected expected[] = {
        {"Get One", "passed", 200, "OK"},
        {"Post \"Two\"\\", "passed", 200, "OK"},
        {"Not Found", "failed", 404, "Not Found"},
        {"Closed", "failed", nullptr, "onnect"},
        {"Picky", "refused", nullptr, "it takes Personal sites only"},
        {"Broken", "skipped", nullptr, "DESCCW"},
        {"No Method", "skipped", nullptr, "neither a $GET$ nor a $POST$"},
    };
    for (const auto& e : expected) {
        const auto& engine = byName.at(e.name);
        EXPECT_EQ(engine.at("outcome"), e.outcome) << e.name;
        EXPECT_EQ(engine.at("status"), e.status) << e.name;
        EXPECT_NE(engine.at("reason").get<std::string>().find(e.reasonHas), std::string::npos) << engine.dump();
        // Every engine reports a duration, including the ones that never sent a request.
        EXPECT_GE(engine.at("milliseconds").get<long long>(), 0) << e.name;
    }
    // The run was recorded as without --json.
    EXPECT_EQ(readLinesFile(home / "FA.txt").size(), 4u);
}

TEST(CliConventions, RequestAndBatchJson) {
    // Every target answers 200, so only the engine rules decide outcomes here.
    test::LoopbackServer server([](test::Exchange& ex) { ex.respond("200 OK"); });
    test::TempDir dir("cli-json-batch");
    const auto home = dir / "home";
    std::filesystem::create_directories(home);
    test::writeDatabase(home, {{"Alpha", server.url("/a"), "u=$URL$", {"$GET$"}},
                               {"Picky", server.url("/p"), "x=1", {"$TYPE$", "Personal", "$GET$"}}});
    test::saveSite(home, "One", {"Alpha"}, {"Alpha", "Picky"});
    test::saveSite(home, "Two", {"Alpha", "Picky"}, {"Alpha", "Picky"});
    const std::string h = home.string();

    // The engine name is matched regardless of case, and the JSON reports the database spelling
    // "Alpha".
    auto r = runCli({"--home", h, "request", "One", "alpha", "--json"}, "/");
    ASSERT_EQ(r.status, 0) << r.err;
    auto doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc.at("engine"), "Alpha");
    EXPECT_EQ(doc.at("outcome"), "built");
    // Element 4 of the record is the filled-in data line: $URL$ is replaced by the site URL,
    // percent-encoded down to its dots.
    EXPECT_EQ(doc.at("record").at(4), "u=http%3A%2F%2Fwww%2Esite%2Ecom%2F");
    r = runCli({"--home", h, "request", "One", "Picky", "--json"}, "/");
    doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc.at("outcome"), "refused");
    // A refused request's record holds only the engine name and the refusal text.
    EXPECT_EQ(doc.at("record"), nlohmann::json({"Picky", "Did Not Meet Rules"}));

    // CRLF line endings and a project that does not exist; the batch goes on past Gone to Two.
    writeFileAtomic(dir / "list.dat", "One\r\nGone\r\nTwo\r\n");
    r = runCli({"--home", h, "batch", "list.dat", "--json"}, dir.path());
    // Status 3 is the help text's code for a project that could not be opened, and it wins over
    // the engine results.
    EXPECT_EQ(r.status, 3); // Gone could not be opened
    doc = nlohmann::json::parse(r.out);
    const auto& projects = doc.at("projects");
    // Gone still gets an entry, with an "error" field in place of results.
    ASSERT_EQ(projects.size(), 3u) << r.out;
    std::map<std::string, nlohmann::json> byProject;
    for (const auto& p : projects)
        byProject[p.at("project").get<std::string>()] = p;
    EXPECT_EQ(byProject.at("One").at("passed"), 1);
    EXPECT_EQ(byProject.at("Two").at("passed"), 1);
    EXPECT_EQ(enginesByName(byProject.at("Two")).at("Picky").at("outcome"), "refused");
    EXPECT_NE(byProject.at("Gone").at("error").get<std::string>().find("no project file"), std::string::npos);
}
