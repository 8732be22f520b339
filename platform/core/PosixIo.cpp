/*
 * Writes whole buffers and flushes folder entries through raw POSIX calls, reporting failure as
 * false.
 */
#include "platform/core/PosixIo.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write of 4 out of 10 bytes moves data on by 4 and leaves 6 to write.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace platform
