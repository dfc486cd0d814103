// Wrapped captions with the design's line spacing: the one layout that draws them and that the
// tests measure.
#include "common/WrappedCaption.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <cmath>

#include "Fonts.hpp"

namespace kolvaron {

namespace {

// Lays the text out as QLabel's plain-text drawing does (word wrap, line separators for
// newlines, the first line where Qt puts it), but with the design's distance between lines.
// Returns the number of lines.
int LayOut(QTextLayout& layout, const QFont& font, int width, Qt::Alignment alignment) {
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.setFont(font);
    const qreal first = std::ceil(QFontMetricsF(font).leading());
    const int step = DesignLineSpacing(font);
    int count = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0.0, first + count * step));
        ++count;
    }
    layout.endLayout();
    return count;
}

QString WithLineSeparators(QString text) {
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

}  // namespace

bool DrawWrappedCaption(QPainter& painter, const QRect& area, const QString& text,
                        const QFont& font, Qt::Alignment alignment) {
    // Most captions fit on their one line: no layout for those.
    if (!text.contains(QLatin1Char('\n')) &&
        QFontMetricsF(font).horizontalAdvance(text) <= area.width()) {
        return false;
    }
    QTextLayout layout;
    if (LayOutWrappedCaption(layout, text, font, area.width(), alignment) < 2) {
        return false;
    }
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    layout.draw(&painter, area.topLeft());
    painter.restore();
    return true;
}

int LayOutWrappedCaption(QTextLayout& layout, const QString& text, const QFont& font, int width,
                         Qt::Alignment alignment) {
    layout.setText(WithLineSeparators(text));
    return LayOut(layout, font, width, alignment);
}

}  // namespace kolvaron
