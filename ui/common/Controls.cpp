// The built controls' behaviour: clicks on labels and pictures, the value labels' names for a
// screen reader, the painted line, and pictures that take their source when they come into
// view or move to a screen with another pixel ratio.
#include "common/Controls.hpp"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QRegion>
#include <utility>

#include "common/Pictures.hpp"
#include "common/WrappedCaption.hpp"

namespace kolvaron {

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    if (onClick && event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (onClick && event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        event->accept();
        if (rect().contains(event->position().toPoint())) {
            // A copy: the handler may close the window and with it this label.
            const std::function<void()> handler = onClick;
            handler();
        }
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickableLabel::paintEvent(QPaintEvent* event) {
    // Disabled text keeps the style's own drawing (etched on Windows).
    if (textFormat() == Qt::PlainText && wordWrap() && isEnabled() && pixmap().isNull() &&
        !text().isEmpty()) {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        if (DrawWrappedCaption(painter, contentsRect(), text(), font(), alignment())) {
            return;
        }
    }  // the painter ends here: QLabel paints with one of its own
    QLabel::paintEvent(event);
}

void ValueLabel::Show(const QString& value) {
    setText(value);
    Name();
}

void ValueLabel::SetReaderWords(QString caption, QString unit) {
    caption_ = std::move(caption);
    unit_ = std::move(unit);
    Name();
}

void ValueLabel::Name() {
    setAccessibleName(text().isEmpty()
                          ? caption_
                          : caption_ + QLatin1Char(' ') + text() + QLatin1Char(' ') + unit_);
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::WindowText));
}

PictureControl::PictureControl(QWidget* parent, QString path, bool stretched)
    : ClickableLabel(parent), path_(std::move(path)), stretched_(stretched) {
    setScaledContents(stretched);
}

void PictureControl::ChoosePixmapIfInView() {
    const QWidget* window = parentWidget();
    if (window == nullptr || window->rect().intersects(geometry())) {
        ChoosePixmap();
    }
}

void PictureControl::ChoosePixmap() {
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

bool PictureControl::event(QEvent* event) {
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

void PictureControl::resizeEvent(QResizeEvent* event) {
    ClickableLabel::resizeEvent(event);
    ChoosePixmapIfInView();
}

void PictureControl::paintEvent(QPaintEvent* event) {
    ChoosePixmap();
    ClickableLabel::paintEvent(event);
}

void OnClick(QWidget* control, std::function<void()> handler) {
    if (auto* label = dynamic_cast<ClickableLabel*>(control)) {
        label->onClick = std::move(handler);
    }
}

void ChoosePictureIfInView(QWidget* control) {
    if (auto* picture = dynamic_cast<PictureControl*>(control)) {
        picture->ChoosePixmapIfInView();
    }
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
