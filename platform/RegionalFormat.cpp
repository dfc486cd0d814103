// Regional separators for the desktop program. The user's come from the same Qt-free lookup as
// kolvaron-cli's (RegionSeparators), whose table holds Qt's locale data, so the window and the
// tool read a number alike under any settings, also where the C library has no German locale.
#include "RegionalFormat.hpp"

#include "RegionSeparators.hpp"

namespace kolvaron {

NumberFormat NumberFormatFor(const QLocale& locale) {
    // Both are QStrings in Qt 6 because some regions use a separator outside Latin-1.
    return NumberFormat{locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

NumberFormat SystemNumberFormat() { return UserNumberFormat(); }

}  // namespace kolvaron
