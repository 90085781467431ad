/*
 * Runs one blocking job at a time on a std::thread. start joins the previous thread, keeps the
 * abort, and hands the end back through a queued call that clears busy_, stops the abort timer and
 * runs done. cancel aborts once and then repeats the abort every 20 ms through the timer until the
 * job ends.
 */
#include "backgroundwork.h"

#include <QMetaObject>

#include <chrono>

namespace lodestar {

BackgroundWork::BackgroundWork(QObject* parent)
    : QObject(parent) {
    aborter_.setInterval(20);
    connect(&aborter_, &QTimer::timeout, this, [this] {
        if (abort_) abort_();
    });
}

BackgroundWork::~BackgroundWork() {
    if (!thread_.joinable()) return;
    // The destructor cannot wait for the queued end, so it polls the future every 20 ms and aborts
    // again each round before it joins.
    do {
        if (abort_) abort_();
    } while (ended_.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
    thread_.join();
}

bool BackgroundWork::start(std::function<void()> work, std::function<void()> done, std::function<void()> abort) {
    if (busy_) return false;
    if (thread_.joinable()) thread_.join(); // the last work has returned: its end cleared busy_
    busy_ = true;
    abort_ = std::move(abort);
    std::promise<void> ended;
    ended_ = ended.get_future();
    thread_ =
        std::thread([this, work = std::move(work), done = std::move(done), ended = std::move(ended)]() mutable {
            work();
            ended.set_value();
            // Dropped by Qt when this object is gone by then.
            QMetaObject::invokeMethod(
                this,
                [this, done = std::move(done)] {
                    busy_ = false;
                    aborter_.stop();
                    done();
                },
                Qt::QueuedConnection);
        });
    return true;
}

void BackgroundWork::cancel() {
    if (!busy_) return;
    if (abort_) abort_();
    aborter_.start();
}

} // namespace lodestar
