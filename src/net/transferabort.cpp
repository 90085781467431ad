#include "transferabort.h"

#include <algorithm>
#include <sys/socket.h>
#include <unistd.h>

namespace lodestar {

void TransferAbort::begin() {
    std::lock_guard lock(mutex_);
    aborted_.store(false, std::memory_order_release);
}

void TransferAbort::abort() {
    std::lock_guard lock(mutex_);
    aborted_.store(true, std::memory_order_release);
    // Shutting down (not closing) keeps the descriptors valid for libcurl, which still owns them;
    // closing happens only in close(), under the same lock, so no number is reused under our feet.
    for (int fd : sockets_)
        ::shutdown(fd, SHUT_RDWR);
}

int TransferAbort::open(int family, int type, int protocol) {
    std::lock_guard lock(mutex_);
    if (aborted()) return -1;
    int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (fd >= 0) sockets_.push_back(fd);
    return fd;
}

int TransferAbort::close(int fd) {
    std::lock_guard lock(mutex_);
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), fd), sockets_.end());
    return ::close(fd);
}

} // namespace lodestar
