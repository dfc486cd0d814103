// Start-up on Windows: a GUI program's output reaches the console it was started from, and a
// start without a window system names what a Windows installation needs.
#include <windows.h>

#include <cstdio>
#include <string>

#include "Catalogue.hpp"
#include "StartUp.hpp"

namespace kolvaron {

void UseParentConsole() {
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
}

std::string WindowSystemHint() { return std::string(Text(TextId::Start_WindowsHint)); }

}  // namespace kolvaron
