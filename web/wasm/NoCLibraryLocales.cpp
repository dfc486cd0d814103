// The browser has no C library locales: a region outside the table of Qt's locale data is one
// the page does not know, and it falls back to the browser's language.
#include "RegionSeparators.hpp"

namespace kolvaron {

std::optional<NumberFormat> CLibraryNumberFormat(std::string_view) { return std::nullopt; }

}  // namespace kolvaron
