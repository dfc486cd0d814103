// Start-up checks of the desktop program. The window system is not probed here: whether Qt can
// reach one is decided by Qt alone (its platform plugin, QT_QPA_PLATFORM with its fallbacks,
// -platform), and the guard only changes what the user is told when it cannot. What differs
// between the platforms (the console, the hint for a start without a window system) is in
// StartUpPosix.cpp and StartUpWindows.cpp.
#include "StartUp.hpp"

#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "Catalogue.hpp"
#include "TerminalText.hpp"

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
    const std::string expected =
        Formatted(TextId::Start_ExpectedScaleFactor,
                  {{"Kleinste", number(MinScaleFactor)}, {"Groesste", number(MaxScaleFactor)}});
    return "kolvaron: " +
           Formatted(TextId::Start_SettingIgnored, {{"Variable", ScaleFactorVariable},
                                                    {"Wert", ShownForTerminal(value)},
                                                    {"Erwartet", expected}}) +
           "\n";
}

std::string NoWindowSystemMessage(const std::vector<std::string>& details) {
    std::string text = "kolvaron: ";
    text += Text(TextId::Start_NoWindowSystem);
    text += WindowSystemHint();
    text += Text(TextId::Start_CliHint);
    if (!details.empty()) {
        text += Text(TextId::Start_QtMessages);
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
