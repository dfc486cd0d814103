// The user's regional number separators, read from Qt's locale data and handed to core as
// plain values: core itself never looks at a locale.
#pragma once

#include <QLocale>

#include "NumberText.hpp"

namespace kolvaron {

// The decimal and grouping separators of one locale, as UTF-8 text.
NumberFormat NumberFormatFor(const QLocale& locale);

// The separators of the user's settings (LC_ALL, then LC_NUMERIC, then LANG).
NumberFormat SystemNumberFormat();

}  // namespace kolvaron
