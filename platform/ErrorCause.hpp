// The German cause of a failed read or write, told by its error number: one table for both
// programs (the command-line tool's streams, the desktop program's --help and --version).
#pragma once

#include <optional>
#include <string_view>

namespace kolvaron {

// The cause of errno value error, or nothing where there is no German text for it (the caller
// then names the number and the system's own wording).
std::optional<std::string_view> ErrorCause(int error);

}  // namespace kolvaron
