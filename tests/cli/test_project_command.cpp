// lodestar-cli project new, set and show: a project made and changed by a script comes back as it was
// typed, whatever its texts hold, through the window's own save.
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/datetext.h"
#include "core/files.h"
#include "data/catalogue.h"
#include "data/projectlock.h"
#include "data/projectstore.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace lodestar;
using test::runCli;
namespace fs = std::filesystem;

namespace {

// The names as the database spells them. Ticks given in another case ("beta", "ALPHA") come back
// in this spelling.
const Lines kEngines{"Alpha", "Beta", "Gamma"};

struct ProjectHome {
    test::TempDir dir{"cli-project"};
    ProjectHome() {
        std::vector<test::EngineSpec> engines;
        for (const auto& name : kEngines)
            engines.push_back({name, "http://127.0.0.1:9/", "x=$URL$", {"$GET$"}});
        test::writeDatabase(dir.path(), engines);
    }
    test::CliResult cli(std::vector<std::string> args) const {
        // Every call becomes "project <args>" against this home, run from the home so that file
        // options like notes.txt resolve there.
        args.insert(args.begin(), {"--home", dir.path().string(), "project"});
        return runCli(args, dir.path());
    }
    // A failing show is recorded by EXPECT_EQ, but parse still runs on whatever was printed.
    nlohmann::json show() const {
        const auto r = cli({"show", "Shop", "--json"});
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out);
    }
};

} // namespace

TEST(ProjectCommand, TextsComeBackAsTypedWhateverTheyHold) {
    ProjectHome home;
    auto r = home.cli({"new", "Shop", "--url", "http://shop.example/", "--url-title", "My Shop", "--email",
                       "ann@shop.example", "--tick", "beta", "--country", "de", "--lan", "german"});
    ASSERT_EQ(r.status, 0) << r.err;
    // A successful new prints nothing on either stream.
    EXPECT_EQ(r.out + r.err, "");

    // Every line the issue found turning into format, in the notes and in the description.
    const std::string notes = "PerPage=many\nRDateCheck=1\n$LOG$\n$adult$\nRName=evil\nRTemplate=/etc/passwd\n"
                              "$END$\n$NOTES$\n$Checked$\n\nPerPage=x";
    const std::string description = "$ADULT$\nPerPage=5\n$END$\n\n$NOTES$\n$Checked$\nthe last line";
    writeFileAtomic(home.dir / "notes.txt", notes + "\n");
    writeFileAtomic(home.dir / "description.txt", description);
    // Single-line fields get marker-like values too. --tick ALPHA adds to Beta, which new already
    // ticked.
    r = home.cli({"set", "Shop", "--notes-file", "notes.txt", "--description-file", "description.txt", "--company",
                  "RName=evil", "--title", "$END$", "--key1", "$ADULT$", "--tick", "ALPHA", "--adult", "no"});
    ASSERT_EQ(r.status, 0) << r.err;

    auto doc = home.show();
    EXPECT_EQ(doc.at("notes"), notes);
    EXPECT_EQ(doc.at("description"), description);
    // The $LOG$ and $adult$ lines inside the notes set neither the log nor the adult flag.
    EXPECT_EQ(doc.at("log"), "");
    EXPECT_EQ(doc.at("adult"), false);
    // Ticked engines are listed in database order.
    EXPECT_EQ(doc.at("checked"), nlohmann::json({"Alpha", "Beta"}));
    EXPECT_EQ(doc.at("url"), "http://shop.example/");
    EXPECT_EQ(doc.at("urlTitle"), "My Shop");
    EXPECT_EQ(doc.at("email"), "ann@shop.example");
    EXPECT_EQ(doc.at("company"), "RName=evil");
    EXPECT_EQ(doc.at("title"), "$END$");
    EXPECT_EQ(doc.at("key1"), "$ADULT$");
    EXPECT_EQ(doc.at("lan"), "German");
    EXPECT_EQ(doc.at("country"), "DE   Germany");
    // Business is what new gives when no site type is named.
    EXPECT_EQ(doc.at("siteType"), "Business");
    EXPECT_EQ(doc.at("fp1Code"), "");

    // The report settings are the options' still, and the window opens the project as shown.
    const auto opened = openProject(home.dir.path(), "Shop", {kEngines}, ProjectState{});
    ASSERT_EQ(opened.error, "");
    // The report settings come from the options, not from the "PerPage=many" or "RTemplate=" lines
    // hidden in the notes.
    EXPECT_EQ(opened.state.report.name, "");
    EXPECT_EQ(opened.state.report.perPage, 50);
    EXPECT_FALSE(opened.state.report.onlyThisDate);
    EXPECT_EQ(opened.state.report.templatePath, (home.dir / "Templates" / "Regular_1.html").string());

    // A later change leaves what it does not name as it was; --tick and --untick are taken as often as
    // they are given.
    r = home.cli({"set", "Shop", "--untick", "beta", "--tick", "gamma", "--untick", "alpha",
                  "--site-type", "personal", "--adult", "yes", "--lan", ""});
    ASSERT_EQ(r.status, 0) << r.err;
    doc = home.show();
    EXPECT_EQ(doc.at("checked"), nlohmann::json({"Gamma"}));
    // Ticking Alpha and Beta gives all three. Unticking Beta and Gamma in the next call leaves
    // only Alpha.
    r = home.cli({"set", "Shop", "--tick", "alpha", "--tick", "beta"});
    ASSERT_EQ(r.status, 0) << r.err;
    r = home.cli({"set", "Shop", "--untick", "beta", "--untick", "gamma"});
    ASSERT_EQ(r.status, 0) << r.err;
    doc = home.show();
    EXPECT_EQ(doc.at("checked"), nlohmann::json({"Alpha"}));
    EXPECT_EQ(doc.at("adult"), true);
    EXPECT_EQ(doc.at("siteType"), "Personal");
    EXPECT_EQ(doc.at("lan"), nullptr);
    EXPECT_EQ(doc.at("notes"), notes);
    EXPECT_EQ(doc.at("company"), "RName=evil");

    r = home.cli({"show", "Shop"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("urlTitle: My Shop\n"), std::string::npos) << r.out;
    // The plain show prints each field of more than one line with its lines indented two spaces
    // under "notes:".
    EXPECT_NE(r.out.find("notes:\n  PerPage=many\n  RDateCheck=1\n"), std::string::npos) << r.out;
}

TEST(ProjectCommand, RefusesWhatItCannotDoAndChangesNothing) {
    ProjectHome home;
    ASSERT_EQ(home.cli({"new", "Shop", "--url", "http://shop.example/"}).status, 0);
    const auto file = projectFilePath(home.dir.path(), "Shop");
    const std::string saved = readFile(file);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string errHas;
    };
    // Status 1 is for a request the command understood but refused. Status 2 is for a usage error:
    // a bad option value, an unknown option, a missing NAME or no subcommand.
    const Case cases[] = {
        {{"new", "Shop"}, 1, "There is already a project \"Shop\"."},
        {{"new", "a/b"}, 1, "cannot hold"},
        {{"set", "Gone", "--url", "x"}, 1, "Gone"},
        {{"show", "Gone"}, 1, "Gone"},
        {{"set", "Shop", "--tick", "Nope", "--url", "x"}, 1, "The engine database has no engine \"Nope\"."},
        {{"set", "Shop", "--lan", "Klingon"}, 1, "There is no language \"Klingon\"."},
        {{"set", "Shop", "--country", "Atlantis"}, 1, "There is no country \"Atlantis\"."},
        {{"set", "Shop", "--notes-file", "missing.txt"}, 1, "missing.txt"},
        {{"set", "Shop", "--adult", "maybe"}, 2, "--adult"},
        {{"set", "Shop", "--colour", "red"}, 2, "--colour"},
        {{"set"}, 2, "NAME is required"},
        {{}, 2, "usage: lodestar-cli project"},
    };
    for (const auto& c : cases) {
        const auto r = home.cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.errHas;
        EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
    }
    // A run of the project would save over a change made beside it.
    {
        // A Run lock held by this process makes set refuse. The scope releases the lock before the
        // file is compared.
        const ProjectLock running(home.dir.path(), "Shop", ProjectLock::Kind::Run);
        const auto r = home.cli({"set", "Shop", "--url", "x"});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("is being run by another program"), std::string::npos) << r.err;
    }
    // After every refusal the project file is unchanged, and "a/b" created no folder.
    EXPECT_EQ(readFile(file), saved);
    EXPECT_FALSE(fs::exists(home.dir / "Projects" / "a"));
}
