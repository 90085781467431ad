#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace lodestar {

// The abort switch of one client. libcurl only asks its progress callback about once a second while
// a server is silent, so a flag alone would leave an aborted request hanging that long. The switch
// therefore also knows the sockets the transfer has open (libcurl opens and closes them through
// open() and close()) and shuts them down on abort, which wakes libcurl's wait at once.
class TransferAbort {
public:
    // A transfer starts: earlier aborts are forgotten.
    void begin();
    // Thread-safe.
    void abort();
    bool aborted() const { return aborted_.load(std::memory_order_acquire); }

    // Called by abort(), under the switch's lock: wakes a wait that has no socket to be woken by.
    void onAbort(std::function<void()> wake);

    // A switch is enlisted while its transfers run, so that a program that ends can cut every one of
    // them short (abortEnlisted).
    void enlist();
    void withdraw();
    static void abortEnlisted();

    // Socket open and close for libcurl; open refuses (returns -1) once aborted.
    int open(int family, int type, int protocol);
    int close(int fd);

private:
    std::mutex mutex_;
    std::atomic<bool> aborted_{false};
    std::vector<int> sockets_;
    std::function<void()> wake_;
};

} // namespace lodestar
