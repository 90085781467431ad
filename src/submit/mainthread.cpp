/*
 * Runs main-thread tasks without an event loop. post queues a task under one mutex and wakes
 * runUntil, which takes tasks one at a time and runs each under the serial mutex. callAndWait
 * either queues its task and waits, or runs it in place under that same mutex.
 */
#include "mainthread.h"

#include <future>

namespace lodestar {

void TaskLoop::callAndWait(std::function<void()> task) {
    if (calls_ == Calls::InPlace) {
        std::lock_guard serial(serial_);
        task();
        return;
    }
    std::promise<void> ran;
    auto future = ran.get_future();
    // Capturing by reference is enough, because this frame waits on the future until the task has
    // run.
    post([&] {
        task();
        ran.set_value();
    });
    future.wait();
}

void TaskLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void TaskLoop::runUntil(const std::function<bool()>& finished) {
    while (!finished()) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return !tasks_.empty(); });
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        std::lock_guard serial(serial_);
        task();
    }
}

} // namespace lodestar
