// The IndexNow key from the command line: made by `key new`, served from the folder it was written
// to, and checked once by a run before any IndexNow engine is sent.
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "data/sitepages.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <regex>

using namespace lodestar;
using test::runCli;

namespace {

// A site whose web root is a folder of the test, and IndexNow endpoints that count what reaches them.
class KeySite {
public:
    KeySite()
        : dir_("cli-key")
        , server_([this](test::Exchange& ex) { serve(ex); }) {
        std::filesystem::create_directories(home());
        std::filesystem::create_directories(root());
        test::writeDatabase(home(),
                            {{"Bing", server_.url("/indexnow"), "url=$URL$&key=$PASS$", {"$INDEXNOW$", "$GET$"}},
                             {"Yandex", server_.url("/indexnow"), "url=$URL$&key=$PASS$", {"$INDEXNOW$", "$GET$"}},
                             {"Plain", server_.url("/plain"), "u=$URL$", {"$GET$"}}});
        test::writeRunOptions(home(), 2, 30);
    }

    std::filesystem::path home() const { return dir_ / "home"; }
    // The web root, given to `key new --write` relative to the folder the command starts in.
    std::filesystem::path root() const { return dir_ / "www"; }
    // Saves the project with every engine ticked, the site on the server and `key` as its password.
    void save(const std::string& key) const {
        test::saveSite(home(), "Site", {"Bing", "Plain", "Yandex"}, {"Bing", "Plain", "Yandex"},
                       [&](ProjectState& state) {
                           state.profile[ProfileField::URL] = server_.url("/");
                           state.profile[ProfileField::Pass] = key;
                       });
        SitePage page;
        page.url = server_.url("/new");
        writeSitePages(projectDirectory(home(), "Site"), {page});
    }
    std::string password() const {
        const auto opened = openProject(home(), "Site", {{"Bing", "Plain", "Yandex"}}, ProjectState{});
        return opened.state.profile[ProfileField::Pass];
    }
    Lines ticked() const {
        return openProject(home(), "Site", {{"Bing", "Plain", "Yandex"}}, ProjectState{}).state.checkedEngines;
    }
    test::CliResult cli(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--home", home().string()});
        return runCli(args, dir_.path());
    }

    std::atomic<int> posts = 0;    // IndexNow posts and GETs the endpoint took
    std::atomic<int> keyReads = 0; // requests for a key file
    std::atomic<bool> hangKeyFile = false;

private:
    void serve(test::Exchange& ex) {
        const std::string& target = ex.request().target;
        if (target.rfind("/indexnow", 0) == 0) {
            ++posts;
            return ex.respond("202 Accepted");
        }
        if (target.rfind("/plain", 0) == 0) return ex.respond("200 OK");
        if (target.ends_with(".txt")) ++keyReads;
        if (target.ends_with(".txt") && hangKeyFile) return ex.hang();
        // The web root's files, as a web server serves them.
        const auto file = root() / target.substr(1);
        if (target.find("..") == std::string::npos && std::filesystem::is_regular_file(file))
            return ex.respond("200 OK", readFile(file));
        ex.respond("404 Not Found");
    }

    test::TempDir dir_;
    test::LoopbackServer server_;
};

} // namespace

TEST(CliKey, NewKeyWrittenToTheWebRootIsFoundByCheck) {
    KeySite site;
    site.save("");
    auto r = site.cli({"key", "new", "Site", "--write", "www"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(std::regex_match(r.out, std::regex("[0-9a-f]{32}\n"))) << r.out;
    const std::string key = r.out.substr(0, 32);
    EXPECT_EQ(site.password(), key);
    EXPECT_EQ(readFile(site.root() / (key + ".txt")), key);

    r = site.cli({"check", "Site"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(key + ".txt holds the key"), std::string::npos) << r.out;

    // Another key each time; one that cannot be written leaves the project with the key its site serves.
    r = site.cli({"key", "new", "Site", "--write", "missing"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("There is no folder " + (site.root().parent_path() / "missing").string()),
              std::string::npos)
        << r.err;
    EXPECT_EQ(site.password(), key);
    r = site.cli({"key", "new", "Site"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.substr(0, 32), key);
    EXPECT_EQ(site.password(), r.out.substr(0, 32));
    EXPECT_EQ(site.cli({"key", "new", "Gone"}).status, 1);
}

TEST(CliKey, ARunWithoutTheKeyFileRefusesTheIndexNowEnginesAndSendsThemNothing) {
    KeySite site;
    const std::string key = "0123456789abcdef";
    site.save(key);
    auto r = site.cli({"submit", "Site"});
    EXPECT_EQ(r.status, 0) << r.err; // a refusal is no failure
    EXPECT_EQ(r.out, "1 passed, 0 failed, 2 refused\n");
    EXPECT_EQ(site.posts, 0);
    EXPECT_EQ(site.keyReads, 1); // once for the run, however many IndexNow engines
    for (const char* engine : {"Bing", "Yandex"})
        EXPECT_NE(r.err.find(std::string(engine) + " refused: the key file http://127.0.0.1:"), std::string::npos)
            << r.err;
    EXPECT_NE(r.err.find("/" + key + ".txt cannot be read: 404 Not Found"), std::string::npos) << r.err;
    // They stay ticked: the next run, once the site serves the file, sends them.
    EXPECT_EQ(site.ticked(), (Lines{"Bing", "Yandex"}));

    // A batch checks each project's run the same way.
    writeFileAtomic(site.root().parent_path() / "list.dat", "Site\n");
    r = site.cli({"batch", "list.dat"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Site: 0 passed, 0 failed, 2 refused\n");
    EXPECT_EQ(site.posts, 0);
    EXPECT_EQ(site.keyReads, 2);

    // Without the check they are sent, and the key file is not asked for.
    r = site.cli({"submit", "Site", "--no-key-check"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "2 passed, 0 failed, 0 refused\n");
    EXPECT_EQ(site.posts, 2);
    EXPECT_EQ(site.keyReads, 2);

    // With the file served, the check passes and the engines are sent.
    site.save(key);
    writeFileAtomic(site.root() / (key + ".txt"), key);
    r = site.cli({"submit", "Site"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3 passed, 0 failed, 0 refused\n");
    EXPECT_EQ(site.posts, 4);
    EXPECT_EQ(site.keyReads, 3);
}

TEST(CliKey, AKeyFileThatNeverComesIsGivenUpAfterTheRunsTimeOut) {
    KeySite site;
    site.save("0123456789abcdef");
    site.hangKeyFile = true;
    // Options.ini allows 30 seconds; the command line's time-out is the one the check keeps.
    const auto started = std::chrono::steady_clock::now();
    const auto r = site.cli({"submit", "Site", "--timeout", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1 passed, 0 failed, 2 refused\n");
    EXPECT_NE(r.err.find("Bing refused: the key file "), std::string::npos) << r.err;
    EXPECT_EQ(site.posts, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(25)); // a guard, not a measure
}
