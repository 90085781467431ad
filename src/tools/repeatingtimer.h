#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace lodestar {

// Calls `fire` every `interval` on a thread of its own until it is destroyed; a timer that keeps
// firing while a blocking call on the owner's thread is still pending. `fire` must not throw; it may
// call HttpClient::abort.
class RepeatingTimer {
public:
    RepeatingTimer(std::chrono::milliseconds interval, std::function<void()> fire);
    // Stops the timer; a call of `fire` in progress is waited for.
    ~RepeatingTimer();
    RepeatingTimer(const RepeatingTimer&) = delete;
    RepeatingTimer& operator=(const RepeatingTimer&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable stop_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace lodestar
