// Screen settings from the environment checked before Qt takes them, and the screen's colour
// depth checked once Qt has connected.
#include "ScreenChecks.hpp"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <cmath>

#include "StartUp.hpp"
#include "TerminalText.hpp"

namespace kolvaron {

namespace {

constexpr char ScreenFactorsVariable[] = "QT_SCREEN_SCALE_FACTORS";
constexpr char FontDpiVariable[] = "QT_FONT_DPI";

// Qt's drawing into the window needs at least a 16-bit visual; at 8 bits it gets no paint
// engine at all.
constexpr int MinScreenDepth = 16;

bool UsableFactor(const QString& text) {
    // As Qt reads each entry: C locale, surrounding blanks allowed.
    bool ok = false;
    const double factor = text.toDouble(&ok);
    return ok && std::isfinite(factor) && factor >= MinScaleFactor && factor <= MaxScaleFactor;
}

bool UsableScreenFactors(const QString& value) {
    // Qt splits at ";" and takes "NAME=FACTOR" or a bare factor for the screens in order.
    for (const QString& entry : value.split(QLatin1Char(';'))) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (!UsableFactor(equals < 0 ? entry : entry.mid(equals + 1))) {
            return false;
        }
    }
    return true;
}

bool UsableFontDpi(const QByteArray& value) {
    // Qt reads it with C's rules for integers (base 0: "0x78" is 120).
    bool ok = false;
    const int dpi = value.trimmed().toInt(&ok, 0);
    return ok && dpi >= MinFontDpi && dpi <= MaxFontDpi;
}

std::string Dropped(const char* name, const QString& value, const char* expected) {
    qunsetenv(name);
    return std::string("kolvaron: ") + name + "=" + ShownForTerminal(value) +
           " wird nicht beachtet (erwartet: " + expected + ").\n";
}

}  // namespace

std::string DropUnusableScreenSettings() {
    std::string warnings;
    if (!qEnvironmentVariableIsEmpty(ScreenFactorsVariable)) {
        const QString value = qEnvironmentVariable(ScreenFactorsVariable);
        if (!UsableScreenFactors(value)) {
            warnings += Dropped(ScreenFactorsVariable, value,
                                "Zahlen von 0.5 bis 4, mit Punkt geschrieben und durch \";\" "
                                "getrennt, etwa 1.5 oder HDMI-1=2;eDP-1=1.25");
        }
    }
    if (!qEnvironmentVariableIsEmpty(FontDpiVariable)) {
        const QByteArray value = qgetenv(FontDpiVariable);
        if (!UsableFontDpi(value)) {
            warnings += Dropped(FontDpiVariable, QString::fromLocal8Bit(value),
                                "eine ganze Zahl von 48 bis 384, etwa 120");
        }
    }
    return warnings;
}

std::string UnusableScreenMessage() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->depth() >= MinScreenDepth) {
        return {};
    }
    std::string text = "kolvaron: Die Anzeige";
    if (const QString display = qEnvironmentVariable("DISPLAY"); !display.isEmpty()) {
        text += ' ';  // not " " + ...: GCC 12 at -O3 warns of an overlapping copy there
        text += ShownForTerminal(display);
    }
    text += " hat nur " + std::to_string(screen->depth()) +
            " Bit Farbtiefe; das Fenster kann darauf nicht gezeichnet werden.\n"
            "Kolvaron braucht mindestens 16 Bit (besser 24 Bit). Stellen Sie die Anzeige auf mehr\n"
            "Farben um, bei Xvfb etwa mit -screen 0 1280x1024x24.\n"
            "Ohne Bildschirm rechnet kolvaron-cli (Aufruf: kolvaron-cli --help).\n";
    return text;
}

}  // namespace kolvaron
