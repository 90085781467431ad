#pragma once
#include "submit/mainthread.h"

#include <QObject>
#include <QPointer>

#include <mutex>
#include <vector>

namespace lodestar {

// The window's event loop as the run's main thread: workers block on a queued call until the
// event loop has run it. Handed tasks gather in one list that a single queued call runs, so a busy
// event loop takes the results of many engines at a time instead of one event each.
class QtMainThread : public MainThread {
public:
    explicit QtMainThread(QObject* context)
        : context_(context) {}
    void callAndWait(std::function<void()> task) override;
    void post(std::function<void()> task) override;
    void hand(std::function<void()> task) override;

private:
    void runHanded();

    QPointer<QObject> context_;
    std::mutex handedLock_;
    std::vector<std::function<void()>> handed_;
};

} // namespace lodestar
