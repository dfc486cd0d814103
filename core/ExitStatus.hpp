// How Kolvaron's programs end, for the scripts that call them: kolvaron-cli's statuses, of which
// the desktop program uses 0 and 74 for --help and --version. 64, 70 and 74 as in sysexits.h.
#pragma once

namespace kolvaron {

enum ExitStatus {
    Ok = 0,
    InputFailed = 1,
    ArithmeticFailed = 2,
    Overflow = 3,
    Usage = 64,
    InternalError = 70,
    IoFailed = 74
};

}  // namespace kolvaron
