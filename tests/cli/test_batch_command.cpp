#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/datetext.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lodestar;
using test::runCli;

namespace {

// A home whose engines answer on a loopback server: "Down" with 404, every other one with 200.
// One connection, so the server sees the requests in the order they were sent.
class BatchHome {
public:
    explicit BatchHome(const std::string& name)
        : server_([](test::Exchange& ex) {
            if (ex.request().target.rfind("/down", 0) == 0)
                ex.respond("404 Not Found");
            else
                ex.respond("200 OK", "thanks");
        })
        , dir_(name) {
        std::filesystem::create_directories(home());
        for (const char* engine : {"Alpha", "Beta", "Down", "Gamma"}) {
            std::string path = "/" + std::string(engine);
            std::transform(path.begin(), path.end(), path.begin(), ::tolower);
            engines_.push_back({engine, server_.url(path), "x=1", {"$GET$"}});
            names_.push_back(engine);
        }
        test::writeDatabase(home(), engines_);
        test::writeRunOptions(home(), 1, 30);
    }

    std::filesystem::path home() const { return dir_ / "home"; }
    const std::filesystem::path& dir() const { return dir_.path(); }
    void save(const std::string& project, const Lines& ticked) const {
        test::saveSite(home(), project, ticked, names_);
    }
    // The batch list file in the folder the command is started in.
    void writeList(const std::string& text) const { writeFileAtomic(dir_ / "list.dat", text); }
    test::CliResult batch() const { return runCli({"--home", home().string(), "batch", "list.dat"}, dir_.path()); }

    Lines targets() const {
        Lines out;
        for (const auto& request : server_.requests())
            out.push_back(request.target);
        return out;
    }
    OpenedProject open(const std::string& project) const {
        return openProject(home(), project, {names_}, ProjectState{});
    }
    ReportRow row(const OpenedProject& project, const std::string& engine) const {
        for (const auto& row : project.table.rows)
            if (row[kEngineColumn] == engine) return row;
        return {};
    }

private:
    test::LoopbackServer server_;
    test::TempDir dir_;
    std::vector<test::EngineSpec> engines_;
    Lines names_;
};

} // namespace

TEST(CliBatch, SubmitsEveryListedProjectInOrderEachWithItsOwnSavedRun) {
    BatchHome h("cli-batch");
    h.save("One", {"Alpha"});
    h.save("Two", {"Beta", "Down"});
    h.save("Three", {"Gamma"});
    h.writeList("One\r\nTwo\nThree\r\n");

    const auto r = h.batch();
    ASSERT_EQ(r.status, 1) << r.err; // Down failed
    EXPECT_EQ(r.out, "One: 1 passed, 0 failed, 0 refused\n"
                     "Two: 1 passed, 1 failed, 0 refused\n"
                     "Three: 1 passed, 0 failed, 0 refused\n");
    EXPECT_EQ(h.targets(), (Lines{"/alpha?x=1", "/beta?x=1", "/down?x=1", "/gamma?x=1"}));

    // Three saves, each of its own project file and report table.
    const std::string todayText = formatDate(today());
    const struct {
        const char* project;
        const char* engine;
        const char* log;
        Lines stillTicked;
    } saved[] = {
        {"One", "Alpha", " :: S/F 1/0", {}},
        {"Two", "Beta", " :: S/F 1/1", {"Down"}},
        {"Three", "Gamma", " :: S/F 1/0", {}},
    };
    for (const auto& s : saved) {
        const auto project = h.open(s.project);
        ASSERT_EQ(project.error, "") << s.project;
        ASSERT_FALSE(project.state.log.empty()) << s.project;
        EXPECT_EQ(project.state.log.front(), "Submitted On " + todayText + s.log) << s.project;
        EXPECT_EQ(project.state.checkedEngines, s.stillTicked) << s.project;
        EXPECT_EQ(h.row(project, s.engine), (ReportRow{s.engine, todayText, "1", "0", ""})) << s.project;
        // Only the project's own engines changed in its report table.
        EXPECT_EQ(h.row(project, "Alpha")[kSubmittedColumn], s.engine == std::string("Alpha") ? "1" : "0");
    }
    EXPECT_EQ(h.row(h.open("Two"), "Down"), (ReportRow{"Down", todayText, "0", "1", "404::Not Found"}));
    // Each Done saved its project, so the last one submitted heads the project list.
    EXPECT_EQ(readCatalogue(h.home()), (Lines{"Three", "Two", "One"}));
}

TEST(CliBatch, AProjectListedTwiceIsSubmittedTwice) {
    BatchHome h("cli-batch-twice");
    h.save("Twice", {"Down"}); // a failure keeps its tick, so the second run sends again
    h.writeList("Twice\r\nTwice\r\n");

    const auto r = h.batch();
    ASSERT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, "Twice: 0 passed, 1 failed, 0 refused\nTwice: 0 passed, 1 failed, 0 refused\n");
    EXPECT_EQ(h.targets(), (Lines{"/down?x=1", "/down?x=1"}));
    EXPECT_EQ(h.row(h.open("Twice"), "Down")[kFailedColumn], "2");
}

TEST(CliBatch, AProjectThatCannotBeOpenedIsReportedAndTheBatchGoesOn) {
    BatchHome h("cli-batch-missing");
    h.save("One", {"Alpha"});
    h.save("Damaged", {"Beta"});
    h.save("Two", {"Gamma"});
    const auto damaged = projectFilePath(h.home(), "Damaged");
    std::string text = readFile(damaged);
    text.replace(text.find("Lan="), 4, "Lan=x");
    writeFileAtomic(damaged, text);
    h.writeList("One\r\nGone\r\nDamaged\r\nTwo\r\n");

    const auto r = h.batch();
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "One: 1 passed, 0 failed, 0 refused\nTwo: 1 passed, 0 failed, 0 refused\n");
    EXPECT_NE(r.err.find("Gone: there is no project file " + projectFilePath(h.home(), "Gone").string()),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("Damaged: Cannot read the project file"), std::string::npos) << r.err;
    EXPECT_EQ(h.targets(), (Lines{"/alpha?x=1", "/gamma?x=1"}));
    EXPECT_FALSE(std::filesystem::exists(projectDirectory(h.home(), "Gone")));
}

TEST(CliBatch, ABatchListOfMillionsOfNamesIsRefusedWithoutBeingHeld) {
    // 64 MB of one-letter names: kept, 32 million of them would take more than a gigabyte.
    test::TempDir home("cli-batch-long");
    std::string text;
    text.reserve(size_t{64} << 20);
    while (text.size() < (size_t{64} << 20))
        text += "a\n";
    writeFileAtomic(home / "long.dat", text);
    text = {};
    const auto r = runCli({"--home", home.path().string(), "batch", (home / "long.dat").string()}, "/");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("it names more than " + std::to_string(kLineLimit) + " projects."), std::string::npos)
        << r.err;
    EXPECT_LT(r.maxRssKb, 400 * 1024) << "KB at most";
}

TEST(CliBatch, RefusesABatchListNamingAPlaceOutsideProjects) {
    BatchHome h("cli-batch-hostile");
    h.save("One", {"Alpha"});
    // A real project folder where "../Outside" would lead from Projects/.
    std::filesystem::copy(projectDirectory(h.home(), "One"), h.home() / "Outside");
    std::filesystem::rename(h.home() / "Outside" / "One.ini", h.home() / "Outside" / "Outside.ini");
    const std::string before = readFile(h.home() / "Outside" / "Outside.ini");
    h.writeList("One\r\n../Outside\r\n");

    const auto r = h.batch();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Cannot read the batch list " + (h.dir() / "list.dat").string() + ": line 2"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(h.targets().empty());
    EXPECT_EQ(readFile(h.home() / "Outside" / "Outside.ini"), before);

    EXPECT_EQ(runCli({"--home", h.home().string(), "batch"}, h.dir()).status, 2);
    EXPECT_EQ(runCli({"--home", h.home().string(), "batch", "absent.dat"}, h.dir()).status, 1);
}
