// Regional separators from QLocale. Qt brings its own locale data, so this works even where
// the C library has no German locale installed.
#include "RegionalFormat.hpp"

namespace kolvaron {

NumberFormat NumberFormatFor(const QLocale& locale) {
    // Both are QStrings in Qt 6 because some regions use a separator outside Latin-1.
    return NumberFormat{locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

NumberFormat SystemNumberFormat() { return NumberFormatFor(QLocale::system()); }

}  // namespace kolvaron
