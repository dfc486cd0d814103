// What the window tests ask of built controls and captions that the windows themselves never
// need: a control by designer name, its box in twips, and the height a wrapped caption takes.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <QWidget>
#include <cmath>

#include "common/DesignTable.hpp"
#include "common/WrappedCaption.hpp"

namespace kolvaron {

// The child built for a designer name, or nullptr.
inline QWidget* FindControl(const QWidget* parent, const QString& name) {
    return parent->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

// The box of a built control in twips (pixels times 15).
inline QRect GeometryInTwips(const QWidget* control) {
    const QRect box = control->geometry();
    return QRect(box.x() * TwipsPerPixel, box.y() * TwipsPerPixel, box.width() * TwipsPerPixel,
                 box.height() * TwipsPerPixel);
}

// The height the caption's lines take in a box of this width, to check that no line is cut.
inline int WrappedCaptionHeight(const QString& text, const QFont& font, int width) {
    QTextLayout layout;
    const int lines = LayOutWrappedCaption(layout, text, font, width, Qt::AlignLeft);
    if (lines == 0) {
        return 0;
    }
    const QTextLine last = layout.lineAt(lines - 1);
    return static_cast<int>(std::ceil(last.y() + last.height()));
}

}  // namespace kolvaron
