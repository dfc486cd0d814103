// The designed fonts and text colours of the windows' controls.
#pragma once

#include <QColor>
#include <QFont>

class QPalette;
class QWidget;

namespace kolvaron {

// Text colour of a control as designed.
enum class TextColour { ButtonText, WindowText, Orange, HighlightedText };

// Tahoma at a designed point size (8.25 pt is 11 px at 96 dpi). Registers the Tahoma files on
// first use; without them the platform's fallback for the family is taken.
QFont DesignFont(double pointSize, bool bold);

// The designed colour against a palette (button text, window text, highlighted text, or the
// orange of a web address: red 255, green 128, blue 0).
QColor DesignColour(TextColour colour, const QPalette& palette);

// Sets the text colour of a label (the colour its text is drawn with).
void SetTextColour(QWidget* label, const QColor& colour);
QColor TextColourOf(const QWidget* label);

}  // namespace kolvaron
