// Start-up checks of the desktop program. The window system is not probed here: whether Qt can
// reach one is decided by Qt alone (its platform plugin, QT_QPA_PLATFORM with its fallbacks,
// -platform), and the guard only changes what the user is told when it cannot.
#include "StartUp.hpp"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "TerminalText.hpp"

#ifdef _WIN32
#include <windows.h>
#endif

namespace kolvaron {

namespace {

constexpr char ScaleFactorVariable[] = "QT_SCALE_FACTOR";

struct HeldMessage {
    QtMsgType type;
    // Qt's categories and source locations are static strings: the pointers stay valid.
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};

std::vector<HeldMessage>& Held() {
    static std::vector<HeldMessage> held;
    return held;
}

std::string Line(const HeldMessage& message) {
    // Qt's lines repeat the display's name as it was given.
    const std::string text = EscapedForTerminal(message.text);
    const char* category = message.category;
    if (category == nullptr || std::string_view(category) == "default") {
        return text;
    }
    return std::string(category) + ": " + text;
}

[[noreturn]] void EndWithoutWindowSystem() {
    std::vector<std::string> details;
    for (const HeldMessage& message : Held()) {
        details.push_back(Line(message));
    }
    UseParentConsole();
    const std::string text = NoWindowSystemMessage(details);
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
    // Not abort(): no core dump, and no half-made application is torn down.
    std::_Exit(1);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // While the application is being made, the only fatal message Qt has is the one for a
    // platform plugin that could not be started.
    if (type == QtFatalMsg) {
        EndWithoutWindowSystem();
    }
    Held().push_back({type, context.file, context.line, context.function, context.category, text});
}

std::string Environment(const char* name) {
    return qEnvironmentVariable(name).toUtf8().toStdString();
}

}  // namespace

std::string DropUnusableScaleFactor() {
    if (qEnvironmentVariableIsEmpty(ScaleFactorVariable)) {
        return {};
    }
    const QString value = qEnvironmentVariable(ScaleFactorVariable);
    // The very parse Qt applies to the variable: C locale, surrounding blanks allowed.
    bool ok = false;
    const double factor = value.toDouble(&ok);
    if (ok && std::isfinite(factor) && factor >= MinScaleFactor && factor <= MaxScaleFactor) {
        return {};
    }
    qunsetenv(ScaleFactorVariable);
    const auto number = [](double n) { return QString::number(n).toStdString(); };
    return "kolvaron: QT_SCALE_FACTOR=" + ShownForTerminal(value) +
           " wird nicht beachtet (erwartet: eine Zahl von " + number(MinScaleFactor) + " bis " +
           number(MaxScaleFactor) + ", mit Punkt geschrieben, etwa 1.5).\n";
}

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

std::string NoWindowSystemMessage(const std::vector<std::string>& details) {
    std::string text =
        "kolvaron: Keine grafische Oberfläche gefunden; das Fenster kann nicht geöffnet werden.\n";
#if defined(_WIN32)
    text +=
        "Starten Sie Kolvaron in einer Windows-Sitzung mit Bildschirm. Fehlt neben kolvaron.exe\n"
        "der Ordner platforms mit qwindows.dll, installieren Sie Kolvaron bitte neu.\n";
#else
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
#endif
    text += "Ohne Bildschirm rechnet kolvaron-cli (Aufruf: kolvaron-cli --help).\n";
    if (!details.empty()) {
        text += "Meldungen von Qt:\n";
        for (const std::string& line : details) {
            text += "  " + line + "\n";
        }
    }
    return text;
}

WindowSystemGuard::WindowSystemGuard() : previous_(qInstallMessageHandler(HoldMessage)) {
    Held().clear();
}

WindowSystemGuard::~WindowSystemGuard() {
    qInstallMessageHandler(previous_);
    std::vector<HeldMessage> held;
    held.swap(Held());
    for (const HeldMessage& message : held) {
        const QMessageLogContext context(message.file, message.line, message.function,
                                         message.category);
        previous_(message.type, context, message.text);
    }
}

}  // namespace kolvaron
