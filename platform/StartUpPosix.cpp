// Start-up on Linux and other POSIX desktops: output always has somewhere to go, and a start
// without a window system is told which display was tried.
#include <QString>
#include <string>

#include "Catalogue.hpp"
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
        text += Text(TextId::Start_NoDisplay);
    } else if (!display.empty()) {
        text += Formatted(TextId::Start_TriedDisplay,
                          {{"Anzeige", ShownForTerminal(QString::fromStdString(display))}});
    }
    text += Text(TextId::Start_SessionHint);
    return text;
}

}  // namespace kolvaron
