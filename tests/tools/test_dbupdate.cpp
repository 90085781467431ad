/*
 * Tests the engine-database update tool against a local HTTP server: fetching the update list,
 * turning ticked names into URLs, downloading under a size limit and installing into a temporary
 * home folder. UpdateServer maps each request path to one answer, good or broken. Recorded turns
 * the update hooks into an ordered list of events and progress values. The DatabaseUpdate fixture
 * seeds DB.ini with an old database before each test, and the tests compare the requests the
 * server saw, the events and the file left on disk.
 */
#include "core/files.h"
#include "support/loopbackserver.h"
#include "support/tempdir.h"
#include "tools/dbupdatecore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace lodestar;

namespace {

// An enciphered engine database with these engines and category sites.
std::string cipherDatabase(const std::string& version, const Lines& engines, const Lines& sites) {
    // The layout is engine names closed by $END$, an empty $MANUAL$ section, category sites closed
    // by $END$, the $VERSION$ section, and then one block per engine between $Name$ and
    // $Name$END$.
    Lines lines = engines;
    lines.insert(lines.end(), {"$END$", "$MANUAL$", "$END$", "$CAT SITES$"});
    lines.insert(lines.end(), sites.begin(), sites.end());
    lines.insert(lines.end(), {"$END$", "$VERSION$", version, "1.1.0.3"});
    for (const auto& e : engines)
        lines.insert(lines.end(), {"$" + e + "$", "http://home/", "http://home/add", "http://a/", "x=1", "$GET$",
                                   "$" + e + "$END$"});
    return encipherDatabase(joinLines(lines));
}

// kOld names only Alpha and its own version, so an unchanged DB.ini can be told apart from a
// freshly installed A or B.
const std::string kOld = cipherDatabase("Old-0", {"Alpha"}, {"S", "R"});
const std::string kDatabaseA = cipherDatabase("A-1", {"Alpha", "Beta"}, {"S", "T"});
const std::string kDatabaseB = cipherDatabase("B-2", {"Beta", "Gamma"}, {"S", "U"});

// The update server: the list, two databases and every way a download can go wrong.
class UpdateServer {
public:
    // The handler captures this. It runs on the server's connection threads, where it only reads
    // server_ and the constant databases.
    UpdateServer()
        : server_([this](test::Exchange& ex) { answer(ex); }) {}

    std::string url(const std::string& path) const { return server_.url(path); }
    // These are in arrival order, so tests can check both which files were fetched and which were
    // never asked for.
    Lines targets() const {
        Lines out;
        for (const auto& request : server_.requests())
            out.push_back(request.target);
        return out;
    }
    test::LoopbackServer& server() { return server_; }

private:
    void answer(test::Exchange& ex) {
        const std::string& target = ex.request().target;
        // The list ends its second line with a bare "\n" while the others use "\r\n", and the
        // first test still expects five lines. Each name is followed by its URL, except Orphan,
        // which is last and has no URL after it.
        if (target == "/list")
            ex.respond("200 OK", "Main\r\n" + url("/a.ini") + "\nExtra\r\n" + url("/b.ini") + "\r\nOrphan\r\n");
        else if (target == "/a.ini")
            ex.respond("200 OK", kDatabaseA);
        else if (target == "/b.ini")
            ex.respond("200 OK", kDatabaseB);
        else if (target == "/truncated") // the connection ends before the promised length
            ex.sendRaw("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kDatabaseB.size()) +
                       "\r\nConnection: close\r\n\r\n" + kDatabaseB.substr(0, 40));
        else if (target == "/cut") // whole blocks of a database, its end missing
            ex.respond("200 OK", kDatabaseB.substr(0, kDatabaseB.size() - 16));
        else if (target == "/garbage")
            ex.respond("200 OK", "<html>Not a database at all</html>");
        else if (target == "/text") // enciphered well, but no engine database inside
            ex.respond("200 OK", encipherDatabase("Dear user,\r\nno update today.\r\n"));
        else if (target == "/noblock")
            ex.respond("200 OK", encipherDatabase("Alpha\r\n$END$\r\n$VERSION$\r\n9\r\n"));
        else if (target == "/plain") // a database that was never enciphered
            ex.respond("200 OK", "Alpha\r\n$END$\r\n$Alpha$\r\n$Alpha$END$\r\n");
        else if (target == "/big")
            ex.streamBody(52000);
        else if (target == "/endless") // more than any list, and no length to tell it in advance
            ex.streamBody(kUpdateListLimit + 1, false);
        else if (target == "/hang")
            ex.hang();
        else
            ex.respond("404 Not Found");
    }

    test::LoopbackServer server_;
};

// What "Download Now" reported, in order.
struct Recorded {
    // Failures appear here as their message text, next to the "start", "end" and "installed"
    // entries.
    Lines events;
    std::vector<std::uint64_t> maxima, positions;
    EngineDatabase inUse;

    // The lambdas capture this, so the hooks are valid only while this Recorded stays in place.
    // download() finishes using them before it returns r.
    UpdateHooks hooks() {
        UpdateHooks h;
        h.progress.setMaximum = [this](std::uint64_t m) { maxima.push_back(m); };
        h.progress.setPosition = [this](std::uint64_t p) { positions.push_back(p); };
        h.downloadStarts = [this](const std::string& url) { events.push_back("start " + url); };
        h.downloadEnds = [this] { events.push_back("end"); };
        h.installed = [this](EngineDatabase db) {
            events.push_back("installed " + db.version());
            inUse = std::move(db);
        };
        h.failed = [this](const std::string& message) { events.push_back(message); };
        return h;
    }
};

class DatabaseUpdate : public ::testing::Test {
protected:
    // Each test starts from a known DB.ini, which is what the failure cases compare against byte
    // for byte.
    void SetUp() override { writeFileAtomic(home_ / "DB.ini", kOld); }
    std::filesystem::path home() const { return home_.path(); }
    std::string installed() const { return readFile(home_ / "DB.ini"); }

    Recorded download(const Lines& urls) {
        Recorded r;
        downloadDatabases(client_, access_, urls, home(), r.hooks());
        return r;
    }

    // Members are destroyed in reverse order, so the server stops only after the client and the
    // folder are gone.
    UpdateServer update_;
    test::TempDir home_{"dbupdate"};
    HttpClient client_;
    // These credentials go with each request. The first test checks the Authorization header the
    // server received.
    UpdateAccess access_{"user", "pass", {}};
};

} // namespace

TEST_F(DatabaseUpdate, ConnectListsTheNamesAndTickedNamesGiveTheirUrls) {
    std::atomic<int> timedOut{0};
    // The timeout callback counts firings. A list that answers at once must not trigger it.
    const UpdateList list = fetchUpdateList(client_, access_, update_.url("/list"), [&] { ++timedOut; });
    ASSERT_EQ(list.error, "");
    EXPECT_EQ(timedOut, 0);
    EXPECT_EQ(update_.server().requests().at(0).header("Authorization"), "Basic dXNlcjpwYXNz");
    EXPECT_EQ(list.lines, (Lines{"Main", update_.url("/a.ini"), "Extra", update_.url("/b.ini"), "Orphan"}));
    EXPECT_EQ(updateListNames(list.lines), (Lines{"Main", "Extra", "Orphan"}));

    // Ticked names match case-insensitively. A name with no URL after it, or an empty selection,
    // yields no downloads.
    const struct {
        Lines ticked;
        Lines urls;
    } cases[] = {
        {{"Extra"}, {update_.url("/b.ini")}},
        {{"Main", "Extra"}, {update_.url("/a.ini"), update_.url("/b.ini")}},
        {{"EXTRA"}, {update_.url("/b.ini")}},
        {{"Orphan"}, {}}, // shown, but nothing to download
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(downloadUrls(list.lines, c.ticked), c.urls) << testing::PrintToString(c.ticked);

    // A 404 becomes an error text and an empty list instead of an exception.
    const UpdateList failed = fetchUpdateList(client_, access_, update_.url("/nothing"), {});
    EXPECT_EQ(failed.error, "Failed: Not Found");
    EXPECT_TRUE(failed.lines.empty());
    // A server that sends without end is cut off at the limit instead of filling the memory.
    const UpdateList endless = fetchUpdateList(client_, access_, update_.url("/endless"), {});
    EXPECT_EQ(endless.error, "Failed: The answer is larger than 1048576 bytes");
    EXPECT_TRUE(endless.lines.empty());
}

TEST_F(DatabaseUpdate, ADatabaseLargerThanTheLimitIsAFailedDownload) {
    // A size exactly at the limit is accepted. One byte less as the limit makes the same body a
    // failure that throws HttpError.
    EXPECT_EQ(downloadDatabase(client_, access_, update_.url("/big"), {}, 52000).size(), 52000u);
    try {
        downloadDatabase(client_, access_, update_.url("/big"), {}, 51999);
        ADD_FAILURE() << "a download beyond its limit was taken";
    } catch (const HttpError& e) {
        EXPECT_STREQ(e.what(), "0::The answer is larger than 51999 bytes");
    }
}

TEST_F(DatabaseUpdate, ListTimerRepeatsWhileTheListIsPendingWithoutCuttingItShort) {
    std::atomic<int> timedOut{0};
    // /hang never answers, so a 20 ms interval lets the timer fire repeatedly while the request is
    // still pending.
    const UpdateList list = fetchUpdateList(
        client_, access_, update_.url("/hang"),
        [&] {
            // Only a second firing proves the first one left the request running.
            if (++timedOut == 2) client_.abort();
        },
        std::chrono::milliseconds(20));
    EXPECT_GE(timedOut, 2); // it may fire again while the abort takes effect
    EXPECT_EQ(list.error, "Failed: Connection aborted on request");
}

TEST_F(DatabaseUpdate, TickingOnlyExtraDownloadsAndInstallsBAlone) {
    const Recorded r = download({update_.url("/b.ini")});
    EXPECT_EQ(update_.targets(), (Lines{"/b.ini"}));
    EXPECT_EQ(r.events, (Lines{"start " + update_.url("/b.ini"), "end", "installed B-2"}));
    EXPECT_EQ(installed(), kDatabaseB);
    EXPECT_EQ(r.inUse.engineNames(), (Lines{"Beta", "Gamma"}));
    // The download leaves no "Temp" folder behind in the home folder.
    EXPECT_FALSE(std::filesystem::exists(home() / "Temp"));
}

TEST_F(DatabaseUpdate, TickingBothInstallsAThenBAndBIsInUse) {
    // URLs are fetched in the given order. Each one is installed in turn, so the last success is
    // both in DB.ini and in use.
    const Recorded r = download({update_.url("/a.ini"), update_.url("/b.ini")});
    EXPECT_EQ(update_.targets(), (Lines{"/a.ini", "/b.ini"}));
    EXPECT_EQ(r.events, (Lines{"start " + update_.url("/a.ini"), "end", "installed A-1",
                               "start " + update_.url("/b.ini"), "end", "installed B-2"}));
    EXPECT_EQ(installed(), kDatabaseB);
    EXPECT_EQ(r.inUse.version(), "B-2");
}

TEST_F(DatabaseUpdate, ABadDownloadLeavesDbIniByteIdenticalAndTheNextOneIsTried) {
    const struct {
        std::string path;
        // An empty reason matches any message, because find("") returns 0.
        std::string reason; // a part of the message after "Reason Failed: "
    } cases[] = {
        {"/truncated", ""}, // libcurl's words for a short body
        {"/cut", "is not a Lodestar engine database. The file"},
        {"/cut", "is damaged or not an engine database: its padding count is"},
        {"/garbage", "is not a Lodestar engine database. "},
        {"/garbage", "its length of 34 bytes is not a positive multiple of 8."},
        {"/text", "cannot be used: the list of engine names is not closed by a line \"$END$\"."},
        {"/noblock", "cannot be used: the block of engine \"Alpha\" has no start line $Alpha$."},
        {"/plain", "is damaged or not an engine database"},
        {"/missing", "Not Found"},
    };
    for (const auto& c : cases) {
        const Recorded r = download({update_.url(c.path)});
        EXPECT_EQ(installed(), kOld) << c.path;
        // Each failed URL yields exactly three events: start, end and the failure message.
        ASSERT_EQ(r.events.size(), 3u) << c.path;
        const std::string& message = r.events[2];
        // rfind at position 0 checks that the message starts with kDownloadFailed.
        EXPECT_EQ(message.rfind(kDownloadFailed, 0), 0u) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        // The message must carry a reason beyond the bare prefix.
        EXPECT_GT(message.size(), std::string(kDownloadFailed).size()) << c.path;
    }
    // The failure is reported and the next ticked database installed.
    const Recorded r = download({update_.url("/garbage"), update_.url("/b.ini")});
    ASSERT_EQ(r.events.size(), 6u);
    EXPECT_EQ(r.events[5], "installed B-2");
    EXPECT_EQ(installed(), kDatabaseB);
}

TEST_F(DatabaseUpdate, ContentLengthSetsTheMaximumAndBytesReceivedThePosition) {
    const Recorded r = download({update_.url("/big")});
    // Only one maximum is reported, taken from Content-Length.
    EXPECT_EQ(r.maxima, (std::vector<std::uint64_t>{52000}));
    ASSERT_GE(r.positions.size(), 3u);
    EXPECT_EQ(r.positions.front(), 0u);                     // the header is complete
    EXPECT_EQ(r.positions[r.positions.size() - 2], 52000u); // the last block
    EXPECT_EQ(r.positions.back(), 0u);                      // the bar back to 0 at the end
    // All positions except the final reset to 0 must never go backwards.
    EXPECT_TRUE(std::is_sorted(r.positions.begin(), r.positions.end() - 1));
    EXPECT_EQ(installed(), kOld); // 52000 bytes of "x" are no database

    const struct {
        std::vector<std::string> header;
        std::optional<std::uint64_t> length;
    } cases[] = {
        {{"Content-Type: text/plain", "Content-Length: 52000"}, 52000},
        {{"content-length: 7"}, 7}, // as HTTP/2 spells it
        {{"Content-Length: 12 "}, 12},
        {{"Content-Length: many"}, std::nullopt},
        {{"Content-Length:5"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contentLength(c.header), c.length) << testing::PrintToString(c.header);
}

TEST_F(DatabaseUpdate, CancelAbortsTheRunningDownloadAsAFailedOne) {
    // Waiting for the request to reach the server means the download is already running, so the
    // abort cannot arrive before it starts.
    std::thread cancel([&] {
        // The request has reached the server, so Get is under way and the abort is not lost.
        if (update_.server().waitForRequests(1)) client_.abort();
    });
    const Recorded r = download({update_.url("/hang"), update_.url("/b.ini")});
    // The join comes before the checks, so the cancel thread cannot touch client_ after the test
    // ends.
    cancel.join();
    // The abort fails only the running download, and the next URL is still installed.
    EXPECT_EQ(r.events,
              (Lines{"start " + update_.url("/hang"), "end", "Reason Failed: Connection aborted on request",
                     "start " + update_.url("/b.ini"), "end", "installed B-2"}));
}

// Writing DB.ini fails after a good download. Unlike a download failure, this reports
// kUpdateStopped and leaves /a.ini unrequested.
TEST_F(DatabaseUpdate, AFailureOutsideTheDownloadStopsTheRemainingOnes) {
    // DB.ini cannot be written: a folder stands in its place.
    std::filesystem::remove(home() / "DB.ini");
    std::filesystem::create_directory(home() / "DB.ini");
    const Recorded r = download({update_.url("/b.ini"), update_.url("/a.ini")});
    EXPECT_EQ(update_.targets(), (Lines{"/b.ini"}));
    EXPECT_EQ(r.events, (Lines{"start " + update_.url("/b.ini"), "end", kUpdateStopped}));
}
