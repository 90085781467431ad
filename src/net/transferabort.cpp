#include "transferabort.h"

#include <algorithm>
#include <set>
#include <sys/socket.h>
#include <unistd.h>

namespace lodestar {

namespace {

struct Enlisted {
    std::mutex mutex;
    std::set<TransferAbort*> switches;
};

Enlisted& enlisted() {
    static Enlisted all;
    return all;
}

} // namespace

void TransferAbort::enlist() {
    std::lock_guard lock(enlisted().mutex);
    enlisted().switches.insert(this);
}

void TransferAbort::withdraw() {
    std::lock_guard lock(enlisted().mutex);
    enlisted().switches.erase(this);
}

void TransferAbort::abortEnlisted() {
    std::lock_guard lock(enlisted().mutex);
    for (TransferAbort* transfer : enlisted().switches)
        transfer->abort();
}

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
    if (wake_) wake_();
}

void TransferAbort::onAbort(std::function<void()> wake) {
    std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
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
