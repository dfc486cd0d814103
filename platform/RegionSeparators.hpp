// The regional decimal and grouping separators without Qt, for kolvaron-cli: a region's by its
// name, and the user's own. They are the ones the desktop program gets from Qt, byte for byte.
#pragma once

#include <optional>
#include <string_view>

#include "NumberText.hpp"

namespace kolvaron {

// The separators of a region named as the locale variables name it (de_DE, de_CH.UTF-8,
// de_AT@euro, de, C, POSIX; any case, '-' or '_'): from the table of every region in Qt's
// locale data, the desktop program's source, so that both programs read a number alike with
// or without the C library's locales generated; for a language outside that table, from the C
// library where it has the region (Linux). None for a name that neither knows.
std::optional<NumberFormat> RegionNumberFormat(std::string_view name);

// The user's separators: on Linux the region of LC_ALL, else LC_NUMERIC, else LANG (C's when
// none is set or the name is unknown); on Windows the Control Panel's regional settings.
NumberFormat UserNumberFormat();

// The C library's separators for a region (Linux; none elsewhere, or when it lacks the region).
std::optional<NumberFormat> CLibraryNumberFormat(std::string_view name);

}  // namespace kolvaron
