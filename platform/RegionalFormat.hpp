// The user's regional number separators for the desktop program, handed to core as plain
// values: core itself never looks at a locale.
#pragma once

#include "NumberText.hpp"

namespace kolvaron {

// The separators of the user's settings (LC_ALL, then LC_NUMERIC, then LANG; on Windows the
// Control Panel's): the very ones kolvaron-cli takes, from the same code.
NumberFormat SystemNumberFormat();

}  // namespace kolvaron
