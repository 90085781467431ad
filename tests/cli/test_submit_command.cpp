/*
 * Runs the command line's submit, request and report commands end to end, against a LoopbackServer
 * whose handler picks its answer by the prefix of the request target. Each test writes an engine
 * database and a saved site into a temporary home and runs the program through runCli from the
 * root directory. It then checks the exit status and printed text, the requests the server
 * recorded, the PS.txt and FA.txt lists, and the project as openProject reads it back. One test
 * holds answers at the server to count how many requests arrive at once under each connections
 * setting.
 */
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/datetext.h"
#include "core/files.h"
#include "core/programversion.h"
#include "core/text.h"
#include "data/catalogue.h"
#include "data/enginedb.h"
#include "data/options.h"
#include "data/projectstore.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace lodestar;
using test::runCli;
using test::saveSite;
using test::writeDatabase;

TEST(CliSubmit, RecordsEveryKindOfOutcomeAndSavesTheProject) {
    test::LoopbackServer server([](test::Exchange& ex) {
        const std::string& target = ex.request().target;
        if (target.rfind("/missing", 0) == 0)
            ex.respond("404 Not Found");
        else if (target.rfind("/hang", 0) == 0)
            ex.hang();
        else
            ex.respond("200 OK", "thanks");
    });
    test::TempDir home("cli-submit");
    // There is one engine per outcome: two that pass, a 404, an answer that never comes, a $TYPE$
    // rule wanting Personal sites, a $DESCCW-5$ data line that ends in a skip, no method line, and
    // one left unticked.
    const std::vector<test::EngineSpec> engines{
        {"Get One", server.url("/get"), "a=1&u=$URL$", {"$GET$"}},
        {"Post One", server.url("/post"), "t=$URLTITLE$&c=$COMPANY$", {"$POST$"}},
        {"Not Found", server.url("/missing"), "", {"$GET$"}},
        {"Slow", server.url("/hang"), "x=1", {"$GET$"}},
        {"Picky", server.url("/picky"), "x=1", {"$TYPE$", "Personal", "$GET$"}},
        {"Broken", server.url("/broken"), "d=$DESCCW-5$", {"$GET$"}},
        {"No Method", server.url("/none"), "x=1", {}},
        {"Unticked", server.url("/unticked"), "x=1", {"$GET$"}},
    };
    writeDatabase(home.path(), engines);
    Lines names;
    for (const auto& e : engines)
        names.push_back(e.name);
    // The first list holds the ticked engines and the second the whole list, so Unticked belongs
    // to the project but is never sent, and only four requests arrive.
    saveSite(home.path(), "Site", {"Broken", "Get One", "No Method", "Not Found", "Picky", "Post One", "Slow"},
             names);
    // Twenty connections and a time of 30; the saved project's connection lines are checked
    // against these values at the end.
    test::writeRunOptions(home.path(), 20, 30);

    // The time-out ends the hanging engine; it must leave the others, on a loaded machine too, time
    // enough to be answered.
    const auto r = runCli({"--home", home.path().string(), "submit", "Site", "--timeout", "5", "-j", "4"}, "/");
    ASSERT_EQ(r.status, 1) << r.err; // two engines failed
    // Broken and No Method add to none of the three counts; FA.txt below holds only the two
    // failures.
    EXPECT_EQ(r.out, "2 passed, 2 failed, 1 refused\n");
    EXPECT_NE(r.err.find("Broken skipped: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Picky refused: it takes Personal sites only"), std::string::npos) << r.err;

    // What the engines received: the data line after "?", or as the body, and the three headers. The
    // hanging engine's request may still be on its way into the server when the program has given up.
    ASSERT_TRUE(server.waitForRequests(4));
    std::vector<test::HttpRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    const auto find = [&](const std::string& prefix) {
        return *std::find_if(requests.begin(), requests.end(),
                             [&](const test::HttpRequest& q) { return q.target.rfind(prefix, 0) == 0; });
    };
    // A GET puts the data after "?" with $URL$ percent-encoded, dots included as %2E, and an empty
    // data line still leaves the "?".
    EXPECT_EQ(find("/get").target, "/get?a=1&u=http%3A%2F%2Fwww%2Esite%2Ecom%2F");
    EXPECT_EQ(find("/missing").target, "/missing?");
    const auto post = find("/post");
    EXPECT_EQ(post.method, "POST");
    // A POST sends the data as the body: spaces become + and the ampersand in the company is
    // encoded so it cannot split a field.
    EXPECT_EQ(post.body, "t=My+Site&c=A%26B+Co%2E");
    EXPECT_EQ(post.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(post.header("User-Agent"), defaultUserAgent());
    EXPECT_EQ(post.header("Accept"), "text/html,application/xhtml+xml,*/*;q=0.8");
    EXPECT_EQ(post.header("Referer"), "http://home/add"); // the submit page: the block names no other

    // PS.txt and FA.txt in home, in the order results arrived.
    Lines passed = readLinesFile(home / "PS.txt");
    // Sorted for the comparison, since with four workers the order of arrival can differ between
    // runs.
    std::sort(passed.begin(), passed.end());
    EXPECT_EQ(passed, (Lines{"Get One", "Post One"}));
    // FA.txt keeps two lines per failure, the engine name and then its reason, so four lines mean
    // two failures, and failureOf returns the line after the name.
    const Lines failed = readLinesFile(home / "FA.txt");
    ASSERT_EQ(failed.size(), 4u);
    const auto failureOf = [&](const std::string& engine) {
        const auto it = std::find(failed.begin(), failed.end(), engine);
        return it == failed.end() ? std::string("(none)") : *(it + 1);
    };
    EXPECT_EQ(failureOf("Not Found"), "404::Not Found");
    // The time-out is recorded with status 404 and this fixed reason, as Slow's report row shows
    // too.
    EXPECT_EQ(failureOf("Slow"), "404::Connection aborted on request");

    // The saved project: ticks of passes and refusals cleared, dates stamped, log line on top.
    ProjectContext context{names};
    std::sort(context.engineNames.begin(), context.engineNames.end());
    const auto opened = openProject(home.path(), "Site", context, ProjectState{});
    ASSERT_EQ(opened.error, "");
    EXPECT_EQ(opened.state.checkedEngines, (Lines{"Broken", "No Method", "Not Found", "Slow"}));
    const std::string todayText = formatDate(today());
    ASSERT_EQ(opened.state.dateList.size(), 4u);
    EXPECT_EQ(opened.state.dateList[1], todayText);
    ASSERT_FALSE(opened.state.log.empty());
    EXPECT_EQ(opened.state.log.front(), "Submitted On " + todayText + " :: S/F 2/2");
    const auto row = [&](const std::string& engine) {
        return *std::find_if(opened.table.rows.begin(), opened.table.rows.end(),
                             [&](const ReportRow& r) { return r[0] == engine; });
    };
    // Row columns are name, last date, submitted count, failed count and last reason. Picky's row
    // stays blank and zero, so a refusal leaves the table as it was.
    EXPECT_EQ(row("Get One"), (ReportRow{"Get One", todayText, "1", "0", ""}));
    EXPECT_EQ(row("Slow"), (ReportRow{"Slow", todayText, "0", "1", "404::Connection aborted on request"}));
    EXPECT_EQ(row("Picky"), (ReportRow{"Picky", "", "0", "0", ""}));
    EXPECT_EQ(readCatalogue(home.path()), (Lines{"Site"}));
    // The connection lines of Save come from the options.
    EXPECT_NE(readFile(projectFilePath(home.path(), "Site")).find("Time=30\r\nConnections=20\r\n"),
              std::string::npos);
}

TEST(CliSubmit, MisbehavingServersEndAsFailuresAndTheRunGoesOn) {
    test::LoopbackServer server([](test::Exchange& ex) {
        const std::string& target = ex.request().target;
        if (target.rfind("/reset", 0) == 0)
            ex.reset();
        else if (target.rfind("/loop", 0) == 0)
            ex.redirect("/loop");
        else if (target.rfind("/big", 0) == 0)
            ex.streamBody(50ull * 1024 * 1024);
        else if (target.rfind("/bare", 0) == 0)
            ex.respond("500");
        else if (target.rfind("/garbage", 0) == 0)
            ex.sendRaw("this is not HTTP\r\n\r\n");
        else
            ex.respond("500 Internal Server Error");
    });
    test::TempDir home("cli-misbehaving");
    // Closed points at closedPort, which the test expects to give no HTTP answer at all.
    const std::string closed = "http://127.0.0.1:" + std::to_string(test::LoopbackServer::closedPort()) + "/";
    const std::vector<test::EngineSpec> engines{
        {"Big", server.url("/big"), "x=1", {"$GET$"}},         {"Reset", server.url("/reset"), "x=1", {"$POST$"}},
        {"Loop", server.url("/loop"), "x=1", {"$GET$"}},       {"Bare", server.url("/bare"), "x=1", {"$GET$"}},
        {"Error", server.url("/error"), "x=1", {"$GET$"}},     {"Closed", closed, "x=1", {"$GET$"}},
        {"Garbage", server.url("/garbage"), "x=1", {"$GET$"}},
    };
    Lines names;
    for (const auto& e : engines)
        names.push_back(e.name);
    test::writeDatabase(home.path(), engines);
    test::saveSite(home.path(), "Site", names, names);
    test::writeRunOptions(home.path(), 20, 30);

    const auto r = runCli({"--home", home.path().string(), "submit", "Site"}, "/");
    ASSERT_EQ(r.status, 1) << r.err;
    // A 50 MB answer cannot be read to tell whether the engine took the site.
    EXPECT_EQ(r.out, "0 passed, 7 failed, 0 refused\n");
    const Lines failed = readLinesFile(home / "FA.txt");
    const auto failureOf = [&](const std::string& engine) {
        const auto it = std::find(failed.begin(), failed.end(), engine);
        // The second test keeps a name on FA.txt's last line from reading past the end.
        return it == failed.end() || it + 1 == failed.end() ? std::string("(none)") : *(it + 1);
    };
    // The 50 MB stream is cut at the 1048576-byte limit and recorded with status 0, since the
    // answer is never read whole.
    EXPECT_EQ(failureOf("Big"), "0::The answer is larger than 1048576 bytes");
    // A status line of bare "500", with no reason phrase, leaves the text after "::" empty.
    EXPECT_EQ(failureOf("Bare"), "500::");
    EXPECT_EQ(failureOf("Error"), "500::Internal Server Error");
    // A reset, a redirect to itself, the closed port and a non-HTTP reply give no status to
    // record, so only the 0:: prefix and a non-empty reason are checked.
    for (const char* engine : {"Reset", "Loop", "Closed", "Garbage"}) {
        const std::string text = failureOf(engine);
        EXPECT_EQ(text.rfind("0::", 0), 0u) << engine << ": " << text; // no HTTP answer: status 0 and the reason
        EXPECT_GT(text.size(), 3u) << engine;
    }
    EXPECT_EQ(readLinesFile(home / "PS.txt"), Lines{});
    // Failures keep their ticks.
    ProjectContext context{names};
    sortIgnoringCase(context.engineNames);
    const auto opened = openProject(home.path(), "Site", context, ProjectState{});
    ASSERT_EQ(opened.error, "");
    EXPECT_EQ(opened.state.checkedEngines, (Lines{"Bare", "Big", "Closed", "Error", "Garbage", "Loop", "Reset"}));
}

TEST(CliSubmit, PeakConcurrencyFollowsTheConnectionsSetting) {
    for (int connections : {1, 5, 20}) {
        const int engineCount = 24;
        // The peak cannot exceed the engine count: with 20 connections all 20 workers can be busy,
        // and with 1 only one.
        const int expected = std::min(connections, engineCount);
        std::atomic<int> arrived{0}, inFlight{0}, peak{0};
        // The handler must open the server's gate, but it is built before the server exists, so it
        // reaches the server through this pointer, set right after construction.
        test::LoopbackServer* self = nullptr;
        test::LoopbackServer server([&](test::Exchange& ex) {
            const int now = ++inFlight;
            // Raises peak to now unless a higher value is already stored; a failed
            // compare_exchange_weak reloads seen and tries again.
            for (int seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
            }
            // Hold every answer until as many requests as allowed are in flight at once.
            if (++arrived >= expected) self->openGate();
            ex.waitForGate();
            // Counted out before answering: a worker sends its next request only after the answer.
            --inFlight;
            ex.respond("200 OK");
        });
        self = &server;
        test::TempDir home("cli-peak");
        std::vector<test::EngineSpec> engines;
        Lines names;
        for (int i = 0; i < engineCount; ++i) {
            // Names run from E10 to E33, all two digits, so their text order matches i and the
            // single-worker check can expect i=0 onward.
            engines.push_back(
                {"E" + std::to_string(10 + i), server.url("/e"), "i=" + std::to_string(i), {"$GET$"}});
            names.push_back(engines.back().name);
        }
        writeDatabase(home.path(), engines);
        saveSite(home.path(), "Peak", names, names);
        test::writeRunOptions(home.path(), connections, 0);
        const auto r = runCli({"--home", home.path().string(), "submit", "Peak"}, "/");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "24 passed, 0 failed, 0 refused\n");
        // The gate opens only when expected requests are in, so the peak reaches expected, and
        // more sent at once would push it higher. With 5 connections, a sixth request arriving
        // before any answer would make inFlight 6.
        EXPECT_EQ(peak, expected) << connections << " connections";
        if (connections == 1) { // one worker sends in engine list order
            const auto requests = server.requests();
            for (int i = 0; i < engineCount; ++i)
                EXPECT_EQ(requests[static_cast<size_t>(i)].target, "/e?i=" + std::to_string(i));
        }
    }
}

TEST(CliRequest, PrintsTheRecordOrTheRuleFailure) {
    test::TempDir home("cli-request");
    writeDatabase(home.path(), {{"Alpha", "http://a/cgi", "u=$URL$&c=$COMPANY$", {"$DAY$", "1", "$GET$"}},
                                {"Picky", "http://p/cgi", "x=1", {"$TYPE$", "Personal", "$POST$"}},
                                {"Broken", "http://b/cgi", "x=$DESCCW-5$", {"$GET$"}}});
    saveSite(home.path(), "Site", {}, {"Alpha", "Broken", "Picky"});
    Options options = readOptionsLines(nullptr, home.path(), today());
    // Turns the proxy on, so the printed record ends its block with the proxy host and port; the
    // two numbers after them are not printed.
    options.connection = {true, "proxy.local", "3128", 40, 20};
    lodestar::writeOptions(home.path(), options);
    const std::string h = home.path().string();

    auto r = runCli({"--home", h, "request", "Site", "alpha"}, "/");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(
        r.out,
        "Alpha\nhttp://home/\nhttp://home/add\nhttp://a/cgi\nu=http%3A%2F%2Fwww%2Esite%2Ecom%2F&c=A%26B+Co%2E\n"
        "$DAY$\n1\n$GET$\nproxy.local\n3128\n\n"
        "1. GET form http://a/cgi\n   body: u=http%3A%2F%2Fwww%2Esite%2Ecom%2F&c=A%26B+Co%2E\n"
        "Passed when the answer is below 400 and no login page\n");
    // A failed rule is not an error: status 0, with a fixed message in place of the record.
    r = runCli({"--home", h, "request", "Site", "Picky"}, "/");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Picky\nDid Not Meet Rules\n");
    // A data line that cannot be filled, an unknown engine, an unknown site and a site name
    // climbing out of the home each end with 1 and print only on stderr.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--home", h, "request", "Site", "Broken"},
          {"--home", h, "request", "Site", "Gone"},
          {"--home", h, "request", "Nope", "Alpha"},
          {"--home", h, "request", "../Site", "Alpha"}}) {
        r = runCli(args, "/");
        EXPECT_EQ(r.status, 1) << args[3] << " " << args[4];
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(CliRequest, EnginesNamedLikeMarkersAreSentToTheirOwnAddress) {
    // "Rules" comes first and its block holds every marker line those names make; the site is adult.
    const Lines named{"Post", "Get", "Adult", "End", "Day", "Version", "CAT SITES", "IndexNow"};
    // Rules holds every marker that the other names spell, so mistaking a marker line for an
    // engine would return Rules' block; each request must print its own engine's address, data and
    // method.
    std::vector<test::EngineSpec> engines{
        {"Rules",
         "http://rules/cgi",
         "x=1",
         {"$DAY$", "1", "$ADULT$", "$INDEXNOW$", "$VERSION$", "$CAT SITES$", "$END$", "$GET$", "$POST$"}}};
    for (size_t i = 0; i < named.size(); ++i)
        engines.push_back(
            {named[i], "http://e" + std::to_string(i) + "/cgi", "n=" + std::to_string(i), {"$GET$"}});
    test::TempDir home("cli-marker-names");
    writeDatabase(home.path(), engines);
    saveSite(home.path(), "Site", {}, named, [](ProjectState& state) { state.profile.adult = true; });
    for (size_t i = 0; i < named.size(); ++i) {
        const auto r = runCli({"--home", home.path().string(), "request", "Site", named[i]}, "/");
        ASSERT_EQ(r.status, 0) << named[i] << ": " << r.err;
        const Lines lines = splitLines(r.out);
        ASSERT_GE(lines.size(), 6u) << r.out;
        EXPECT_EQ(lines[0], named[i]);
        // Entries 3 to 5 of the record are the submit URL, the data line and the first rule, laid
        // out as in Alpha's record above.
        EXPECT_EQ(lines[3], "http://e" + std::to_string(i) + "/cgi") << named[i];
        EXPECT_EQ(lines[4], "n=" + std::to_string(i)) << named[i];
        EXPECT_EQ(lines[5], "$GET$") << named[i];
    }
}

TEST(CliReport, WritesTheTextReport) {
    test::TempDir home("cli-report");
    writeDatabase(home.path(), {{"Alpha", "http://a/cgi", "x=1", {"$GET$"}}});
    saveSite(home.path(), "Site", {}, {"Alpha"});
    const auto r = runCli({"--home", home.path().string(), "report", "txt", "Site"}, "/");
    ASSERT_EQ(r.status, 0) << r.err;
    // With no --output the text report is written as Report.txt in the project directory.
    const Lines report = readLinesFile(projectDirectory(home.path(), "Site") / "Report.txt");
    ASSERT_GE(report.size(), 5u);
    EXPECT_EQ(report[0], "Lodestar Report");
    EXPECT_EQ(report[3], "Successful Submissions");
}
