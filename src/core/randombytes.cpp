#include "randombytes.h"

#include "error.h"
#include "files.h"

#include <cerrno>
#include <sys/random.h>

namespace lodestar {

std::string randomBytes(size_t count) {
    std::string bytes(count, '\0');
    // A call may give fewer bytes than asked, or be cut short by a signal before the pool is ready.
    for (size_t got = 0; got < count;) {
        const ssize_t n = ::getrandom(bytes.data() + got, count - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw Error("Cannot read the system's random source: " + systemErrorText(errno));
        }
        got += static_cast<size_t>(n);
    }
    return bytes;
}

} // namespace lodestar
