// Pictures on the windows: which source file a picture is drawn from on a screen of a given
// pixel ratio (the 1x file or its @2x variant, scaled smoothly to the device pixels), shared
// through the pixmap cache.
#include "common/Pictures.hpp"

#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QPixmapCache>

namespace kolvaron {

namespace {

// Qt's own search for a twice-as-large file keeps the extension (P2@2x.jpg); the resources keep
// a lossless @2x beside a JPEG original, so both endings are looked for here.
// The twice-as-large variant that may lie beside a picture, or an empty string.
QString DoubleSizePath(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > path.lastIndexOf(QLatin1Char('/')) ? path.left(dot) : path;
    for (const char* extension : {".png", ".jpg"}) {
        const QString candidate = stem + QLatin1String("@2x") + QLatin1String(extension);
        if (QFile::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

// The logical size of a picture from its header, without decoding it.
QSize PictureSize(const QString& path) {
    QImageReader reader(path);
    const QSize size = reader.size();
    return size.isValid() ? size : QPixmap(path).size();
}

QPixmap DoubleSizePixmap(const QString& path) {
    QPixmap twice(path);
    if (!twice.isNull()) {
        twice.setDevicePixelRatio(2);
    }
    return twice;
}

QPixmap ChooseSource(const QString& path, qreal devicePixelRatio, QSize stretchedBox) {
    const QSize logical = PictureSize(path);
    if (logical.isEmpty()) {
        return {};
    }
    const QString twicePath = devicePixelRatio > 1 ? DoubleSizePath(path) : QString();

    if (stretchedBox.isValid()) {
        // The label scales smoothly to its device pixels itself; it only needs enough of them.
        const QSize needed = (QSizeF(stretchedBox) * devicePixelRatio).toSize();
        const bool singleSuffices =
            logical.width() >= needed.width() && logical.height() >= needed.height();
        const QPixmap twice =
            singleSuffices || twicePath.isEmpty() ? QPixmap() : DoubleSizePixmap(twicePath);
        return twice.isNull() ? QPixmap(path) : twice;
    }

    const QSize device = (QSizeF(logical) * devicePixelRatio).toSize();
    QPixmap source = twicePath.isEmpty() ? QPixmap() : DoubleSizePixmap(twicePath);
    if (source.isNull()) {
        source = QPixmap(path);
    }
    if (source.size() == device) {
        return source;
    }
    // Painted 1:1 onto device pixels afterwards: at 1.5 a painter would otherwise shrink the
    // @2x file by dropping pixels, and enlarge a 1x file into blocks.
    QPixmap scaled = source.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(qreal(device.width()) / logical.width());
    return scaled;
}

}  // namespace

QPixmap PicturePixmap(const QString& path, qreal devicePixelRatio, QSize stretchedBox) {
    // The tile lies six times under the calculator window and once more under each information
    // window: it is decoded, and at a fractional ratio scaled, only once.
    const QString key = QStringLiteral("kolvaron/%1@%2/%3x%4")
                            .arg(path)
                            .arg(devicePixelRatio)
                            .arg(stretchedBox.width())
                            .arg(stretchedBox.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) {
        return pixmap;
    }
    pixmap = ChooseSource(path, devicePixelRatio, stretchedBox);
    if (!pixmap.isNull()) {
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

}  // namespace kolvaron
