// Registering the Tahoma files shipped by fonts-wine.
#include "Fonts.hpp"

#include <QFile>
#include <QFontDatabase>
#include <QString>

namespace kolvaron {

void RegisterDesignFonts()
{
    static bool registered = false;
    if (registered) {
        return;  // registering twice would only add duplicate font ids
    }
    registered = true;
    for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
        const QString path = QString::fromLatin1(file);
        if (QFile::exists(path)) {
            QFontDatabase::addApplicationFont(path);
        }
    }
}

bool HaveTahoma()
{
    return QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}

}  // namespace kolvaron
