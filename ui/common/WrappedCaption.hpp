// Captions that wrap onto several lines, set as on the Windows desktop: the lines are the
// font's Windows line spacing apart (13 px for Tahoma 8.25 pt), on every platform, where Qt on
// Linux would set them 10 px apart with the descenders touching the next line.
#pragma once

#include <QRect>
#include <QString>
#include <Qt>

class QFont;
class QPainter;
class QTextLayout;

namespace kolvaron {

// Draws text into area as a word-wrapped caption and returns true, or returns false and draws
// nothing when the text fits on one line (QLabel's own drawing is kept for those, so that
// single-line captions stay exactly as they are).
bool DrawWrappedCaption(QPainter& painter, const QRect& area, const QString& text,
                        const QFont& font, Qt::Alignment alignment);

// Lays text out in layout as a wrapped caption of this width, line by line as
// DrawWrappedCaption sets it, and returns the number of lines.
int LayOutWrappedCaption(QTextLayout& layout, const QString& text, const QFont& font, int width,
                         Qt::Alignment alignment);

}  // namespace kolvaron
