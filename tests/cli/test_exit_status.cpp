// The exit statuses of submit and batch that scripts and schedules go by: 0 when every engine sent
// passed or was refused by its own rules, 1 when one failed, 2 for a command line we cannot read, 3
// when a project could not be opened or saved.
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "data/projectlock.h"
#include "data/projectstore.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace lodestar;
using test::runCli;

namespace {

// Engines on a loopback server: Good answers 200, Down 404, Picky takes personal sites only.
class StatusHome {
public:
    // The server is built before dir_, and its handler is a prefix test on the request target:
    // "/down?x=1" answers 404 and every other target answers 200, so only Down can fail.
    StatusHome()
        : server_([](test::Exchange& ex) {
            ex.respond(ex.request().target.rfind("/down", 0) == 0 ? "404 Not Found" : "200 OK");
        })
        , dir_("cli-exit-status") {
        // The home folder must exist before writeDatabase and writeRunOptions write into it.
        std::filesystem::create_directories(home());
        // Picky differs from Good only by its "$TYPE$", "Personal" lines, and the cases show a run
        // refusing it for these projects rather than failing it.
        test::writeDatabase(home(), {{"Good", server_.url("/good"), "x=1", {"$GET$"}},
                                     {"Down", server_.url("/down"), "x=1", {"$GET$"}},
                                     {"Picky", server_.url("/picky"), "x=1", {"$TYPE$", "Personal", "$GET$"}}});
        test::writeRunOptions(home(), 2, 30);
    }
    std::filesystem::path home() const { return dir_ / "home"; }
    // The third argument always lists all three engines and only `ticked` changes, so saving
    // "Site" again replaces which engines the next submit sends.
    void save(const std::string& project, const Lines& ticked) const {
        test::saveSite(home(), project, ticked, {"Down", "Good", "Picky"});
    }
    test::CliResult cli(std::vector<std::string> args) const {
        // --home goes before the subcommand, and the working directory is dir_, so the relative
        // "list.dat" of a batch finds the file writeList wrote.
        args.insert(args.begin(), {"--home", home().string()});
        return runCli(args, dir_.path());
    }
    void writeList(const std::string& text) const { writeFileAtomic(dir_ / "list.dat", text); }

private:
    test::LoopbackServer server_;
    test::TempDir dir_;
};

} // namespace

// The cases run in order on one home, so each prepare saves the projects it needs over whatever
// the case before left; only General.ini is put back between cases, by the loop at the end.
TEST(CliExitStatus, SubmitAndBatchSayHowTheRunWent) {
    StatusHome h;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::string> args;
        int status;
        std::string outHas, errHas;
    };
    // A save that cannot be finished: General.ini, which every save writes, is a folder with a file in it.
    const auto blockCatalogue = [&] {
        std::filesystem::remove(h.home() / "General.ini");
        std::filesystem::create_directories(h.home() / "General.ini");
        // The file inside keeps the folder from being empty, which is why the loop below clears it
        // with remove_all and not remove.
        writeFileAtomic(h.home() / "General.ini" / "kept", "x");
    };
    // The expected status ranks the outcomes: 0 for passes and refusals, 1 once an engine fails, 2
    // for usage, and 3 for a project that cannot be opened or saved, above every other outcome.
    const Case cases[] = {
        {"passed and refused",
         [&] {
             h.save("Site", {"Good", "Picky"});
         },
         {"submit", "Site"},
         0,
         "1 passed, 0 failed, 1 refused\n",
         "Picky refused"},
        {"one failed",
         [&] {
             // Down answers 404, so Good passes and Down fails: status 1 even though one engine
             // passed.
             h.save("Site", {"Good", "Down"});
         },
         {"submit", "Site"},
         1,
         "1 passed, 1 failed, 0 refused\n",
         ""},
        {"one failed, as JSON",
         [&] { h.save("Site", {"Down"}); },
         {"submit", "Site", "--json"},
         1,
         "\"failed\": 1",
         ""},
        {"bad usage", [&] { h.save("Site", {"Good"}); }, {"submit", "Site", "-j", "0"}, 2, "", "usage:"},
        {"no such project", [] {}, {"submit", "Gone"}, 3, "", "Gone"},
        {"damaged project",
         [&] {
             // The project is saved first, so the 3 comes from reading a damaged file, not from a
             // missing one.
             h.save("Site", {"Good"});
             const auto file = projectFilePath(h.home(), "Site");
             std::string text = readFile(file);
             // This edit expects the saved text to hold "Lan="; putting an x in front of that
             // value leaves a file the submit cannot read.
             text.replace(text.find("Lan="), 4, "Lan=x");
             writeFileAtomic(file, text);
         },
         {"submit", "Site"},
         3,
         "",
         "Cannot read the project file"},
        {"project not saved",
         [&] {
             // Down is ticked, so a finished save would have given 1; the 3 shows the failed save
             // outranks the failed engine.
             h.save("Site", {"Good", "Down"});
             blockCatalogue();
         },
         {"submit", "Site"},
         3,
         "",
         "General.ini"},
        {"batch: all passed",
         [&] {
             h.save("One", {"Good"});
             // Two ticks only Picky, which is refused, so the batch still ends with 0 although Two
             // passed nothing.
             h.save("Two", {"Picky"});
             h.writeList("One\nTwo\n");
         },
         {"batch", "list.dat"},
         0,
         "Two: 0 passed, 0 failed, 1 refused\n",
         ""},
        {"batch: one failed",
         [&] {
             // One fails first and Two is still run after it, as its line in the output shows.
             h.save("One", {"Down"});
             h.save("Two", {"Good"});
             h.writeList("One\nTwo\n");
         },
         {"batch", "list.dat"},
         1,
         "Two: 1 passed",
         ""},
        // A project that cannot be opened weighs more than a failed engine, wherever it stands.
        {"batch: one missing",
         [&] {
             h.save("One", {"Down"});
             h.save("Two", {"Good"});
             // Gone stands first in the list and is never saved; One and Two still run after it.
             h.writeList("Gone\nOne\nTwo\n");
         },
         {"batch", "list.dat"},
         3,
         "Two: 1 passed",
         "Gone: "},
        {"batch: one not saved",
         [&] {
             h.save("One", {"Good"});
             blockCatalogue();
             h.writeList("One\n");
         },
         {"batch", "list.dat"},
         3,
         "",
         "General.ini"},
    };
    for (const auto& c : cases) {
        std::error_code ignored;
        // The error_code overload keeps remove_all from throwing when nothing is there; it clears
        // both the plain file and the blocking folder an earlier case left.
        std::filesystem::remove_all(h.home() / "General.ini", ignored);
        c.prepare();
        const auto r = h.cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.out << r.err;
        // An empty outHas or errHas is found at position 0 of any text, so "" means that stream is
        // not checked.
        EXPECT_NE(r.out.find(c.outHas), std::string::npos) << c.what << ": " << r.out;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << c.what << ": " << r.err;
    }
}

// submit's own case is in test_project_sharing.cpp.
TEST(CliExitStatus, ABatchWithAProjectRunByAnotherProgramIsThree) {
    StatusHome h;
    h.save("Site", {"Good"});
    h.save("Other", {"Good"});
    // The lock is held by this test process for the whole batch, so Site counts as run by another
    // program while Other is free.
    const ProjectLock running(h.home(), "Site", ProjectLock::Kind::Run);
    h.writeList("Site\nOther\n");
    const auto r = h.cli({"batch", "list.dat"});
    EXPECT_EQ(r.status, 3);
    // The output is compared whole: Site prints no result line, and Other still runs after it.
    EXPECT_EQ(r.out, "Other: 1 passed, 0 failed, 0 refused\n");
    EXPECT_NE(r.err.find("Site: The project Site is being run by another program"), std::string::npos) << r.err;
}
