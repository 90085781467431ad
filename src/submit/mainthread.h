#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace lodestar {

// The thread that owns the project state. Workers reach it only through these two calls: the
// window's event loop in the program, a TaskLoop in the command line tool.
class MainThread {
public:
    virtual ~MainThread() = default;
    // Runs `task` on the main thread and waits until it has run.
    virtual void callAndWait(std::function<void()> task) = 0;
    // Queues `task` for the main thread and returns at once.
    virtual void post(std::function<void()> task) = 0;
    // Runs `task` on the main thread after every task handed or called for before it by the same
    // thread; the caller need not wait for it. Here it waits; a main thread with an event loop hands
    // the task over and returns.
    virtual void hand(std::function<void()> task) { callAndWait(std::move(task)); }
};

// A main thread for programs without an event loop: the owning thread runs queued tasks until
// a condition holds. In place, callAndWait runs the task on the calling thread instead of handing
// it over; a mutex keeps every task, queued or in place, from overlapping another, which is all a
// program without windows needs of a main thread, at a fraction of the cost of a thread switch.
class TaskLoop : public MainThread {
public:
    enum class Calls { Queued, InPlace };
    explicit TaskLoop(Calls calls = Calls::Queued)
        : calls_(calls) {}

    void callAndWait(std::function<void()> task) override;
    void post(std::function<void()> task) override;
    // Runs tasks on the calling thread until `finished()` is true after a task.
    void runUntil(const std::function<bool()>& finished);

private:
    const Calls calls_;
    std::mutex serial_; // held while any task runs
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace lodestar
