// The command line's arguments as UTF-8 texts: on Windows from the wide command line (the narrow
// argv there is in the ANSI code page and loses what that cannot show), elsewhere argv as given.
#pragma once

#include <string>
#include <vector>

namespace kolvaron::cli {

std::vector<std::string> Arguments(int argc, char** argv);

}  // namespace kolvaron::cli
