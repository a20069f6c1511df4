#pragma once

#include <QByteArray>

#include <limits>
#include <optional>
#include <utility>

#include <unistd.h>

namespace platform {

// A file descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd)
        : fd_(fd)
    {}
    Fd(Fd&& other) noexcept
        : fd_(std::exchange(other.fd_, -1))
    {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    explicit operator bool() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Closes now, for the one close whose failure counts: that of a written file.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// Reads from `fd` up to its end. Stops as soon as more than `limit` bytes have
// come, so a result longer than `limit` means there is more. Nothing, with
// errno set, when a read fails.
std::optional<QByteArray> readAll(int fd, qsizetype limit = std::numeric_limits<qsizetype>::max());

} // namespace platform
