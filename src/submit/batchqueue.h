#pragma once
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace lodestar {

// One entry of the batch list: a project name and its tick. A name may be listed more than once.
struct BatchEntry {
    std::string name;
    bool ticked = false;
};

// A ticked project that a starting batch passes over, and why.
struct SkippedProject {
    std::string name;
    std::string reason;
};

// The projects of the running batch still to be submitted; the front one is being submitted. It is
// empty when no batch runs. The window and the command line drive it the same way: start, submit
// the front project, and after that project's run is done call next() until it says no more.
class BatchQueue {
public:
    // Empties the queue, then queues every ticked entry, in list order, whose project file exists.
    // Returns the ticked entries left out: a name that cannot be a project name, or no project file.
    std::vector<SkippedProject> start(const std::vector<BatchEntry>& entries, const std::filesystem::path& home);

    bool empty() const { return queue_.empty(); }
    // The project being submitted; only while not empty.
    const std::string& front() const { return queue_.front(); }
    // The front project's run is done: drops it. True when another project is to be submitted.
    bool next();
    void clear() { queue_.clear(); }
    // The front project's place in the batch, from 1, and the number of projects queued at start.
    size_t position() const { return total_ - queue_.size() + 1; }
    size_t total() const { return total_; }

private:
    std::deque<std::string> queue_;
    size_t total_ = 0;
};

} // namespace lodestar
