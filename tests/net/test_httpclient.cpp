/*
 * Exercises HttpClient against an in-process LoopbackServer. Each test sets the client's public
 * fields (url, sendStream, proxy, timeout, maxBody, cutBody, callbacks), runs get() or post()
 * through failureOf, then compares what the server recorded with what the client reports. A
 * failure is read as the exception text "code::reason". Failures with no deciding status line come
 * out as code 0. Time-outs and aborts come out as 404 "Connection aborted on request". onHeaderEnd
 * and onDocData are called while the request runs, so tests check their order and count, and
 * several tests run clients on many threads at once.
 */
#include "net/httpclient.h"
#include "support/loopbackserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <thread>

using namespace lodestar;
using lodestar::test::Exchange;
using lodestar::test::LoopbackServer;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kAccept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";

// "" when the call returned, else the failure text it threw. The client's StatusCode and
// ReasonPhrase must tell the same story as the exception.
std::string failureOf(HttpClient& client, bool post = false) {
    // get() and post() signal failure only by throwing HttpError, so a normal return means the
    // request passed.
    try {
        post ? client.post() : client.get();
        return "";
    } catch (const HttpError& error) {
        // These checks run inside every test that goes through here, so each failure also proves
        // that statusCode() and reasonPhrase() were set before the throw.
        EXPECT_EQ(error.statusCode(), client.statusCode());
        EXPECT_EQ(error.reasonPhrase(), client.reasonPhrase());
        // For example, status 404 with phrase "Not Found" must give "404::Not Found", and status 0
        // with an empty phrase gives "0::".
        EXPECT_EQ(std::string(error.what()), std::to_string(error.statusCode()) + "::" + error.reasonPhrase());
        return error.what();
    }
}

// Sorting makes the comparison with Case::headerNames independent of the order the client sent
// headers in; duplicates are kept, so a header sent twice also fails the equality.
std::vector<std::string> sortedHeaderNames(const test::HttpRequest& request) {
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, const std::string& value)
        : name_(name) {
        // old_ stays empty when the variable was absent, so the destructor removes it instead of
        // setting it.
        if (const char* old = std::getenv(name)) old_ = old;
        // The overwrite flag 1 replaces any value already set.
        setenv(name, value.c_str(), 1);
    }
    // name_ keeps the caller's pointer, not a copy, so the name must outlive the object; the tests
    // pass string literals.
    ~EnvOverride() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // Copying is deleted so two objects can never restore the same variable.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

long peakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the process's peak resident size (kilobytes on Linux); a peak never falls, so a
    // difference of two readings measures only how far the peak rose in between.
    return usage.ru_maxrss;
}

} // namespace

TEST(HttpClient, SendsTheRequestExactlyWithTheFixedHeaders) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        bool post;
        std::string target;
        std::string body;
        std::string username;
        std::vector<std::string> headerNames; // sorted
    };
    // The GET targets must arrive unchanged, with no re-encoding of %, + or a trailing "?". The
    // first POST body holds CR LF and a NUL; the s suffix keeps the bytes after the NUL in the
    // std::string.
    const std::vector<Case> cases = {
        {"GET keeps the query as given",
         false,
         "/cgi?a=1&b=%26+x&c=%C3%A9",
         "",
         "",
         {"Accept", "Host", "User-Agent"}},
        {"GET with an empty query", false, "/cgi?", "", "", {"Accept", "Host", "User-Agent"}},
        {"POST sends raw bytes",
         true,
         "/post",
         "a=%26&b=x+y&c=\xC3\xA9\r\nd\0e"s,
         "",
         {"Accept", "Content-Length", "Content-Type", "Host", "User-Agent"}},
        {"POST of an empty body",
         true,
         "/post",
         "",
         "",
         {"Accept", "Content-Length", "Content-Type", "Host", "User-Agent"}},
        // Large enough that libcurl would otherwise ask "Expect: 100-continue".
        {"POST of 2 MB",
         true,
         "/post",
         std::string(2 << 20, 'z'),
         "",
         {"Accept", "Content-Length", "Content-Type", "Host", "User-Agent"}},
        {"GET with credentials", false, "/list", "", "user", {"Accept", "Authorization", "Host", "User-Agent"}},
    };
    // A fresh server and client per case means requests() holds only this case's request.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        HttpClient client;
        client.url = server.url(c.target);
        client.sendStream = c.body;
        client.username = c.username;
        // The password is always set, but Authorization appears in headerNames only when username
        // is non-empty, so an empty username means no credentials go out.
        client.password = "pass";
        EXPECT_EQ(failureOf(client, c.post), "");

        auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto& request = requests[0];
        EXPECT_EQ(request.method, c.post ? "POST" : "GET");
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.post ? c.body : "");
        // An exact match of names means no extra header gets through, such as an Expect header on
        // the 2 MB POST.
        EXPECT_EQ(sortedHeaderNames(request), c.headerNames);
        EXPECT_EQ(request.header("User-Agent"), "Mozilla/3.0 (compatible)");
        EXPECT_EQ(request.header("Accept"), kAccept);
        if (c.post) {
            EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
        }
        if (!c.username.empty()) {
            EXPECT_EQ(request.header("Authorization"), "Basic dXNlcjpwYXNz");
        }
    }
}

TEST(HttpClient, FinalStatusLineDecidesPassOrFailure) {
    struct Case {
        // Only the part after the protocol is given, so a missing reason ("200", "404") and spaces
        // inside or at the end of it can be tested as sent.
        std::string statusLine; // after "HTTP/1.1 "
        std::string failure;    // "" for a pass
        int status;
        std::string reason;
    };
    // The code alone decides: below 400 passes whatever it is (302 without Location, odd 399), 400
    // and above throws; the reason text is kept byte for byte, empty included.
    const std::vector<Case> cases = {
        {"200 OK", "", 200, "OK"},
        {"200", "", 200, ""},
        {"302 Found", "", 302, "Found"}, // no Location: nothing to follow, and below 400
        {"399 Odd But Fine", "", 399, "Odd But Fine"},
        {"400 Bad Request", "400::Bad Request", 400, "Bad Request"},
        {"404 Not Found", "404::Not Found", 404, "Not Found"},
        {"404", "404::", 404, ""},
        {"500 Internal Server Error", "500::Internal Server Error", 500, "Internal Server Error"},
        {"503 Try  Later ", "503::Try  Later ", 503, "Try  Later "},
        // A server's reason phrase of any length is cut to whole characters ("é" is two bytes).
        {"500 " + std::string(kReasonPhraseLimit - 1, 'r') + "\xC3\xA9" + std::string(90 * 1024, 'r'),
         "500::" + std::string(kReasonPhraseLimit - 1, 'r') + "\xC3\xA9", 500,
         std::string(kReasonPhraseLimit - 1, 'r') + "\xC3\xA9"},
    };
    for (const auto& c : cases) {
        // Only the first 40 characters, because the last case's status line is over 90 KiB long.
        SCOPED_TRACE(c.statusLine.substr(0, 40));
        LoopbackServer server([&](Exchange& exchange) { exchange.respond(c.statusLine, "page"); });
        // Both methods run against the same server to show GET and POST take the same decision
        // from the same status line.
        for (bool post : {false, true}) {
            HttpClient client;
            client.url = server.url("/x");
            client.sendStream = "a=1";
            EXPECT_EQ(failureOf(client, post), c.failure);
            EXPECT_EQ(client.statusCode(), c.status);
            EXPECT_EQ(client.reasonPhrase(), c.reason);
        }
    }
}

TEST(HttpClient, FailuresWithoutAnAnswerSayWhatHappened) {
    struct Case {
        const char* name;
        LoopbackServer::Handler handler;
        std::function<void(HttpClient&, const LoopbackServer&)> setUp;
        std::string reasonPart;
        // How many requests reached the server: 0 when the client fails before connecting.
        std::size_t requestsSeen;
    };
    // Each answer redirects to its own target plus "x", so the path grows and never repeats; 11
    // requests seen is the first one plus 10 followed redirects before the limit ends it.
    const auto selfRedirect = [](Exchange& exchange) { exchange.redirect(exchange.request().target + "x"); };
    const std::vector<Case> cases = {
        {"not listening",
         {},
         [](HttpClient& client, const LoopbackServer&) {
             // Nothing listens on closedPort(), so the connection is refused.
             client.url = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/";
         },
         "connect",
         0},
        {"reset after the request", [](Exchange& exchange) { exchange.reset(); }, {}, "reset by peer", 1},
        {"closed without an answer", [](Exchange&) {}, {}, "Empty reply from server", 1},
        {"garbage answer", [](Exchange& exchange) { exchange.sendRaw("hello there\r\n\r\n"); }, {}, "HTTP/0.9", 1},
        {"redirect forever", selfRedirect, {}, "Maximum (10) redirects followed", 11},
        {"bad proxy port",
         {},
         [](HttpClient& client, const LoopbackServer&) {
             client.proxy = "127.0.0.1";
             // A port that is not a number fails before any connection, hence 0 requests.
             client.proxyPort = "80a";
         },
         "Invalid proxy port \"80a\"",
         0},
        {"unknown scheme",
         {},
         [](HttpClient& client, const LoopbackServer&) { client.url = "ftp://127.0.0.1/"; },
         "ftp",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.handler);
        HttpClient client;
        client.url = server.url("/r");
        if (c.setUp) c.setUp(client, server);
        std::string failure = failureOf(client);
        // None of these cases got a usable status line, so the code is 0; the reason is checked
        // only by a substring.
        EXPECT_TRUE(failure.starts_with("0::")) << failure;
        EXPECT_NE(client.reasonPhrase().find(c.reasonPart), std::string::npos) << client.reasonPhrase();
        EXPECT_EQ(server.requests().size(), c.requestsSeen);
    }
}

TEST(HttpClient, NoRequestSeesWhatWasLeftOfTheAnswerBeforeIt) {
    // An answer whose first header line starts with a blank continues a header line it does not
    // have. A client that reused libcurl's handle continued the last header line of the answer
    // before, which libcurl had freed by then (libcurl 7.88): memory that is no longer its own.
    LoopbackServer server([](Exchange& exchange) {
        if (exchange.request().target == "/first")
            exchange.respond("200 OK", "one", {"X-Last: of the first answer"});
        else
            exchange.sendRaw("HTTP/1.1 200 OK\r\n :folded\r\nContent-Length: 3\r\nConnection: close\r\n\r\ntwo");
    });
    // One client is reused for all four requests, so every folded answer follows a complete answer
    // with a header line of its own.
    HttpClient client;
    for (const char* path : {"/first", "/folded", "/first", "/folded"}) {
        SCOPED_TRACE(path);
        client.url = server.url(path);
        const std::string failure = failureOf(client);
        // The folded answer must fail with code 0 each time, and the following "/first" must still
        // pass, so nothing from one request carries into the next.
        if (std::string(path) == "/first")
            EXPECT_EQ(failure, "");
        else
            EXPECT_TRUE(failure.starts_with("0::")) << failure;
    }
}

TEST(HttpClient, RedirectIsFollowedAndOnlyTheFinalAnswerIsReported) {
    LoopbackServer server([](Exchange& exchange) {
        if (exchange.request().target == "/old")
            exchange.respond("301 Moved Permanently", "old body", {"Location: /new", "X-Hop: 1"});
        else
            exchange.respond("200 OK", "final body", {"X-Final: 1"});
    });
    std::ostringstream body;
    int headerEnds = 0;
    std::vector<std::string> headerAtEnd;
    HttpClient client;
    client.url = server.url("/old");
    // Only the final answer's body may reach the stream; "old body" from the 301 must not be
    // written.
    client.rcvdStream = &body;
    // The callback copies the header at the moment it fires, showing rcvdHeader() already holds
    // the final answer's lines then.
    client.onHeaderEnd = [&] {
        ++headerEnds;
        headerAtEnd = client.rcvdHeader();
    };
    EXPECT_EQ(failureOf(client), "");
    EXPECT_EQ(client.statusCode(), 200);
    EXPECT_EQ(client.reasonPhrase(), "OK");
    EXPECT_EQ(body.str(), "final body");
    // Once, for the 200, not for the 301 that was followed.
    EXPECT_EQ(headerEnds, 1);
    // Header lines only, without the status line, in the order sent; X-Hop from the 301 must be
    // gone, and Content-Length 10 is the length of "final body".
    const std::vector<std::string> finalHeader{"X-Final: 1", "Content-Length: 10", "Connection: close"};
    EXPECT_EQ(headerAtEnd, finalHeader);
    EXPECT_EQ(client.rcvdHeader(), finalHeader);
    auto requests = server.requests();
    // Two requests: "/old" then "/new" from the Location header.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].target, "/new");
}

TEST(HttpClient, HeaderEndComesBeforeTheBodyAndAlsoForAnEmptyBody) {
    LoopbackServer server([](Exchange& exchange) {
        exchange.respond("200 OK", exchange.request().target == "/empty" ? "" : "hello");
    });
    for (std::string path : {"/hello", "/empty"}) {
        SCOPED_TRACE(path);
        std::vector<std::string> events;
        HttpClient client;
        client.url = server.url(path);
        // Reading Content-Length inside the callback proves the header is complete before it
        // fires.
        client.onHeaderEnd = [&] {
            const auto& lines = client.rcvdHeader();
            auto length = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
                return line.starts_with("Content-Length: ");
            });
            events.push_back("header end, " + (length == lines.end() ? std::string("no length") : *length));
        };
        // onDocData receives the running total of body bytes, not the size of one piece.
        client.onDocData = [&](std::uint64_t received) { events.push_back("data " + std::to_string(received)); };
        EXPECT_EQ(failureOf(client), "");
        // "/hello" gives one data event with 5; an empty body gives the header end and no data
        // event at all.
        if (path == "/hello")
            EXPECT_EQ(events, (std::vector<std::string>{"header end, Content-Length: 5", "data 5"}));
        else
            EXPECT_EQ(events, (std::vector<std::string>{"header end, Content-Length: 0"}));
    }
}

TEST(HttpClient, LargeBodyIsDiscardedAsItArrives) {
    constexpr std::uint64_t kSize = 50ull << 20;
    LoopbackServer server([&](Exchange& exchange) { exchange.streamBody(kSize); });
    // Read before the request; with no rcvdStream set the body is only counted, so the peak may
    // rise by at most 20 MiB, less than half of the 50 MiB body.
    const long memoryBefore = peakMemoryKiB();
    std::uint64_t received = 0;
    std::string lengthLine;
    HttpClient client;
    client.url = server.url("/big");
    // Content-Length is checked to show the server announced the whole 50 MiB size.
    client.onHeaderEnd = [&] {
        for (const auto& line : client.rcvdHeader())
            if (line.starts_with("Content-Length: ")) lengthLine = line;
    };
    client.onDocData = [&](std::uint64_t total) { received = total; };
    EXPECT_EQ(failureOf(client), "");
    EXPECT_EQ(lengthLine, "Content-Length: " + std::to_string(kSize));
    EXPECT_EQ(received, kSize);
    // Holding the body would raise the peak by its 50 MB.
    EXPECT_LT(peakMemoryKiB() - memoryBefore, 20 * 1024);
}

TEST(HttpClient, BodyBeyondMaxBodyEndsTheRequestWithoutKeepingIt) {
    constexpr std::uint64_t kLimit = 64 * 1024;
    LoopbackServer server([&](Exchange& exchange) {
        const std::string& target = exchange.request().target;
        // "exact" paths send exactly the limit, 65536 bytes; the others send eight times it,
        // 524288.
        const std::uint64_t size = target.find("exact") != std::string::npos ? kLimit : 8 * kLimit;
        exchange.streamBody(size, target.find("length") != std::string::npos);
    });
    for (const char* path : {"/length", "/nolength", "/exact-length", "/exact-nolength"}) {
        SCOPED_TRACE(path);
        std::ostringstream body;
        HttpClient client;
        client.url = server.url(path);
        client.rcvdStream = &body;
        client.maxBody = kLimit;
        const bool exact = std::string(path).find("exact") != std::string::npos;
        // A body of exactly maxBody passes, so the limit is inclusive; the message names the
        // limit, 64 * 1024 = 65536.
        EXPECT_EQ(failureOf(client), exact ? "" : "0::The answer is larger than 65536 bytes");
        // Even when the request fails, the stream never holds more than maxBody bytes.
        EXPECT_LE(body.str().size(), kLimit);
        if (exact) {
            EXPECT_EQ(body.str().size(), kLimit);
        }
    }
}

TEST(HttpClient, CutBodyKeepsTheFirstMaxBodyBytesOfAnAnswer) {
    constexpr std::uint64_t kLimit = 64 * 1024;
    LoopbackServer server([&](Exchange& exchange) {
        const std::string& target = exchange.request().target;
        // A 500 answer with a body four times the limit, to show cutting and the status decision
        // work together.
        if (target == "/error") return exchange.respond("500 Boom", std::string(4 * kLimit, 'e'));
        const std::uint64_t size = target.find("exact") != std::string::npos ? kLimit : 8 * kLimit;
        exchange.streamBody(size, target.find("length") != std::string::npos);
    });
    const struct {
        const char* path;
        std::string failure;
        bool cut;
    } cases[] = {{"/length", "", true},
                 {"/nolength", "", true},
                 {"/exact-length", "", false},
                 {"/exact-nolength", "", false},
                 {"/error", "500::Boom", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::ostringstream body;
        HttpClient client;
        client.url = server.url(c.path);
        client.rcvdStream = &body;
        client.maxBody = kLimit;
        // With cutBody an over-long body no longer fails: the first maxBody bytes are kept and
        // bodyCut() reports it.
        client.cutBody = true;
        // "/error" still fails with "500::Boom": the status line decides, not the cut.
        EXPECT_EQ(failureOf(client), c.failure);
        EXPECT_EQ(client.bodyCut(), c.cut);
        // Every case ends with exactly kLimit bytes: the exact bodies whole, the longer ones cut.
        EXPECT_EQ(body.str().size(), kLimit);
    }
}

TEST(HttpClient, TimeOutOfASilentServerEndsAsAnAbort) {
    LoopbackServer server([](Exchange& exchange) { exchange.hang(); });
    HttpClient client;
    client.url = server.url("/slow");
    // The timeout is in whole seconds.
    client.timeout = 1;
    const auto started = Clock::now();
    // A time-out is reported with the same code and text as an abort, not as a connection failure
    // with code 0.
    EXPECT_EQ(failureOf(client), "404::Connection aborted on request");
    // The request must not end before the timeout has passed.
    EXPECT_GE(Clock::now() - started, std::chrono::seconds(1));
}

TEST(HttpClient, TimeOutInTheMiddleOfABodyEndsAsAnAbortOnEveryThread) {
    // libcurl reads its own clock: its time-out must never come out as a failure of the connection.
    LoopbackServer server([](Exchange& exchange) { exchange.streamBody(200ull << 20); });
    // One slot per thread, each written only by its own thread; the vector is never resized, so
    // the references taken by the lambdas stay valid.
    std::vector<std::string> failures(20);
    std::vector<std::thread> threads;
    for (auto& failure : failures)
        threads.emplace_back([&] {
            HttpClient client;
            client.url = server.url("/big");
            client.timeout = 1;
            failure = failureOf(client);
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& failure : failures)
        EXPECT_TRUE(failure.empty() || failure == "404::Connection aborted on request") << failure;
}

TEST(HttpClient, AbortFromAnotherThreadEndsAWaitingRequest) {
    LoopbackServer server([](Exchange& exchange) { exchange.hang(); });
    HttpClient client;
    client.url = server.url("/slow");
    // Only a safety net: an abort that did not work would end here, far later than the check below.
    client.timeout = 60;
    // Waiting until the server holds the request makes the abort hit a request in progress; if the
    // wait fails, no abort is sent and the 60-second timeout ends the request, failing the time
    // check.
    std::thread canceller([&] {
        if (server.waitForRequests(1)) client.abort();
    });
    const auto started = Clock::now();
    // POST here, so aborting also works while a request with a body waits.
    EXPECT_EQ(failureOf(client, true), "404::Connection aborted on request");
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(30));
    canceller.join();
}

TEST(HttpClient, AbortAllEndsTheRequestsOfEveryThread) {
    LoopbackServer server([](Exchange& exchange) { exchange.hang(); });
    std::vector<std::string> failures(3);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < failures.size(); ++i)
        threads.emplace_back([&, i] {
            HttpClient client;
            client.url = server.url("/slow");
            client.timeout = 60; // a safety net only, far beyond the check below
            failures[i] = failureOf(client, true);
        });
    // All three requests must be at the server before abortAll, so it finds each of them in
    // progress.
    ASSERT_TRUE(server.waitForRequests(failures.size()));
    const auto started = Clock::now();
    // One static call, made on the test's thread, must end the requests of all three clients on
    // their own threads.
    HttpClient::abortAll();
    for (auto& t : threads)
        t.join();
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(30));
    for (const auto& failure : failures)
        EXPECT_EQ(failure, "404::Connection aborted on request");
}

TEST(HttpClient, AbortOnTheClientsThreadStopsADownloadAndIsForgottenAfterwards) {
    LoopbackServer server([](Exchange& exchange) {
        if (exchange.request().target == "/big")
            exchange.streamBody(50ull << 20);
        else
            exchange.respond("200 OK", "small");
    });
    HttpClient client;
    client.url = server.url("/big");
    std::uint64_t received = 0;
    // Aborting from inside onDocData, on the client's own thread, at the first data that arrives.
    client.onDocData = [&](std::uint64_t total) {
        received = total;
        client.abort();
    };
    EXPECT_EQ(failureOf(client), "404::Connection aborted on request");
    // The download stopped before the whole 50 MiB arrived.
    EXPECT_LT(received, 50ull << 20);

    // Neither that abort nor one without a request in progress touches the next request.
    client.onDocData = nullptr;
    // An abort with no request in progress must have no effect on the next request.
    client.abort();
    client.url = server.url("/small");
    EXPECT_EQ(failureOf(client), "");
    EXPECT_EQ(client.statusCode(), 200);
}

TEST(HttpClient, ClientsOnTwentyThreadsRunAtOnce) {
    constexpr int kClients = 20;
    LoopbackServer server([](Exchange& exchange) {
        // Each handler waits at the gate, then answers with its own target, so every body names
        // the request it belongs to.
        if (exchange.waitForGate()) exchange.respond("200 OK", exchange.request().target);
    });
    std::vector<std::string> bodies(kClients), failures(kClients);
    std::vector<std::thread> workers;
    for (int i = 0; i < kClients; ++i)
        workers.emplace_back([&, i] {
            std::ostringstream body;
            HttpClient client;
            client.url = server.url("/w" + std::to_string(i));
            client.rcvdStream = &body;
            failures[i] = failureOf(client);
            bodies[i] = body.str();
        });
    // Every request is held at the gate until all have arrived, so all were in flight together.
    EXPECT_TRUE(server.waitForRequests(kClients));
    // All 20 requests are waiting at the gate, so opening it releases them together.
    server.openGate();
    for (auto& worker : workers)
        worker.join();
    // All 20 requests were inside the server at the same moment.
    EXPECT_EQ(server.peakConcurrent(), kClients);
    for (int i = 0; i < kClients; ++i) {
        EXPECT_EQ(failures[i], "");
        EXPECT_EQ(bodies[i], "/w" + std::to_string(i));
    }
}

TEST(HttpClient, ProxyReceivesTheAbsoluteTarget) {
    LoopbackServer proxy;
    HttpClient client;
    // The host is never resolved, because the request goes to the proxy, which answers itself.
    client.url = "http://example.invalid/path?x=1";
    client.proxy = "127.0.0.1";
    // proxyPort is a string, checked as such (see the "80a" case above).
    client.proxyPort = std::to_string(proxy.port());
    EXPECT_EQ(failureOf(client), "");
    auto requests = proxy.requests();
    ASSERT_EQ(requests.size(), 1u);
    // Through a proxy the request line carries the absolute URL, query included, and Host names
    // the target host, not the proxy.
    EXPECT_TRUE(requests[0].head.starts_with("GET http://example.invalid/path?x=1 HTTP/1.1\r\n"))
        << requests[0].head;
    EXPECT_EQ(requests[0].header("Host"), "example.invalid");
    EXPECT_EQ(requests[0].header("User-Agent"), "Mozilla/3.0 (compatible)");
}

TEST(HttpClient, NoProxyMeansDirectWhateverTheEnvironmentSays) {
    const std::string deadProxy = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort());
    // Each variable points at a port where nothing listens; the overrides are destroyed in reverse
    // order at the end of the test.
    EnvOverride http("http_proxy", deadProxy), all("all_proxy", deadProxy), allUpper("ALL_PROXY", deadProxy);
    LoopbackServer server;
    HttpClient client;
    client.url = server.url("/direct");
    // The request passes only if the client ignores these variables and connects directly when its
    // proxy field is empty.
    EXPECT_EQ(failureOf(client), "");
    EXPECT_EQ(server.requests().size(), 1u);
}
