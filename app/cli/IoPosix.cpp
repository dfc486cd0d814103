// Standard streams on Linux and other POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Catalogue.hpp"
#include "Io.hpp"

namespace kolvaron::cli::io {

namespace {

// A descriptor in non-blocking mode (a terminal shared with such a program) answers EAGAIN:
// wait until it is ready instead of calling that a failure.
void WaitFor(int fd, short events) {
    pollfd p{fd, events, 0};
    while (poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

void GuardStandardStreams() {
    for (int fd = 0; fd < 3; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        MarkClosedAtStart(fd);
        // Hold the number, so no file opened later is mistaken for the stream.
        const int held = open("/dev/null", O_RDONLY);
        if (held != fd && held >= 0) close(held);
    }
}

long long Read(int fd, char* data, std::size_t size, int& error) {
    if (ClosedAtStart(fd, error)) return -1;
    for (;;) {
        const ssize_t n = read(fd, data, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            WaitFor(fd, POLLIN);
            continue;
        }
        error = errno;
        return -1;
    }
}

bool Write(int fd, const char* data, std::size_t size, int& error) {
    if (ClosedAtStart(fd, error)) return false;
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                WaitFor(fd, POLLOUT);
                continue;
            }
            error = errno;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadyToRead(int fd) {
    int ignored;
    if (ClosedAtStart(fd, ignored)) return true;
    pollfd p{fd, POLLIN, 0};
    int n;
    while ((n = poll(&p, 1, 0)) < 0 && errno == EINTR) {
    }
    return n > 0;
}

std::string UnknownErrorText(int error) {
    return Formatted(TextId::Error_SystemWithCause,
                     {{"Nummer", std::to_string(error)}, {"Ursache", std::strerror(error)}});
}

}  // namespace kolvaron::cli::io
