#include "qtmainthread.h"

#include <QMetaObject>
#include <QThread>

namespace lodestar {

void QtMainThread::callAndWait(std::function<void()> task) {
    if (QThread::currentThread() == context_->thread()) {
        task(); // already on the main thread: a blocking queued call would wait for itself
        return;
    }
    QMetaObject::invokeMethod(context_, std::move(task), Qt::BlockingQueuedConnection);
}

void QtMainThread::post(std::function<void()> task) {
    QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
}

void QtMainThread::hand(std::function<void()> task) {
    bool first = false;
    {
        std::lock_guard lock(handedLock_);
        first = handed_.empty();
        handed_.push_back(std::move(task));
    }
    // The call queued for the first task runs every task handed before it runs; a later call of any
    // kind from the same thread is queued behind it.
    if (first) post([this] { runHanded(); });
}

void QtMainThread::runHanded() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(handedLock_);
        tasks.swap(handed_);
    }
    for (auto& task : tasks)
        task();
}

} // namespace lodestar
