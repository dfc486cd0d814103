// Registering the Tahoma shipped by fonts-wine.
#include "Fonts.hpp"

#include <QFile>
#include <QFontDatabase>
#include <QString>

namespace kolvaron {

void RegisterDesignFonts() {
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
}

bool HaveTahoma() {
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}

}  // namespace kolvaron
