// The design font on each platform: on Linux the Tahoma shipped by fonts-wine, registered by
// hand; on Windows the system's own Tahoma, laid out by FreeType as on Linux.
#include "Fonts.hpp"

#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QStandardPaths>
#include <QString>
#include <QtEndian>
#include <QtGlobal>
#include <cmath>
#include <thread>
#if defined(__unix__) && !defined(__APPLE__)
#include <dlfcn.h>
#define KOLVARON_FONTCONFIG_WARM_UP 1
#endif

namespace kolvaron {

// fontconfig reads its configuration and the caches of every font directory the first time
// any text is laid out: about as long as connecting to the display takes. Both are done at
// once, fontconfig on a helper thread while the application is made. The library is already
// loaded (Qt's font database uses it), so it is looked up rather than linked a second time.
// Windows and macOS fonts come without fontconfig: nothing to warm up there.
std::thread WarmUpFontSystem() {
#ifdef KOLVARON_FONTCONFIG_WARM_UP
    return std::thread([] {
        using Init = int (*)();
        if (auto* init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"))) {
            init();
        }
    });
#else
    return std::thread([] {});
#endif
}

void ChooseFontEngine() {
#ifdef _WIN32
    // Qt's default engine on Windows is GDI, which hints every glyph and rounds its advance to
    // whole pixels: at 11 px the captions come out up to a tenth wider than their designed
    // boxes and get cut. FreeType keeps the font's own advances, so text measures and wraps as
    // it does on Linux. A platform chosen by the user is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("windows:fontengine=freetype"));
    }
#endif
}

void RegisterDesignFonts() {
#ifdef _WIN32
    // Tahoma is a system font there. Only Qt's offscreen platform (window tests, rendering
    // without a screen) keeps a font database of its own that lists none of the system's
    // fonts: it gets the system's own file.
    if (QGuiApplication::platformName() == QLatin1String("offscreen") && !HaveTahoma()) {
        const QString path =
            QStandardPaths::locate(QStandardPaths::FontsLocation, QStringLiteral("tahoma.ttf"));
        if (!path.isEmpty()) {
            QFontDatabase::addApplicationFont(path);
        }
    }
#else
    static bool registered = false;
    if (registered) {
        return;  // registering twice would only add duplicate font ids
    }
    registered = true;
    // Only the regular face: Wine's bold file has Tahoma Bold's widths but hairline strokes, so
    // bold captions would look regular. Qt emboldens the regular outlines instead, which reads
    // as bold at every size.
    const QString path = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(path)) {
        QFontDatabase::addApplicationFont(path);
    }
#endif
}

int DesignLineSpacing(const QFont& font) {
    // Laid out on every paint of a wrapped caption: keep the answer per font.
    static QHash<QString, int> known;
    const QString key = font.key();
    if (const auto found = known.constFind(key); found != known.constEnd()) {
        return *found;
    }
    int spacing = QFontMetrics(font).lineSpacing();
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    if (raw.isValid() && os2.size() >= 78 && head.size() >= 20) {
        const auto u16 = [](const QByteArray& table, int at) {
            return qFromBigEndian<quint16>(table.constData() + at);
        };
        const int unitsPerEm = u16(head, 18);
        const int winAscent = u16(os2, 74);
        const int winDescent = u16(os2, 76);
        if (unitsPerEm > 0 && winAscent + winDescent > 0) {
            spacing = static_cast<int>(
                std::lround(raw.pixelSize() * (winAscent + winDescent) / unitsPerEm));
        }
    }
    known.insert(key, spacing);
    return spacing;
}

bool HaveTahoma() {
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}

}  // namespace kolvaron
