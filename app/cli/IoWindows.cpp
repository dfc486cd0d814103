// Standard streams on Windows, through the C runtime's descriptors.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <climits>

#include "Io.hpp"

namespace kolvaron::cli::io {

void GuardStandardStreams() {
    // UTF-8 in and out of a console, and bytes passed through as they are (no CR LF
    // translation, no Ctrl+Z as end of input), so the output is the Linux build's byte for
    // byte. For pipes and files the code-page calls fail harmlessly.
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    // A program started without a console or with a stream closed has no handle behind it.
    for (int fd = 0; fd < 3; ++fd) {
        if (_get_osfhandle(fd) == -1) {
            MarkClosedAtStart(fd);
        } else {
            _setmode(fd, _O_BINARY);
        }
    }
}

long long Read(int fd, char* data, std::size_t size, int& error) {
    if (ClosedAtStart(fd, error)) return -1;
    const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    for (;;) {
        const int n = _read(fd, data, count);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        error = errno;
        return -1;
    }
}

bool Write(int fd, const char* data, std::size_t size, int& error) {
    if (ClosedAtStart(fd, error)) return false;
    while (size > 0) {
        const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
        const int n = _write(fd, data, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (n == 0) {  // a full disk may show itself as a write of nothing
            error = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Pipes and consoles cannot be asked cheaply without waiting: always flush before a read.
bool ReadyToRead(int) { return false; }

}  // namespace kolvaron::cli::io
