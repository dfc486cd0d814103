// The decimal and grouping separators of one Qt locale as UTF-8 text: what the desktop program
// would read with Qt's own data, for tests that hold the Qt-free table against it.
#pragma once

#include <QLocale>

#include "NumberText.hpp"

namespace kolvaron {

inline NumberFormat NumberFormatFor(const QLocale& locale) {
    // Both are QStrings in Qt 6 because some regions use a separator outside Latin-1.
    return NumberFormat{locale.decimalPoint().toStdString(), locale.groupSeparator().toStdString()};
}

}  // namespace kolvaron
