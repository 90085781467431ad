#pragma once
#include "submit/mainthread.h"

#include <QObject>
#include <QPointer>

namespace lodestar {

// The window's event loop as the run's main thread: workers block on a queued call until the
// event loop has run it, as the run's rules require.
class QtMainThread : public MainThread {
public:
    explicit QtMainThread(QObject* context)
        : context_(context) {}
    void callAndWait(std::function<void()> task) override;
    void post(std::function<void()> task) override;

private:
    QPointer<QObject> context_;
};

} // namespace lodestar
