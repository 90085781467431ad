#include "projectlock.h"

#include "catalogue.h"
#include "core/error.h"
#include "core/files.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lodestar {

namespace {

// Byte 0 guards the project's files, byte 1 marks a run.
constexpr off_t kFilesByte = 0;
constexpr off_t kRunByte = 1;

// A read-only file system, or a folder or file this user may not write.
bool cannotWrite(int error) {
    return error == EROFS || error == EACCES || error == EPERM;
}

} // namespace

ProjectLock::ProjectLock(const std::filesystem::path& home, const std::string& name, Kind kind) {
    const auto dir = projectDirectory(home, name);
    if (kind != Kind::Save && !std::filesystem::is_directory(dir)) return;
    const auto file = dir / "Project.lock";
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0 && kind == Kind::Read && cannotWrite(errno)) {
        // A read lock needs the file open for reading only. Where it cannot even be created, no program
        // of this user can save the project there either, so reading goes without it.
        fd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0 && errno == ENOENT) return;
    }
    if (fd_ < 0) throw Error("Cannot open file " + file.string() + ": " + systemErrorText(errno));
    struct flock range {};
    range.l_type = kind == Kind::Read ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = kind == Kind::Run ? kRunByte : kFilesByte;
    range.l_len = 1;
    const int command = kind == Kind::Run ? F_OFD_SETLK : F_OFD_SETLKW;
    int result;
    while ((result = ::fcntl(fd_, command, &range)) != 0 && errno == EINTR) {
    }
    if (result == 0) return;
    const int error = errno;
    ::close(fd_);
    if (kind == Kind::Run && (error == EAGAIN || error == EACCES))
        throw Error("The project " + name +
                    " is being run by another program; try again when that run has ended.");
    throw Error("Cannot lock file " + file.string() + ": " + systemErrorText(error));
}

ProjectLock::~ProjectLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace lodestar
