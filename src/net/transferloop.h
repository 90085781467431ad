#pragma once
#include "transferabort.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace lodestar {

class HttpClient;

// Many clients' requests at once on the calling thread: one libcurl multi handle drives them all and
// keeps their connections alive between requests, so many connections need no thread each, and one
// wake-up serves every answer that has come in. HttpClient::abortAll cuts them short like any other.
// A loop belongs to the thread that calls start and wait.
class TransferLoop {
public:
    TransferLoop();
    ~TransferLoop();
    TransferLoop(const TransferLoop&) = delete;
    TransferLoop& operator=(const TransferLoop&) = delete;

    // Starts `client`'s get (or post); the client must live until wait() hands it back.
    void start(HttpClient& client, bool post);
    // Drives the requests until at least one has ended or `limit` has passed. Each ended client comes
    // back with what its get or post would have returned (its status and reason say the rest).
    std::vector<std::pair<HttpClient*, bool>> wait(std::chrono::milliseconds limit);
    // Requests started and not yet handed back by wait().
    int running() const { return running_; }
    // HttpClient::abortAll was called while this loop lived.
    bool aborted() const { return abort_.aborted(); }

private:
    struct Curl;
    TransferAbort abort_; // before the multi handle, whose clean-up closes sockets through it
    std::unique_ptr<Curl> curl_;
    std::vector<std::pair<HttpClient*, bool>> ended_; // ended before wait was called
    int running_ = 0;
};

} // namespace lodestar
