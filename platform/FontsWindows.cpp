// The design font on Windows: the system's own Tahoma, laid out by FreeType as on Linux.
#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QString>
#include <QtGlobal>
#include <thread>

#include "Fonts.hpp"

namespace kolvaron {

// Windows fonts come without fontconfig: nothing to warm up.
std::thread WarmUpFontSystem() {
    return std::thread([] {});
}

void ChooseFontEngine() {
    // Qt's default engine on Windows is GDI, which hints every glyph and rounds its advance to
    // whole pixels: at 11 px the captions come out up to a tenth wider than their designed
    // boxes and get cut. FreeType keeps the font's own advances, so text measures and wraps as
    // it does on Linux. A platform chosen by the user is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
    }
}

void RegisterDesignFonts() {
    // Tahoma is a system font there. Only Qt's offscreen platform (window tests, rendering
    // without a screen) keeps a font database of its own that lists none of the system's
    // fonts: it gets the system's own file.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && !HaveTahoma()) {
        const QString path =
            QStandardPaths::locate(QStandardPaths::FontsLocation, QStringLiteral("tahoma.ttf"));
        if (!path.isEmpty()) {
            NoteTahomaRegistered(QFontDatabase::addApplicationFont(path));
        }
    }
}

}  // namespace kolvaron
