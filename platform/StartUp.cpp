// Start-up of the desktop program.
#include "StartUp.hpp"

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kolvaron {

void UseParentConsole() {
#ifdef _WIN32
    // Started from a console with redirected output, the handles are there already; from
    // Explorer there is no console to attach to, and the text has nowhere to go.
    const bool hasOut = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) != FILE_TYPE_UNKNOWN;
    const bool hasErr = GetFileType(GetStdHandle(STD_ERROR_HANDLE)) != FILE_TYPE_UNKNOWN;
    if ((hasOut && hasErr) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (!hasOut) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (!hasErr) {
        std::freopen("CONOUT$", "w", stderr);
    }
#endif
}

}  // namespace kolvaron
