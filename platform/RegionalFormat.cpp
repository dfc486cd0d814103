// Regional separators for the desktop program. The user's come from the same Qt-free lookup as
// kolvaron-cli's (RegionSeparators), whose table holds Qt's locale data, so the window and the
// tool read a number alike under any settings, also where the C library has no German locale.
#include "RegionalFormat.hpp"

#include "RegionSeparators.hpp"

namespace kolvaron {

NumberFormat SystemNumberFormat() { return UserNumberFormat(); }

}  // namespace kolvaron
