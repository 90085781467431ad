#pragma once
#include <QObject>
#include <QTimer>

#include <functional>
#include <future>
#include <thread>

namespace lodestar {

// Blocking work (a request to a server) on a thread of its own, one piece at a time, with its end
// handed back to the window's thread: the window stays responsive, so a Cancel button or a timer can
// reach the request while it waits.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    explicit BackgroundWork(QObject* parent = nullptr);
    // Cuts work still going short with its abort, again and again (an abort that falls between two
    // requests is lost), and waits for it to return.
    ~BackgroundWork() override;

    bool busy() const { return busy_; }
    // Runs `work` on the thread and then `done` on this object's thread. `abort` must make the work
    // return soon; it is called from this object's thread, by cancel() and while the object is being
    // destroyed. Refused (false) while busy.
    bool start(std::function<void()> work, std::function<void()> done, std::function<void()> abort);
    // Cuts the work going on short: its abort now and again until it has returned.
    void cancel();

private:
    std::thread thread_;
    std::future<void> ended_; // ready once the work has returned
    std::function<void()> abort_;
    QTimer aborter_; // repeats the abort of a cancelled work until it returns
    bool busy_ = false;
};

} // namespace lodestar
