/*
 * Project saves either finish or leave the old files, under several kinds of failure. Each test
 * drives them differently: a writer that fails after a byte budget, a forked child killed after
 * each numbered save step, and an end-of-run save that fails. It also checks that a second run is
 * refused by the run lock while reading and saving still work, and that two processes saving one
 * home at once stay consistent. SharedHome builds a fresh home, open() reopens "Site", and byte
 * snapshots of files taken before and after are compared. The fork and waitpid calls tie these
 * tests to POSIX.
 */
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/datetext.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "data/enginedb.h"
#include "data/options.h"
#include "data/projectlock.h"
#include "data/projectstore.h"
#include "submit/projectrun.h"
#include "support/errortext.h"
#include "support/failingwriter.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

using namespace lodestar;
namespace fs = std::filesystem;

namespace {

const Lines kEngines{"Alpha", "Beta", "Gamma"};

// A home with a database of three engines and project "Site" ticking all of them.
struct SharedHome {
    test::TempDir home{"shared-home"};
    SharedHome() {
        std::vector<test::EngineSpec> engines;
        for (const auto& name : kEngines)
            engines.push_back({name, "http://127.0.0.1:9/", "x=$URL$", {"$GET$"}});
        test::writeDatabase(home.path(), engines);
        test::saveSite(home.path(), "Site", kEngines, kEngines);
    }
    fs::path path() const { return home.path(); }
    // Every file of the home with its bytes.
    std::map<fs::path, std::string> files() const {
        std::map<fs::path, std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(home.path()))
            if (entry.is_regular_file()) out[entry.path()] = readFile(entry.path());
        return out;
    }
};

OpenedProject open(const fs::path& home) {
    return openProject(home, "Site", {kEngines}, ProjectState{});
}

} // namespace

TEST(ProjectSharing, AFailedSaveLeavesEveryFileAsItWas) {
    SharedHome home;
    auto opened = open(home.path());
    ASSERT_EQ(opened.error, "");
    opened.state.notes = {"a note that must not reach the disk"};
    recordRunResults(opened.table, {"Alpha"}, {"Beta", "500::Server Error"}, "3/3/2026");
    const auto before = home.files();
    const auto projectFile = projectFilePath(home.path(), "Site");
    // These sizes place the failure: budget 0 fails the first byte of Site.ini, half of
    // projectBytes fails midway through it, projectBytes fails at the start of ReportsList.ini,
    // and the last budget lands in General.ini. Writes therefore go in that order.
    const size_t projectBytes = joinLines(writeProjectLines(opened.state, SaveVariant::Save, "3/3/2026")).size();
    const size_t tableBytes = joinLines(writeReportLines(opened.table)).size();
    const struct {
        size_t budget;
        fs::path failing;
    } cases[] = {
        {0, projectFile},
        {projectBytes / 2, projectFile},
        {projectBytes, home.path() / "Projects" / "Site" / "ReportsList.ini"},
        {projectBytes + tableBytes + 3, home.path() / "General.ini"},
    };
    for (const auto& c : cases) {
        // The failing writer holds only for this iteration. The expected message shows it fails
        // with "No space left on device" once its budget is used up.
        const ScopedFileWriter broken(test::failingAfter(c.budget));
        Lines projects{"Other"};
        EXPECT_EQ(test::errorText([&] {
                      saveProject(home.path(), "Site", opened.state, opened.table, SaveVariant::Save, "3/3/2026",
                                  projects);
                  }),
                  "Cannot write file " + c.failing.string() + ": No space left on device")
            << c.budget;
        // The catalogue list passed in is left untouched when the save fails.
        EXPECT_EQ(projects, Lines{"Other"});
        EXPECT_EQ(home.files(), before) << c.budget; // byte for byte, and no temporary file left
    }
}

TEST(ProjectSharing, AKilledSaveLeavesEveryFileOldOrNewOnceTheProjectIsOpened) {
    // Only the four files a save changes, keyed by file name. A missing file shows as "(none)".
    const auto filesOf = [](const fs::path& home) {
        const auto dir = home / "Projects" / "Site";
        std::map<std::string, std::string> files;
        for (const fs::path& file :
             {dir / "Site.ini", dir / "ReportsList.ini", dir / "Pages.txt", home / "General.ini"})
            files[file.filename()] = fs::exists(file) ? readFile(file) : "(none)";
        return files;
    };
    // The window's save of a changed project: every one of its four files changes.
    const auto save = [](const fs::path& home) {
        auto opened = open(home);
        opened.state.notes = {"the new save"};
        recordRunResults(opened.table, {"Alpha"}, {}, "3/3/2026");
        const SitePages pages{{"http://www.site.com/new", ""}};
        Lines projects{"Other"};
        // Passing pages makes the save rewrite Pages.txt as well.
        saveProject(home, "Site", opened.state, opened.table, SaveVariant::Save, "3/3/2026", projects, &pages);
    };
    SharedHome finished;
    const auto before = filesOf(finished.path());
    save(finished.path());
    const auto after = filesOf(finished.path());
    // Every file must change, or a mix of old and new could not be told from either side.
    for (const auto& [name, bytes] : before)
        ASSERT_NE(bytes, after.at(name)) << name;

    // The program killed after each step of the save in turn, until the save runs to its end.
    int killed = 0, mixed = 0;
    // Each pass uses a fresh home and a child that dies at step `stop`. The loop ends at the first
    // pass in which the save reaches its end.
    for (int stop = 1;; ++stop) {
        SharedHome home;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The hook is called with each step number, and SIGKILL ends the child at once, with
            // no cleanup or unwinding.
            const ScopedSaveSteps steps([stop](int step) {
                if (step == stop) ::raise(SIGKILL);
            });
            try {
                save(home.path());
            } catch (const std::exception&) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // A normal exit means stop passed the last step: the save finished and must equal the
        // clean run.
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(filesOf(home.path()), after);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        ++killed;
        const auto left = filesOf(home.path());
        // Counted before opening, since opening the project is what settles a mixed state.
        if (left != before && left != after) ++mixed;
        // Opening repairs a killed save: afterwards the files are all old or all new and the
        // journal is gone.
        ASSERT_EQ(open(home.path()).error, "") << "killed after step " << stop;
        const auto opened = filesOf(home.path());
        EXPECT_TRUE(opened == before || opened == after) << "killed after step " << stop;
        EXPECT_FALSE(fs::exists(home.path() / "Projects" / "Site" / "Save.journal")) << stop;
    }
    // Four temporaries, the journal, four renames, the journal gone; three kills left the files mixed.
    EXPECT_EQ(killed, 10);
    EXPECT_EQ(mixed, 3);
}

TEST(ProjectSharing, AFailedEndOfRunSaveLeavesTheProjectAsItWas) {
    SharedHome home;
    const auto projectDir = home.path() / "Projects" / "Site";
    const std::string projectBefore = readFile(projectDir / "Site.ini");
    const std::string tableBefore = readFile(projectDir / "ReportsList.ini");
    EngineDatabase db;
    db.load(home.path());
    ProjectRun run(home.path(), "Site", db, readOptions(home.path(), today()));
    // Stands in for the exchange with every engine: each one passes with 200 OK, and the arguments
    // are ignored.
    const auto passEverything = [](const Lines&, int) {
        return ExchangeResult{ExchangeResult::Kind::Passed, 200, "OK"};
    };
    // The run lists of the home go through; the save of the project fails half-way.
    const size_t listBytes = std::string("Alpha\r\nBeta\r\nGamma\r\n").size();
    // The three run lists take 20 bytes, so a budget of 60 lets them through and fails 40 bytes
    // into Site.ini's write.
    const ScopedFileWriter broken(test::failingAfter(listBytes + 40));
    const std::string message = test::errorText([&] { run.run(3, 5, passEverything); });
    EXPECT_EQ(message, "Cannot write file " + (projectDir / "Site.ini").string() + ": No space left on device");
    // Neither project file changes, even though the run itself passed every engine.
    EXPECT_EQ(readFile(projectDir / "Site.ini"), projectBefore);
    EXPECT_EQ(readFile(projectDir / "ReportsList.ini"), tableBefore);
}

TEST(ProjectSharing, ASecondRunOfTheProjectIsRefused) {
    SharedHome home;
    const ProjectLock running(home.path(), "Site", ProjectLock::Kind::Run);
    // Status 3 is the CLI's code for a project that cannot be opened for a run.
    const auto r = test::runCli({"--home", home.path().string(), "submit", "Site"}, "/");
    EXPECT_EQ(r.status, 3); // the project cannot be opened for a run
    EXPECT_NE(r.err.find("The project Site is being run by another program"), std::string::npos) << r.err;
    // Reading and saving still go on beside a run.
    auto opened = open(home.path());
    ASSERT_EQ(opened.error, "");
    Lines projects;
    // A save while another holds the Run lock must not throw, or the test fails.
    saveProject(home.path(), "Site", opened.state, opened.table, SaveVariant::Save, "1/1/2026", projects);
}

TEST(ProjectSharing, TwoProgramsLoadAndSaveOneHomeAtOnce) {
    SharedHome home;
    // A file of the user's named Temp at the home root must survive the saves and their temporary
    // files.
    writeFileAtomic(home.path() / "Temp", "a user's own file");
    // Each program loads the database, opens the project, adds its own note and saves, many times.
    const auto program = [&](const std::string& who) {
        for (int round = 0; round < 60; ++round) {
            EngineDatabase db;
            db.load(home.path());
            auto opened = open(home.path());
            // Any inconsistent read throws. The child reports it through stderr and its exit
            // status, the parent through errorText.
            if (!opened.error.empty()) throw Error(opened.error);
            if (opened.table.rows.size() != kEngines.size()) throw Error("the report table lost rows");
            opened.state.notes.push_back(who + " " + std::to_string(round));
            Lines projects = readCatalogue(home.path());
            saveProject(home.path(), "Site", opened.state, opened.table, SaveVariant::Save, "1/1/2026", projects);
        }
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 0;
        try {
            program("child");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "child: %s\n", e.what());
            status = 1;
        }
        ::_exit(status);
    }
    // "(no error)" is the text expected when the program throws nothing.
    EXPECT_EQ(test::errorText([&] { program("parent"); }), "(no error)");
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readFile(home.path() / "Temp"), "a user's own file");
    const auto opened = open(home.path());
    ASSERT_EQ(opened.error, "");
    EXPECT_EQ(opened.table.rows.size(), kEngines.size());
    // Only non-empty notes are required, since a save can overwrite notes that the other program
    // added after this one read the project.
    EXPECT_FALSE(opened.state.notes.empty());
}
