#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace lodestar::test {

// One request as the server read it.
struct HttpRequest {
    std::string method;
    std::string target; // as sent: "/p?a=1", or absolute form through a proxy
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers; // in the order sent
    std::string head; // request line and header lines exactly as received, blank line included
    std::string body; // exactly Content-Length bytes

    // The first header of that name, ignoring case.
    std::optional<std::string> header(std::string_view name) const;
};

class LoopbackServer;

// The server side of one connection, handed to the test's handler after the request was read.
// Every answer ends the connection ("Connection: close"); writes give up quietly when the client
// has gone or the server is stopping.
class Exchange {
public:
    const HttpRequest& request() const { return request_; }

    // status is what follows "HTTP/1.1 " on the status line: "404 Not Found", "200", "204 ".
    // Content-Length and Connection: close are added after extraHeaders.
    void respond(std::string_view status, std::string_view body = {},
                 const std::vector<std::string>& extraHeaders = {});
    void redirect(std::string_view location, std::string_view status = "302 Found");
    // "200 OK" with a body of size bytes, sent piece by piece so that it is never held whole. Without
    // a length the body ends where the server closes the connection.
    void streamBody(std::uint64_t size, bool withLength = true);
    // The bytes one at a time, `gap` apart, as a server at the end of a bad line sends them; ends
    // early when the client has gone or the server stops.
    void trickle(std::string_view bytes, std::chrono::milliseconds gap);
    // Bytes exactly as given, for answers no well-behaved server would send.
    void sendRaw(std::string_view bytes);
    // No answer until the client goes away or the server stops.
    void hang();
    // Drops the connection with a reset instead of an orderly close.
    void reset();
    // Blocks until LoopbackServer::openGate(); false when the server stopped first.
    bool waitForGate();

private:
    friend class LoopbackServer;
    Exchange(LoopbackServer& server, int fd, HttpRequest request);
    bool send(std::string_view bytes);

    LoopbackServer& server_;
    int fd_;
    HttpRequest request_;
    bool wasReset_ = false;
};

// An HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests. Each connection gets a thread
// that reads one request, records it and hands it to the handler; the default handler answers
// "200 OK" with an empty body. The destructor wakes every waiting handler and joins all threads.
class LoopbackServer {
public:
    using Handler = std::function<void(Exchange&)>;
    // What the server does with a connection it accepts: read the request and hand it to the
    // handler, or drop the connection with a reset before reading anything.
    enum class OnAccept { ReadRequest, Reset };

    explicit LoopbackServer(Handler handler = {}, OnAccept onAccept = OnAccept::ReadRequest);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by pathAndQuery.
    std::string url(std::string_view pathAndQuery = "/") const;

    // Every request read so far, in arrival order.
    std::vector<HttpRequest> requests() const;
    // Waits until at least count requests have been read; false if that takes longer than limit
    // (a bound for a broken test, not a pause the test relies on).
    bool waitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(30));
    // The largest number of requests that were in their handler at the same time.
    int peakConcurrent() const;

    // Lets every Exchange::waitForGate() return, now and later.
    void openGate();

    // A port on 127.0.0.1 without a listener, so a connection to it is refused; it stays taken until
    // the process ends, so no other program's server can come to listen there.
    static std::uint16_t closedPort();

private:
    friend class Exchange;
    struct Connection {
        std::thread thread;
        bool done = false;
    };

    void acceptLoop();
    void serve(int fd, Connection& connection);
    std::optional<HttpRequest> readRequest(int fd);
    // Waits until fd is ready for events; false when the server is stopping or fd failed.
    bool waitFor(int fd, short events);
    // Waits `duration` unless the server stops first (false then).
    bool pause(std::chrono::milliseconds duration);

    Handler handler_;
    OnAccept onAccept_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    bool gateOpen_ = false;
    std::vector<HttpRequest> requests_;
    int inHandler_ = 0;
    int peak_ = 0;
    std::list<Connection> connections_;
    std::thread acceptThread_;
};

} // namespace lodestar::test
