/*
 * Gathers a descriptor's bytes in 64 KiB chunks, retrying reads that a signal interrupted, and may
 * return up to one chunk past the limit.
 */
#include "filedescriptor.h"

#include <cerrno>

namespace platform {

std::optional<QByteArray> readAll(int fd, qsizetype limit)
{
    QByteArray bytes;
    char buffer[65536];
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 && errno != EINTR)
            return std::nullopt;
        if (n > 0)
            bytes.append(buffer, n);
    }
    return bytes;
}

} // namespace platform
