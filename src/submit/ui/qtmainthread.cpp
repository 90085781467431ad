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

} // namespace lodestar
