#include "transferloop.h"

#include "httpclient.h"

#include <curl/curl.h>
#include <unordered_map>

namespace lodestar {

struct TransferLoop::Curl {
    CURLM* multi = nullptr;
    std::unordered_map<CURL*, HttpClient*> clients;
};

TransferLoop::TransferLoop()
    : curl_(std::make_unique<Curl>()) {
    curl_->multi = curl_multi_init();
    abort_.begin();
    // An abort also ends a wait with no request running (a run waiting to try an engine again).
    abort_.onAbort([multi = curl_->multi] {
        if (multi) curl_multi_wakeup(multi);
    });
    abort_.enlist();
}

TransferLoop::~TransferLoop() {
    // Requests still running end unanswered; their clients are not told.
    for (auto& [easy, client] : curl_->clients) {
        curl_multi_remove_handle(curl_->multi, easy);
        client->dropTransfer();
    }
    abort_.withdraw();
    abort_.onAbort({});
    if (curl_->multi) curl_multi_cleanup(curl_->multi);
}

void TransferLoop::start(HttpClient& client, bool post) {
    ++running_;
    auto* easy = static_cast<CURL*>(client.startTransfer(post, abort_));
    if (easy && curl_->multi && curl_multi_add_handle(curl_->multi, easy) == CURLM_OK) {
        curl_->clients.emplace(easy, &client);
        return;
    }
    // It never reached libcurl: it ends at the next wait, with the reason startTransfer left.
    ended_.emplace_back(&client, client.finishTransfer(easy ? CURLE_OUT_OF_MEMORY : CURLE_OK, aborted()));
}

std::vector<std::pair<HttpClient*, bool>> TransferLoop::wait(std::chrono::milliseconds limit) {
    std::vector<std::pair<HttpClient*, bool>> ended = std::move(ended_);
    ended_.clear();
    const auto until = std::chrono::steady_clock::now() + limit;
    while (ended.empty() && curl_->multi) {
        if (curl_->clients.empty()) {
            // Nothing runs: only the time or an abort ends the wait.
            if (aborted()) break;
        } else if (int still = 0; curl_multi_perform(curl_->multi, &still) != CURLM_OK) {
            // The multi handle is broken: every request ends as a failed receive.
            for (auto& [easy, client] : curl_->clients) {
                curl_multi_remove_handle(curl_->multi, easy);
                ended.emplace_back(client, client->finishTransfer(CURLE_RECV_ERROR, aborted()));
            }
            curl_->clients.clear();
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(curl_->multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            const auto found = curl_->clients.find(easy);
            if (found == curl_->clients.end()) continue;
            HttpClient* client = found->second;
            curl_->clients.erase(found);
            curl_multi_remove_handle(curl_->multi, easy);
            bool done = false;
            try {
                done = client->finishTransfer(result, aborted());
            } catch (...) {
                // A client driven by a loop has no callbacks of its own that could throw; should one
                // come, the request counts as failed rather than end the loop.
                done = false;
            }
            ended.emplace_back(client, done);
        }
        if (!ended.empty()) break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) break;
        // libcurl shortens the wait to its own next deadline; an abort shuts the sockets down,
        // which ends the wait at once.
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        if (curl_multi_poll(curl_->multi, nullptr, 0, static_cast<int>(std::min<long long>(wait, 1000)),
                            nullptr) != CURLM_OK)
            break;
    }
    running_ -= static_cast<int>(ended.size());
    return ended;
}

} // namespace lodestar
