#include "repeatingtimer.h"

namespace lodestar {

RepeatingTimer::RepeatingTimer(std::chrono::milliseconds interval, std::function<void()> fire) {
    if (!fire) return;
    thread_ = std::thread([this, interval, fire = std::move(fire)] {
        std::unique_lock lock(mutex_);
        // Counted from the end of the last call, so a slow `fire` never makes calls pile up.
        while (!stop_.wait_for(lock, interval, [this] { return stopping_; })) {
            lock.unlock();
            fire();
            lock.lock();
        }
    });
}

RepeatingTimer::~RepeatingTimer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stop_.notify_all();
    if (thread_.joinable()) thread_.join();
}

} // namespace lodestar
