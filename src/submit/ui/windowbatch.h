#pragma once
#include "core/lines.h"
#include "submit/batchqueue.h"

#include <QObject>

#include <filesystem>
#include <vector>

namespace lodestar {

class WindowRunHost;
class WindowRun;

// A batch as the windows run it: each queued project is opened in the main window and run, and the
// next one follows when that run's Done has saved it.
class WindowBatch : public QObject {
    Q_OBJECT
public:
    WindowBatch(WindowRunHost& main, WindowRun& run, std::filesystem::path home);

    // "Start": queues the ticked entries whose project files exist and submits the first.
    void start(const std::vector<BatchEntry>& entries);
    bool running() const { return !queue_.empty(); }

signals:
    // A project of the batch is about to run: the Batch List window closes.
    void projectStarting();

private:
    void submitFront();
    void runFinished();
    // One line per project, as the command line's batch prints them, in a message at the end.
    void finishBatch();

    WindowRunHost& main_;
    WindowRun& run_;
    std::filesystem::path home_;
    BatchQueue queue_;
    Lines results_;
};

} // namespace lodestar
