// What the standard streams' errors mean, in German, and which were closed at start: the
// same on every platform.
#include "Io.hpp"

#include <cerrno>
#include <optional>
#include <string_view>

#include "ErrorCause.hpp"

namespace kolvaron::cli::io {

namespace {
bool closedAtStart[3] = {false, false, false};
}

void MarkClosedAtStart(int fd) {
    if (fd >= 0 && fd < 3) closedAtStart[fd] = true;
}

bool ClosedAtStart(int fd, int& error) {
    if (fd >= 0 && fd < 3 && closedAtStart[fd]) {
        error = EBADF;
        return true;
    }
    return false;
}

std::string ErrorText(int error) {
    if (const std::optional<std::string_view> cause = ErrorCause(error)) {
        return std::string(*cause);
    }
    // No German text for it: the number and the system's own wording, so nothing is lost.
    return UnknownErrorText(error);
}

}  // namespace kolvaron::cli::io
