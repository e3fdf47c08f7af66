#pragma once

#include <cerrno>
#include <utility>

#include <unistd.h>

// One open file descriptor, closed with its owner. Move-only; -1 means none.
class Deskriptor {
public:
    explicit Deskriptor(int fd = -1)
        : fd_(fd) {}
    ~Deskriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Deskriptor(const Deskriptor&) = delete;
    Deskriptor& operator=(const Deskriptor&) = delete;
    Deskriptor(Deskriptor&& o) noexcept
        : fd_(std::exchange(o.fd_, -1)) {}
    Deskriptor& operator=(Deskriptor&& o) noexcept {
        std::swap(fd_, o.fd_);
        return *this;
    }

    int fd() const { return fd_; }
    bool offen() const { return fd_ >= 0; }
    // Hands the descriptor to a new owner (fdopendir).
    int gibFrei() { return std::exchange(fd_, -1); }
    // Closes now; 0, or the errno a deferred write error shows as.
    int schliesse() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno; }

private:
    int fd_;
};
