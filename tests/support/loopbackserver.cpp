#include "support/loopbackserver.h"

#include "core/text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace lodestar::test {

namespace {

// The head may grow past this by up to one read (64 KiB), because the size is checked before each
// read and not after it.
constexpr std::size_t kMaxHead = 1 << 20;
// With this size, streamBody(150000) sends pieces of 65536, 65536 and 18928 bytes.
constexpr std::size_t kPieceSize = 64 * 1024;

// errno is read when the message is built, so this must be called right after the failing call.
[[noreturn]] void failSystem(const char* what) {
    throw std::runtime_error(std::string("loopback server: ") + what + " failed, errno " + std::to_string(errno));
}

// The socket was bound with port zero, so this reads back the port the kernel chose.
std::uint16_t boundPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) failSystem("getsockname");
    return ntohs(address.sin_port);
}

// Port zero asks the kernel for a free ephemeral port, and SO_REUSEADDR lets the bind succeed
// while an earlier socket is still in TIME_WAIT.
int boundLoopbackSocket() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) failSystem("socket");
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) failSystem("bind");
    return fd;
}

// Without contentLength the body has no length header, so the client can only find its end when
// the connection closes, which Connection: close promises.
std::string answerHead(std::string_view status, std::optional<std::uint64_t> contentLength,
                       const std::vector<std::string>& extraHeaders) {
    std::string head = "HTTP/1.1 " + std::string(status) + "\r\n";
    for (const auto& line : extraHeaders)
        head += line + "\r\n";
    if (contentLength) head += "Content-Length: " + std::to_string(*contentLength) + "\r\n";
    head += "Connection: close\r\n\r\n";
    return head;
}

// A zero linger time makes close send RST instead of FIN, so the client sees the connection reset.
void resetSocket(int fd) {
    linger hard{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(fd);
}

// Request line and header lines of a head that ends with the blank line.
bool parseHead(HttpRequest& request) {
    // The target lies between the first and last space, so a target that contains spaces stays
    // whole; a request line needs at least two spaces to parse.
    std::string_view rest(request.head);
    auto lineEnd = rest.find("\r\n");
    std::string_view requestLine = rest.substr(0, lineEnd);
    auto firstSpace = requestLine.find(' ');
    auto lastSpace = requestLine.rfind(' ');
    if (firstSpace == std::string_view::npos || lastSpace == firstSpace) return false;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1);
    request.version = requestLine.substr(lastSpace + 1);
    // The loop ends at the empty line, where find returns zero, because the head always ends in
    // CRLF CRLF.
    for (rest.remove_prefix(lineEnd + 2); (lineEnd = rest.find("\r\n")) > 0; rest.remove_prefix(lineEnd + 2)) {
        std::string_view line = rest.substr(0, lineEnd);
        auto colon = line.find(':');
        if (colon == std::string_view::npos) return false;
        std::string_view value = line.substr(colon + 1);
        // Only leading spaces are stripped from a value; trailing ones and the name's case are
        // kept.
        while (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        request.headers.emplace_back(line.substr(0, colon), value);
    }
    return true;
}

} // namespace

// The name is matched without regard to case, and the first match wins, so later duplicate headers
// are never returned.
std::optional<std::string> HttpRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (equalsIgnoreCase(key, name)) return value;
    return std::nullopt;
}

// --- Exchange ---

Exchange::Exchange(LoopbackServer& server, int fd, HttpRequest request)
    : server_(server)
    , fd_(fd)
    , request_(std::move(request)) {}

// MSG_NOSIGNAL makes a write to a closed peer fail with an error instead of raising SIGPIPE. After
// a partial send the loop goes on with the remaining bytes. The result is false when the server
// stops or the send fails.
bool Exchange::send(std::string_view bytes) {
    while (!bytes.empty()) {
        if (!server_.waitFor(fd_, POLLOUT)) return false;
        ssize_t sent = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent < 0) {
            if (errno == EINTR || errno == EAGAIN) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void Exchange::respond(std::string_view status, std::string_view body,
                       const std::vector<std::string>& extraHeaders) {
    // The send result is dropped, so a client that closes early simply ends the answer.
    send(answerHead(status, body.size(), extraHeaders) + std::string(body));
}

void Exchange::redirect(std::string_view location, std::string_view status) {
    respond(status, "moved", {"Location: " + std::string(location)});
}

void Exchange::streamBody(std::uint64_t size, bool withLength) {
    // Streaming stops at the first send that fails, for example when the client has gone.
    if (!send(answerHead("200 OK", withLength ? std::optional(size) : std::nullopt, {}))) return;
    const std::string piece(kPieceSize, 'x');
    for (std::uint64_t left = size; left > 0;) {
        std::size_t now = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
        if (!send(std::string_view(piece).substr(0, now))) return;
        left -= now;
    }
}

void Exchange::sendRaw(std::string_view bytes) {
    send(bytes);
}

// Each byte goes out in its own send, with a pause before every byte but the first; the loop ends
// early when the server stops or a send fails.
void Exchange::trickle(std::string_view bytes, std::chrono::milliseconds gap) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if ((i > 0 && !server_.pause(gap)) || !send(bytes.substr(i, 1))) return;
}

// Incoming bytes are read and thrown away until the peer closes, an error occurs or the server
// stops, and no answer is ever sent.
void Exchange::hang() {
    char buffer[4096];
    while (server_.waitFor(fd_, POLLIN)) {
        ssize_t got = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return;
    }
}

void Exchange::reset() {
    if (wasReset_) return;
    resetSocket(fd_);
    // This flag tells serve that the descriptor is already closed, so it does not close it a
    // second time.
    wasReset_ = true;
}

bool Exchange::waitForGate() {
    std::unique_lock lock(server_.mutex_);
    server_.changed_.wait(lock, [this] { return server_.gateOpen_ || server_.stopping_; });
    // The result is false only when destruction woke the wait before the gate was opened.
    return server_.gateOpen_;
}

// --- LoopbackServer ---

LoopbackServer::LoopbackServer(Handler handler, OnAccept onAccept)
    : handler_(std::move(handler))
    , onAccept_(onAccept) {
    listenFd_ = boundLoopbackSocket();
    if (::listen(listenFd_, SOMAXCONN) != 0) failSystem("listen");
    ::fcntl(listenFd_, F_SETFL, O_NONBLOCK);
    port_ = boundPort(listenFd_);
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) failSystem("pipe2");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // The accept thread starts last, once every descriptor it uses is set.
    acceptThread_ = std::thread(&LoopbackServer::acceptLoop, this);
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // Never read, so the pipe stays readable and every waitFor() sees the stop.
    [[maybe_unused]] auto ignored = ::write(wakeWrite_, "x", 1);
    // Joining the accept thread first means no connection can be added while the list is being
    // joined.
    acceptThread_.join();
    for (auto& connection : connections_)
        connection.thread.join();
    ::close(listenFd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

std::string LoopbackServer::url(std::string_view pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(pathAndQuery);
}

std::vector<HttpRequest> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool LoopbackServer::waitForRequests(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    // The result is false if fewer than count requests arrived within limit.
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

int LoopbackServer::peakConcurrent() const {
    std::lock_guard lock(mutex_);
    return peak_;
}

void LoopbackServer::openGate() {
    {
        std::lock_guard lock(mutex_);
        gateOpen_ = true;
    }
    changed_.notify_all();
}

// The port is bound but never listened on, so connecting to it is refused.
std::uint16_t LoopbackServer::closedPort() {
    // Held bound, without SO_REUSEADDR and without listening, for the rest of the process: a port only
    // free a moment ago could be taken meanwhile by a server of a test running beside this one.
    static std::mutex mutex;
    static std::vector<int> held;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) failSystem("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) failSystem("bind");
    std::lock_guard lock(mutex);
    held.push_back(fd);
    return boundPort(fd);
}

bool LoopbackServer::pause(std::chrono::milliseconds duration) {
    std::unique_lock lock(mutex_);
    // The result is false when a stop cut the pause short.
    return !changed_.wait_for(lock, duration, [this] { return stopping_; });
}

bool LoopbackServer::waitFor(int fd, short events) {
    pollfd fds[2] = {{fd, events, 0}, {wakeRead_, POLLIN, 0}};
    for (;;) {
        int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        // Stop and poll errors both report false; after a stop the pipe stays readable, so every
        // later call also returns false at once.
        if (ready < 0 || fds[1].revents != 0) return false;
        // Any event on fd counts, POLLHUP and POLLERR included, so the caller's recv or send sees
        // the error.
        if (fds[0].revents != 0) return true;
    }
}

void LoopbackServer::acceptLoop() {
    while (waitFor(listenFd_, POLLIN)) {
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::list<Connection> finished;
        std::lock_guard lock(mutex_);
        // Threads that are done are joined here, so a long test does not pile them up.
        for (auto it = connections_.begin(); it != connections_.end();) {
            auto next = std::next(it);
            // Splicing keeps list nodes in place, so the Connection references that running serve
            // threads hold stay valid.
            if (it->done) finished.splice(finished.end(), connections_, it);
            it = next;
        }
        Connection& connection = connections_.emplace_back();
        connection.thread = std::thread(&LoopbackServer::serve, this, fd, std::ref(connection));
        // These threads set done as their last step, so joining them here waits only for them to
        // return.
        for (auto& old : finished)
            old.thread.join();
    }
}

std::optional<HttpRequest> LoopbackServer::readRequest(int fd) {
    std::string data;
    char buffer[64 * 1024];
    auto readMore = [&] {
        for (;;) {
            if (!waitFor(fd, POLLIN)) return false;
            ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                data.append(buffer, static_cast<std::size_t>(got));
                return true;
            }
            if (got == 0 || (errno != EINTR && errno != EAGAIN)) return false;
        }
    };

    std::size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (data.size() > kMaxHead || !readMore()) return std::nullopt;
    HttpRequest request;
    request.head = data.substr(0, headEnd + 4);
    if (!parseHead(request)) return std::nullopt;

    std::uint64_t length = 0;
    // If from_chars fails, length stays zero and the request is treated as having no body.
    if (auto text = request.header("Content-Length"))
        std::from_chars(text->data(), text->data() + text->size(), length);
    data.erase(0, headEnd + 4);
    // The interim 100 Continue goes out only when body bytes are still missing and the client
    // asked for it.
    if (data.size() < length && request.header("Expect") == "100-continue") {
        Exchange interim(*this, fd, {});
        interim.send("HTTP/1.1 100 Continue\r\n\r\n");
    }
    while (data.size() < length)
        if (!readMore()) return std::nullopt;
    // Any bytes past Content-Length are dropped.
    request.body = data.substr(0, length);
    return request;
}

void LoopbackServer::serve(int fd, Connection& connection) {
    if (onAccept_ == OnAccept::Reset) {
        resetSocket(fd);
        fd = -1;
    } else if (auto request = readRequest(fd)) {
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(*request);
            // The peak counts how many handlers ran at once, across all connections.
            peak_ = std::max(peak_, ++inHandler_);
        }
        changed_.notify_all();
        Exchange exchange(*this, fd, std::move(*request));
        try {
            if (handler_)
                handler_(exchange);
            else
                exchange.respond("200 OK");
        } catch (...) {
            // A failing handler only ends its own connection.
        }
        {
            std::lock_guard lock(mutex_);
            --inHandler_;
        }
        if (exchange.wasReset_) fd = -1;
    }
    if (fd >= 0) ::close(fd);
    std::lock_guard lock(mutex_);
    // done is set under the lock as the final step, which lets acceptLoop join this thread later
    // without waiting on live work.
    connection.done = true;
}

} // namespace lodestar::test
