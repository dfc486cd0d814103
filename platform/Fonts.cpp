// What the design font needs on every platform: the distance between its wrapped lines as
// Windows sets them, and whether Tahoma is there. The platform's own part of registering it
// and choosing its engine is in FontsPosix.cpp and FontsWindows.cpp.
#include "Fonts.hpp"

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QtEndian>
#include <QtGlobal>
#include <cmath>

namespace kolvaron {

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

namespace {

bool tahomaRegistered = false;

}  // namespace

void NoteTahomaRegistered(int fontId) {
    tahomaRegistered = tahomaRegistered || QFontDatabase::applicationFontFamilies(fontId).contains(
                                               QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}

bool HaveTahoma() {
    return tahomaRegistered ||
           QFontDatabase::families().contains(QStringLiteral("Tahoma"), Qt::CaseInsensitive);
}

}  // namespace kolvaron
