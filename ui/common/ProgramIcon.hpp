// The program icon of all three windows and of the program itself.
#pragma once

#include <QIcon>

namespace kolvaron {

// The program icon in every size the resources hold (32, 48, 64, 128, 256), so that title bars
// and task bars at any scale pick a drawn size rather than a blown-up 32. A size is decoded when
// it is asked for, not when the icon is made.
QIcon ProgramIcon();

}  // namespace kolvaron
