#pragma once
#include <filesystem>
#include <string>

namespace lodestar {

// Keeps programs that share a home (the window and a scheduled command line batch) from reading a
// project half saved, saving it at the same time or running it twice. The locks are byte ranges of
// the file "Project.lock" in the project's folder, held per open file, so two locks of one process
// exclude each other just as two processes do; the system drops them when a program ends.
class ProjectLock {
public:
    enum class Kind {
        Read, // while the project's files are read: waits for a save in progress
        Save, // while they are written: waits for readers and for another save
        Run,  // for a whole run: never waits; a second run of the project is refused
    };

    // Throws Error when the lock file cannot be opened, or for Run when another program runs the
    // project. Read and Run locks of a project without a folder hold nothing: there is nothing to
    // read, and the opening of such a project fails with its own message. A Read lock needs no right
    // to write: in a read-only home it locks the lock file opened for reading or, when there is none
    // and none can be made, holds nothing: on a read-only file system no save can come, and in a
    // folder this user may not write only another user's could.
    ProjectLock(const std::filesystem::path& home, const std::string& name, Kind kind);
    ~ProjectLock();
    ProjectLock(const ProjectLock&) = delete;
    ProjectLock& operator=(const ProjectLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace lodestar
