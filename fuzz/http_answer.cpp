// A server's answer as the HTTP client reads it for a run, the database update or the Engine
// Builder's test submission (which keeps the head of a long body in a capture file): the input is sent
// as the whole answer (status line, header lines, body) by a server on 127.0.0.1, which is also the
// proxy of every request, so a redirect named in the input comes back to it and never leaves the machine.
// It is also every answer of an engine's turn that logs in and fetches its form afresh.
#include "builder/testsubmission.h"
#include "fuzzsupport.h"
#include "fuzztarget.h"
#include "net/httpclient.h"
#include "submit/engineturn.h"
#include "tools/dbupdatecore.h"

#include <arpa/inet.h>
#include <mutex>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace lodestar;

namespace {

constexpr std::uint64_t kMaxBody = 64 * 1024;

class AnswerServer {
public:
    AnswerServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        fuzz::require(listenFd_ >= 0 && ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                          ::listen(listenFd_, 16) == 0 &&
                          ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) == 0,
                      "the answer server cannot listen");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~AnswerServer() {
        ::shutdown(listenFd_, SHUT_RDWR); // wakes accept()
        thread_.join();
        ::close(listenFd_);
    }

    std::uint16_t port() const { return port_; }
    void setAnswer(std::string_view answer) {
        std::lock_guard lock(mutex_);
        answer_ = answer;
    }

private:
    void serve() {
        for (;;) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) return;
            const timeval wait{5, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            // The request up to its blank line (a GET has no body), then the answer and an orderly close.
            std::string request;
            char buffer[4096];
            ssize_t got = 0;
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 &&
                   (got = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
                request.append(buffer, static_cast<size_t>(got));
            std::string answer;
            {
                std::lock_guard lock(mutex_);
                answer = answer_;
            }
            for (std::string_view rest = answer; !rest.empty();) {
                const ssize_t sent = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
                if (sent <= 0) break;
                rest.remove_prefix(static_cast<size_t>(sent));
            }
            ::shutdown(fd, SHUT_WR);
            while (::recv(fd, buffer, sizeof buffer, 0) > 0) {
            }
            ::close(fd);
        }
    }

    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string answer_;
};

} // namespace

LODESTAR_FUZZ_TARGET(http_answer) {
    static AnswerServer server;
    server.setAnswer(fuzz::asText(data, size));
    std::ostringstream body;
    HttpClient client;
    client.url = "http://engine.test/add?x=1";
    client.proxy = "127.0.0.1";
    client.proxyPort = std::to_string(server.port());
    client.timeout = 10;
    client.rcvdStream = &body;
    client.maxBody = kMaxBody;
    client.cutBody = size % 2 == 1;
    client.onHeaderEnd = [&] { contentLength(client.rcvdHeader()); };
    try {
        client.get();
        size_t kept = 0;
        for (const auto& line : answerCapture(client.rcvdHeader(), body.str()))
            kept += line.starts_with("Hdr> ") ? 0 : line.size();
        fuzz::require(kept <= kMaxBody + 200, "a capture holds more than the body kept");
    } catch (const HttpError&) {
    }
    fuzz::require(client.reasonPhrase().size() <= kReasonPhraseLimit * 4, "a reason phrase is kept whole");
    fuzz::require(body.str().size() <= kMaxBody, "a body is kept beyond its limit");

    // The same answer to every step of an engine's turn that logs in and fetches its form: each step
    // reads it as a page (its forms, its password field, its texts) and the turn ends with a result.
    const std::string proxy = std::to_string(server.port());
    const Lines record{"E",
                       "http://engine.test/",
                       "http://engine.test/add",
                       "http://engine.test/submit",
                       "url=u&tok=1",
                       "$LOGIN$",
                       "http://engine.test/login",
                       "u=me&p=pw&c=0",
                       "$END$",
                       "$FRESH$",
                       "$PASSED$",
                       "Thank you",
                       "$END$",
                       "$POST$",
                       "$LITERAL$",
                       "tok",
                       "c",
                       "$END$",
                       "127.0.0.1",
                       proxy};
    EngineTurn turn(record, 10);
    int requests = 0;
    for (bool post = false; turn.next(post); ++requests)
        turn.ended(post ? turn.client().tryPost() : turn.client().tryGet());
    fuzz::require(requests <= kTurnRequestLimit, "a turn sends more requests than its limit");
    fuzz::require(turn.result().kind != ExchangeResult::Kind::NotSent, "a turn ends without a result");
    return 0;
}
