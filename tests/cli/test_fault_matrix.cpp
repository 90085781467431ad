// The command line's submit against servers that misbehave in every way a network allows, with one
// worker and with twenty: every engine ends recorded once, the run ends within a bound set by the
// time-out, and what the program keeps of an answer stays small however large the answer is.
#include "cli/clihome.h"
#include "cli/clirunner.h"
#include "core/datetext.h"
#include "core/files.h"
#include "core/text.h"
#include "data/catalogue.h"
#include "data/projectstore.h"
#include "data/reporttable.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>

using namespace lodestar;
using test::Exchange;
using test::LoopbackServer;

namespace {

constexpr int kTimeout = 1; // seconds, the run's --timeout
constexpr std::uint64_t kHugeBody = 200ull << 20;
constexpr const char* kAborted = "404::Connection aborted on request";
// What the command line may take at most while it runs, whatever the servers send (kilobytes).
constexpr long kRssLimitKb = 64 * 1024;

// "200 OK" with header lines of this many bytes.
std::string answerWithHeaders(size_t bytes) {
    std::string answer = "HTTP/1.1 200 OK\r\n";
    for (int n = 0; answer.size() < bytes; ++n)
        answer += "X-Filler-" + std::to_string(n) + ": " + std::string(90, 'h') + "\r\n";
    return answer + "Content-Length: 2\r\n\r\nok";
}

// A body announced as 1 MB of which 64 KB come.
std::string cutBody() {
    return "HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + std::string(64 * 1024, 'b');
}

struct FaultCase {
    const char* name;
    LoopbackServer::Handler serve;
    // How each engine may end: "pass", or the start of its failure text.
    std::vector<std::string> outcomes;
    LoopbackServer::OnAccept onAccept = LoopbackServer::OnAccept::ReadRequest;
};

const std::vector<FaultCase>& faultCases() {
    static const std::vector<FaultCase> cases{
        {"Hangs", [](Exchange& ex) { ex.hang(); }, {kAborted}},
        {"ResetsAfterAccept", {}, {"0::"}, LoopbackServer::OnAccept::Reset},
        {"ResetsAfterTheRequest", [](Exchange& ex) { ex.reset(); }, {"0::"}},
        {"ResetsMidBody",
         [](Exchange& ex) {
             ex.sendRaw(cutBody());
             ex.reset();
         },
         {"0::"}},
        {"ClosesMidBody", [](Exchange& ex) { ex.sendRaw(cutBody()); }, {"0::"}},
        {"StatusLineNotHttp", [](Exchange& ex) { ex.sendRaw("this is not HTTP\r\n\r\n"); }, {"0::"}},
        {"StatusCodeNotANumber",
         [](Exchange& ex) { ex.sendRaw("HTTP/1.1 OK Fine\r\nContent-Length: 0\r\n\r\n"); },
         {"0::"}},
        {"StatusCodeOfTenDigits",
         [](Exchange& ex) { ex.sendRaw("HTTP/1.1 2000000000 Big\r\nContent-Length: 0\r\n\r\n"); },
         {"0::"}},
        {"StatusLineCutShort", [](Exchange& ex) { ex.sendRaw("HTTP/1.1 2"); }, {"0::"}},
        {"StatusWithoutReason", [](Exchange& ex) { ex.respond("503"); }, {"503::"}},
        // An answer too large to read for what it says is no pass.
        {"HugeBodyWithLength",
         [](Exchange& ex) { ex.streamBody(kHugeBody); },
         {"0::The answer is larger than", kAborted}},
        {"HugeBodyWithoutLength",
         [](Exchange& ex) { ex.streamBody(kHugeBody, false); },
         {"0::The answer is larger than", kAborted}},
        // libcurl takes 300 KB of header lines and refuses more.
        {"HeadersOf290KB", [](Exchange& ex) { ex.sendRaw(answerWithHeaders(290 * 1024)); }, {"pass"}},
        {"HeadersOf300KB",
         [](Exchange& ex) { ex.sendRaw(answerWithHeaders(300 * 1024)); },
         {"0::Too large response headers"}},
        {"EndlessRedirects", [](Exchange& ex) { ex.redirect(ex.request().target); }, {"0::"}},
        {"RedirectsToEverNewAddresses", [](Exchange& ex) { ex.redirect(ex.request().target + "x"); }, {"0::"}},
        {"OneByteASecond",
         [](Exchange& ex) {
             ex.trickle("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", std::chrono::seconds(1));
         },
         {kAborted}},
        {"ReasonPhraseOf90KB",
         [](Exchange& ex) {
             ex.sendRaw("HTTP/1.1 500 " + std::string(90 * 1024, 'r') + "\r\nContent-Length: 0\r\n\r\n");
         },
         {"500::rrrr"}},
    };
    return cases;
}

struct MatrixParam {
    size_t faultCase;
    int connections;
};

std::string paramName(const testing::TestParamInfo<MatrixParam>& info) {
    return std::string(faultCases()[info.param.faultCase].name) + "_j" + std::to_string(info.param.connections);
}

std::vector<MatrixParam> allParams() {
    std::vector<MatrixParam> params;
    for (size_t i = 0; i < faultCases().size(); ++i)
        for (int connections : {1, 20})
            params.push_back({i, connections});
    return params;
}

class FaultMatrix : public testing::TestWithParam<MatrixParam> {};

} // namespace

TEST_P(FaultMatrix, EveryEngineIsRecordedOnceInTimeAndInBoundedMemory) {
    const FaultCase& fault = faultCases()[GetParam().faultCase];
    const int connections = GetParam().connections;
    LoopbackServer faulty(fault.serve, fault.onAccept);
    LoopbackServer healthy;
    test::TempDir home("fault-matrix");
    // More engines than workers, so that workers go on to a next engine after a fault; one engine
    // on a healthy server shows the run going on beside the faults.
    const int faultyCount = connections == 1 ? 4 : 24;
    std::vector<test::EngineSpec> engines;
    Lines names;
    for (int i = 0; i < faultyCount; ++i) {
        const std::string method = i % 2 ? "$POST$" : "$GET$";
        engines.push_back(
            {"Faulty " + std::to_string(10 + i), faulty.url("/e" + std::to_string(i)), "x=1", {method}});
    }
    engines.push_back({"Healthy", healthy.url("/ok"), "x=1", {"$GET$"}});
    for (const auto& e : engines)
        names.push_back(e.name);
    test::writeDatabase(home.path(), engines);
    test::saveSite(home.path(), "Site", names, names);

    const auto started = std::chrono::steady_clock::now();
    const auto r = test::runCli({"--home", home.path().string(), "submit", "Site", "-j",
                                 std::to_string(connections), "--timeout", std::to_string(kTimeout)},
                                "/");
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_TRUE(r.status == 0 || r.status == 1) << r.err;
    // A guard against a hang, not a measure: each round of workers may take the time-out once.
    const int rounds = (static_cast<int>(engines.size()) + connections - 1) / connections;
    EXPECT_LT(elapsed, std::chrono::seconds(10 * kTimeout * rounds));
    EXPECT_LT(r.maxRssKb, kRssLimitKb);

    // Every engine once, in PS.txt or FA.txt, and as one submission or one failure in the table.
    std::map<std::string, std::string> outcome;
    for (const auto& engine : readLinesFile(home / "PS.txt"))
        EXPECT_TRUE(outcome.emplace(engine, "pass").second) << engine << " passed twice";
    const Lines failed = readLinesFile(home / "FA.txt");
    ASSERT_EQ(failed.size() % 2, 0u);
    for (size_t i = 0; i < failed.size(); i += 2) {
        EXPECT_TRUE(outcome.emplace(failed[i], failed[i + 1]).second) << failed[i] << " recorded twice";
        EXPECT_LE(failed[i + 1].size(), 2 * kReasonLimit) << failed[i];
    }
    ASSERT_EQ(outcome.size(), engines.size()) << r.err;
    EXPECT_EQ(outcome["Healthy"], "pass");
    for (const auto& [engine, text] : outcome) {
        if (engine == "Healthy") continue;
        const bool allowed = std::any_of(fault.outcomes.begin(), fault.outcomes.end(), [&](const std::string& o) {
            return o == "pass" ? text == "pass" : text != "pass" && text.rfind(o, 0) == 0;
        });
        EXPECT_TRUE(allowed) << engine << " ended as \"" << firstCharacters(text, 200) << "\"";
    }
    size_t passes = 0;
    for (const auto& [engine, text] : outcome)
        passes += text == "pass";
    EXPECT_EQ(r.out, std::to_string(passes) + " passed, " + std::to_string(outcome.size() - passes) +
                         " failed, 0 refused\n");
    EXPECT_EQ(r.status, passes == outcome.size() ? 0 : 1) << "the exit status says whether an engine failed";

    ProjectContext context{names};
    sortIgnoringCase(context.engineNames);
    const auto opened = openProject(home.path(), "Site", context, ProjectState{});
    ASSERT_EQ(opened.error, "");
    for (const auto& row : opened.table.rows) {
        int submitted = 0, failures = 0;
        ASSERT_TRUE(parseInt(row[kSubmittedColumn], submitted) && parseInt(row[kFailedColumn], failures));
        EXPECT_EQ(submitted + failures, 1) << row[kEngineColumn];
        EXPECT_LE(row[kErrorColumn].size(), kReasonLimit) << row[kEngineColumn];
    }
    // The whole project stays small: no answer's body or header went into it.
    EXPECT_LT(readFile(projectFilePath(home.path(), "Site")).size(), 16u * 1024);
    EXPECT_LT(readFile(projectDirectory(home.path(), "Site") / "ReportsList.ini").size(),
              engines.size() * (kReasonLimit + 200));
}

INSTANTIATE_TEST_SUITE_P(Servers, FaultMatrix, testing::ValuesIn(allParams()), paramName);
