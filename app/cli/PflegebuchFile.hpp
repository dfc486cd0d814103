// What the care record's command needs of the machine: a whole file read within a size limit,
// and today's local date. One implementation per platform (PflegebuchFilePosix.cpp,
// PflegebuchFileWindows.cpp).
#pragma once

#include <cstddef>
#include <string>

#include "Record.hpp"

namespace kolvaron::cli {

enum class FileRead { Ok, TooLarge, Failed };

// Reads the file at path (UTF-8) into data; more than limit bytes are not read. Failed sets
// error to the error number.
FileRead ReadWholeFile(const std::string& path, std::size_t limit, std::string& data, int& error);

pflegebuch::Date Today();

}  // namespace kolvaron::cli
