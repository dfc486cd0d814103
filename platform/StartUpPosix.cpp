// Start-up on Linux and other POSIX desktops: output always has somewhere to go, and a start
// without a window system is told which display was tried.
#include <QString>
#include <string>

#include "StartUp.hpp"
#include "TerminalText.hpp"

namespace kolvaron {

namespace {

std::string Environment(const char* name) {
    return qEnvironmentVariable(name).toUtf8().toStdString();
}

}  // namespace

// A terminal, a file or nothing: the output already goes where the user sent it.
void UseParentConsole() {}

std::string WindowSystemHint() {
    std::string text;
    const std::string display = Environment("DISPLAY");
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    if (display.empty() && wayland.empty()) {
        text += "Weder DISPLAY (X11) noch WAYLAND_DISPLAY (Wayland) ist gesetzt.\n";
    } else if (!display.empty()) {
        text += "Versucht wurde die Anzeige " + ShownForTerminal(QString::fromStdString(display)) +
                " aus DISPLAY.\n";
    }
    text +=
        "Starten Sie Kolvaron in einer grafischen Sitzung (aus dem Anwendungsmenü oder einem\n"
        "Terminal darin), über SSH mit \"ssh -X\", oder nennen Sie die Anzeige, etwa:\n"
        "  DISPLAY=:0 kolvaron\n";
    return text;
}

}  // namespace kolvaron
