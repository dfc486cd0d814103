// The command line's arguments as UTF-8 texts: on Windows from the wide command line (the narrow
// argv there is in the ANSI code page and loses what that cannot show), elsewhere argv as given.
#pragma once

#include <string>
#include <vector>

namespace kolvaron::cli {

std::vector<std::string> Arguments(int argc, char** argv);

// Where the installed package keeps the description of the care record's file format: on
// Windows pflegebuch.txt beside this program, elsewhere the Debian package's documentation.
std::string FormatDescriptionFile();

}  // namespace kolvaron::cli
