// Message box texts drawn with the Windows line metrics of their font, in place of QLabel's own
// drawing, which keeps the text and what screen readers read of it.
#include "MessageText.hpp"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QRawFont>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QtEndian>
#include <cmath>

#include "Fonts.hpp"

namespace kolvaron {

namespace {

// Lays the label's text out in `width` with the Windows line metrics; returns the height of
// the lines.
int LayOut(QTextLayout& layout, const QLabel* label, int width) {
    const QFont& font = label->font();
    QTextOption option(label->alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFont(font);
    const int top = WindowsAscent(font) - QFontMetrics(font).ascent();
    const int step = DesignLineSpacing(font);
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0.0, top + count * step));
        ++count;
    }
    layout.endLayout();
    return count * step;
}

QString WithLineSeparators(QString text) {
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// Paints the message label in Qt's place and keeps the box tall enough for it.
class WindowsLineText : public QObject {
  public:
    WindowsLineText(QMessageBox* box, QLabel* label) : QObject(label), box_(box), label_(label) {
        label->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != label_) {
            return false;
        }
        if (event->type() == QEvent::Resize) {
            Fit();
        } else if (event->type() == QEvent::Paint) {
            Paint();
            return true;
        }
        return false;
    }

  private:
    void Fit() {
        const QRect area = label_->contentsRect();
        QTextLayout layout(WithLineSeparators(label_->text()));
        const int needed = LayOut(layout, label_, area.width());
        const int missing = needed - area.height();
        if (missing > 0) {
            // The box fixed its size for Qt's shorter lines; the label grows by what is missing,
            // and the box with it.
            label_->setMinimumHeight(label_->height() + missing);
            box_->setFixedHeight(box_->height() + missing);
        }
    }

    void Paint() {
        const QRect area = label_->contentsRect();
        QTextLayout layout(WithLineSeparators(label_->text()));
        const int height = LayOut(layout, label_, area.width());
        const QRect lines = QStyle::alignedRect(label_->layoutDirection(),
                                                label_->alignment() & Qt::AlignVertical_Mask,
                                                QSize(area.width(), height), area);
        QPainter painter(label_);
        painter.setPen(label_->palette().color(label_->foregroundRole()));
        layout.draw(&painter, lines.topLeft());
    }

    QMessageBox* box_;
    QLabel* label_;
};

}  // namespace

int WindowsAscent(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray head = raw.fontTable("head");
    if (raw.isValid() && os2.size() >= 78 && head.size() >= 20) {
        const int unitsPerEm = qFromBigEndian<quint16>(head.constData() + 18);
        const int winAscent = qFromBigEndian<quint16>(os2.constData() + 74);
        if (unitsPerEm > 0 && winAscent > 0) {
            return static_cast<int>(std::lround(raw.pixelSize() * winAscent / unitsPerEm));
        }
    }
    return QFontMetrics(font).ascent();
}

void SetWindowsLineMetrics(QMessageBox* box) {
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label != nullptr) {
        new WindowsLineText(box, label);
    }
}

}  // namespace kolvaron
