// The arguments on POSIX systems: the bytes as the caller passed them.
#include "Arguments.hpp"

namespace kolvaron::cli {

std::vector<std::string> Arguments(int argc, char** argv) { return {argv, argv + argc}; }

std::string FormatDescriptionFile() { return "/usr/share/doc/kolvaron/pflegebuch.md"; }

}  // namespace kolvaron::cli
