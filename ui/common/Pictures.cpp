// Pictures on the windows: which source file a picture is drawn from on a screen of a given
// pixel ratio (the 1x file or its @2x variant, scaled smoothly to the device pixels), decoded
// when it comes into view and shared through the pixmap cache.
#include "common/Pictures.hpp"

#include <QEvent>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QWidget>
#include <utility>

#include "common/LayoutTable.hpp"

namespace kolvaron {

namespace {

// A picture that remembers its resource: a window dragged from a laptop panel to an ordinary
// monitor (or back) changes its pixel ratio, and the picture then takes its source anew.
// A picture outside its window's current area (the calculator's evaluation photos while the
// window is compact) is not decoded until it comes into view, is painted or is asked for.
class PictureControl : public ClickableLabel {
  public:
    PictureControl(QWidget* parent, QString path, bool stretched)
        : ClickableLabel(parent), path_(std::move(path)), stretched_(stretched) {
        setScaledContents(stretched);
    }

    void ChoosePixmapIfInView() {
        const QWidget* window = parentWidget();
        if (window == nullptr || window->rect().intersects(geometry())) {
            ChoosePixmap();
        }
    }

    void ChoosePixmap() {
        const qreal ratio = devicePixelRatio();
        const QSize box = stretched_ ? size() : QSize();
        if (ratio == ratio_ && box == box_) {
            return;
        }
        ratio_ = ratio;
        box_ = box;
        const QPixmap pixmap = PicturePixmap(path_, ratio, box);
        if (!pixmap.isNull()) {
            setPixmap(pixmap);
        }
    }

  protected:
    bool event(QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            case QEvent::DevicePixelRatioChange:
#endif
                ChoosePixmapIfInView();
                break;
            default:
                break;
        }
        return ClickableLabel::event(event);
    }

    void resizeEvent(QResizeEvent* event) override {
        ClickableLabel::resizeEvent(event);
        ChoosePixmapIfInView();
    }

    // The last word: whatever changed the ratio without telling this widget, the picture is
    // never painted from a source chosen for another ratio.
    void paintEvent(QPaintEvent* event) override {
        ChoosePixmap();
        ClickableLabel::paintEvent(event);
    }

  private:
    QString path_;
    bool stretched_;
    qreal ratio_ = 0;
    QSize box_;
};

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

QLabel* MakePicture(QWidget* parent, const QString& path, bool stretched) {
    return new PictureControl(parent, path, stretched);
}

void ChoosePictureIfInView(QWidget* control) {
    if (auto* picture = dynamic_cast<PictureControl*>(control)) {
        picture->ChoosePixmapIfInView();
    }
}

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

void LoadPictures(const QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (auto* picture = dynamic_cast<PictureControl*>(label)) {
            picture->ChoosePixmap();
        }
    }
}

void PrepareOutOfView(QWidget* window) {
    const qreal ratio = window->devicePixelRatio();
    for (QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden() || control->geometry().intersects(window->rect()) ||
            control->size().isEmpty()) {
            continue;
        }
        // The format of the window's own picture, so that the glyphs cached are the ones the
        // window will draw. A stretched picture keeps its scaled copy for its box and ratio.
        QImage scratch((QSizeF(control->size()) * ratio).toSize(), QImage::Format_RGB32);
        scratch.setDevicePixelRatio(ratio);
        control->render(&scratch, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}

}  // namespace kolvaron
