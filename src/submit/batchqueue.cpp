/*
 * Holds the projects a batch still has to submit. start filters the ticked entries into a deque
 * and fixes total_, and next drops the finished front project.
 */
#include "batchqueue.h"

#include "data/catalogue.h"

namespace lodestar {

std::vector<SkippedProject> BatchQueue::start(const std::vector<BatchEntry>& entries,
                                              const std::filesystem::path& home) {
    queue_.clear();
    std::vector<SkippedProject> skipped;
    for (const auto& entry : entries) {
        if (!entry.ticked) continue;
        // Checked before the name is put into a path, so a hostile name is never followed.
        if (auto fault = projectNameFault(entry.name); !fault.empty()) {
            skipped.push_back({entry.name, std::move(fault)});
            continue;
        }
        const auto file = projectFilePath(home, entry.name);
        std::error_code ec;
        // The error_code form does not throw, so a failed check counts as a missing file.
        if (!std::filesystem::is_regular_file(file, ec)) {
            skipped.push_back({entry.name, "there is no project file " + file.string() + "."});
            continue;
        }
        queue_.push_back(entry.name);
    }
    total_ = queue_.size();
    return skipped;
}

bool BatchQueue::next() {
    // Popping is skipped on an empty queue, so a call after the last project just returns false.
    if (!queue_.empty()) queue_.pop_front();
    return !queue_.empty();
}

} // namespace lodestar
