// Screen settings from the environment checked before Qt takes them, and the screen's colour
// depth checked once Qt has connected.
#include "ScreenChecks.hpp"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "Catalogue.hpp"
#include "StartUp.hpp"
#include "TerminalText.hpp"

namespace kolvaron {

namespace {

constexpr char ScreenFactorsVariable[] = "QT_SCREEN_SCALE_FACTORS";
constexpr char FontDpiVariable[] = "QT_FONT_DPI";
constexpr char ScaleFactorVariable[] = "QT_SCALE_FACTOR";

// Qt draws into a window of 15 bits (RGB555) and more; below that (an 8-bit palette display)
// it gets no paint engine at all.
constexpr int MinScreenDepth = 15;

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

std::string Dropped(const char* name, const QString& value, TextId expected) {
    qunsetenv(name);
    return "kolvaron: " +
           Formatted(TextId::Start_SettingIgnored, {{"Variable", name},
                                                    {"Wert", ShownForTerminal(value)},
                                                    {"Erwartet", Text(expected)}}) +
           "\n";
}

}  // namespace

std::string DropUnusableScreenSettings() {
    std::string warnings;
    if (!qEnvironmentVariableIsEmpty(ScreenFactorsVariable)) {
        const QString value = qEnvironmentVariable(ScreenFactorsVariable);
        if (!UsableScreenFactors(value)) {
            warnings += Dropped(ScreenFactorsVariable, value, TextId::Start_ExpectedScreenFactors);
        }
    }
    if (!qEnvironmentVariableIsEmpty(FontDpiVariable)) {
        const QByteArray value = qgetenv(FontDpiVariable);
        if (!UsableFontDpi(value)) {
            warnings += Dropped(FontDpiVariable, QString::fromLocal8Bit(value),
                                TextId::Start_ExpectedFontDpi);
        }
    }
    return warnings;
}

std::string CapCombinedScale() {
    const auto value = [](const char* name) { return qEnvironmentVariable(name).trimmed(); };
    // Each was checked alone before; here only what they give together.
    double screens = 0;
    QString screensFrom;
    if (!qEnvironmentVariableIsEmpty(ScreenFactorsVariable)) {
        for (const QString& entry : value(ScreenFactorsVariable).split(QLatin1Char(';'))) {
            const qsizetype equals = entry.indexOf(QLatin1Char('='));
            screens = std::max(screens, (equals < 0 ? entry : entry.mid(equals + 1)).toDouble());
        }
        screensFrom = QString::fromLatin1(ScreenFactorsVariable);
    } else if (!qEnvironmentVariableIsEmpty(FontDpiVariable)) {
        // Qt's factor from the font resolution, which per-screen factors replace.
        screens = qgetenv(FontDpiVariable).trimmed().toInt(nullptr, 0) / 96.0;
        screensFrom = QString::fromLatin1(FontDpiVariable);
    }
    if (screens <= 0 || qEnvironmentVariableIsEmpty(ScaleFactorVariable)) {
        return {};
    }
    const double global = value(ScaleFactorVariable).toDouble();
    if (global * screens <= MaxScaleFactor) {
        return {};
    }
    const QString capped = QString::number(MaxScaleFactor / screens);
    const std::string warning =
        "kolvaron: " +
        Formatted(TextId::Start_ScaleFactorCapped,
                  {{"Variable", ScaleFactorVariable},
                   {"Wert", ShownForTerminal(value(ScaleFactorVariable))},
                   {"Andere", screensFrom.toStdString()},
                   {"AndererWert", ShownForTerminal(value(screensFrom.toLatin1()))},
                   {"Produkt", QString::number(global * screens).toStdString()},
                   {"Neu", capped.toStdString()},
                   {"Hoechstens", QString::number(MaxScaleFactor).toStdString()}}) +
        "\n";
    qputenv(ScaleFactorVariable, capped.toLatin1());
    return warning;
}

std::string UnusableScreenMessage() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->depth() >= MinScreenDepth) {
        return {};
    }
    std::string text = "kolvaron: ";
    const std::string bits = std::to_string(screen->depth());
    if (const QString display = qEnvironmentVariable("DISPLAY"); !display.isEmpty())
        text += Formatted(TextId::Screen_DepthNamed,
                          {{"Anzeige", ShownForTerminal(display)}, {"Bits", bits}});
    else
        text += Formatted(TextId::Screen_Depth, {{"Bits", bits}});
    text += Text(TextId::Screen_DepthHint);
    text += Text(TextId::Start_CliHint);
    return text;
}

}  // namespace kolvaron
